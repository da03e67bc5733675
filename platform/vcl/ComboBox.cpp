/*
 * Keeps a combo box's list, choice and text in the component and mirrors them in a Qt widget. User
 * picks and typing enter through pick and typeText, program changes through the setters; both meet
 * in choose, which stores index and text together and reports whether either changed. OnChange is
 * fired from that answer, after the new state is stored.
 */
#include "platform/vcl/ComboBox.h"

#include <QComboBox>
#include <QLineEdit>
#include <algorithm>

#include "platform/vcl/WidgetBinding.h"

namespace {

class ComboBoxWidget : public Bound<QComboBox> {
 public:
  ComboBoxWidget(TComboBox* combo, QWidget* parent)
      : Bound<QComboBox>(combo, parent), combo_(combo) {
    // Otherwise Qt would add typed text to its own list on Enter, and the list would no longer
    // match Items.
    setInsertPolicy(QComboBox::NoInsert);
    // activated fires for user choices only, so setCurrentIndex in sync does not come back as a
    // pick.
    connect(this, &QComboBox::activated, this,
            [combo](int index) { RunUserAction([combo, index] { combo->pick(index); }); });
  }

  void sync() {
    QStringList items;
    for (const UnicodeString& item : combo_->Items().items()) items.append(toQString(item));
    QStringList shown;
    for (int i = 0; i < count(); ++i) shown.append(itemText(i));
    // Refilled only when different, because clear() also drops the widget's current choice and
    // text.
    if (shown != items) {
      clear();
      addItems(items);
    }
    setMaxVisibleItems(combo_->DropDownCount());
    const bool editable = combo_->Style() == TComboBoxStyle::csDropDown;
    if (editable != isEditable()) {
      setEditable(editable);
      if (editable) {
        // Qt makes a new line edit each time the box becomes editable, so it is connected anew
        // here.
        connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
          RunUserAction([this, &text] { combo_->typeText(fromQString(text)); });
        });
      }
    }
    if (currentIndex() != combo_->ItemIndex()) setCurrentIndex(combo_->ItemIndex());
    const QString text = toQString(combo_->Text());
    // Comes after the index, since setting the index also changes the edit text.
    if (editable && currentText() != text) setEditText(text);
  }

 private:
  TComboBox* combo_;
};

}  // namespace

TComboBox::TComboBox(TComponent* owner) : TWinControl(owner) { setBounds(0, 0, 145, 21); }

TComboBox::~TComboBox() = default;

// With no items both limits are -1, so the result is -1, no choice.
int TComboBox::clamp(int index) const noexcept { return std::clamp(index, -1, items_.Count() - 1); }

UnicodeString TComboBox::itemText(int index) const {
  return index >= 0 ? items_[index] : UnicodeString();
}

void TComboBox::setItems(const TStringList& items) {
  items_.Assign(items);
  // The index is kept if it still fits: index 2 with a new list of two items becomes 1, and with
  // an empty list -1.
  const int index = std::min(itemIndex_, items_.Count() - 1);
  const bool typed = index < 0 && style_ == TComboBoxStyle::csDropDown;
  const bool changedChoice = choose(index, typed ? Text() : itemText(index));
  changed();
  if (changedChoice) change();
}

void TComboBox::setItemIndex(int index) {
  index = clamp(index);
  if (choose(index, itemText(index))) change();
}

void TComboBox::setText(const UnicodeString& text) {
  const int index = items_.IndexOf(text);
  const bool typed = index < 0 && style_ == TComboBoxStyle::csDropDown;
  if (choose(index, typed ? text : itemText(index))) change();
}

void TComboBox::setStyle(TComboBoxStyle style) {
  style_ = style;
  // A list-only box cannot keep free text, so it falls back to the chosen item's text, or to empty
  // text at -1.
  const bool changedChoice =
      style_ == TComboBoxStyle::csDropDownList && choose(itemIndex_, itemText(itemIndex_));
  changed();
  if (changedChoice) change();
}

void TComboBox::setDropDownCount(int count) {
  dropDownCount_ = std::max(count, 1);
  changed();
}

void TComboBox::pick(int index) {
  index = clamp(index);
  const bool changedChoice = choose(index, itemText(index));
  // Click runs even when the same item is picked again; OnChange follows only on a real change.
  Click();
  if (changedChoice) change();
}

void TComboBox::typeText(const UnicodeString& text) {
  if (style_ != TComboBoxStyle::csDropDown) return;
  if (choose(items_.IndexOf(text), text)) change();
}

bool TComboBox::choose(int index, const UnicodeString& text) {
  const bool sameText = text == Text();
  if (index == itemIndex_ && sameText) return false;
  itemIndex_ = index;
  // Two equal items can differ in index alone, which still needs changed(). The base setText is
  // called because this class's own would call choose again.
  if (sameText)
    changed();
  else
    TWinControl::setText(text);
  return true;
}

void TComboBox::change() {
  if (OnChange) OnChange(this);
}

QWidget* TComboBox::createWidget(QWidget* container) { return new ComboBoxWidget(this, container); }

void TComboBox::syncWidget() {
  TWinControl::syncWidget();
  static_cast<ComboBoxWidget*>(widget())->sync();
}
