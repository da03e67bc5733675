#include "platform/vcl/RadioGroup.h"

#include <QGroupBox>
#include <QRadioButton>
#include <algorithm>

#include "platform/vcl/WidgetBinding.h"

// One radio button per item, laid out in Columns columns inside the frame. The buttons
// are made again only when the items change, so that the focus stays on the one the user
// moved to.
class RadioGroupWidget : public Bound<QGroupBox> {
 public:
  RadioGroupWidget(TRadioGroup* group, QWidget* parent)
      : Bound<QGroupBox>(group, parent), group_(group) {}

  // Returns whether the buttons were made again.
  bool sync() {
    const bool remade = remakeButtons();
    place();
    check();
    return remade;
  }

  const std::vector<QRadioButton*>& buttons() const noexcept { return buttons_; }

 private:
  bool remakeButtons() {
    const TStringList& items = group_->Items();
    bool same = static_cast<int>(buttons_.size()) == items.Count();
    for (int i = 0; same && i < items.Count(); ++i)
      same = buttons_[static_cast<size_t>(i)]->text() == toQString(items[i]);
    if (same) return false;
    qDeleteAll(buttons_);
    buttons_.clear();
    for (int i = 0; i < items.Count(); ++i) {
      auto* button = new QRadioButton(toQString(items[i]), this);
      connect(button, &QRadioButton::clicked, this,
              [this, i] { RunUserAction([this, i] { group_->setItemIndex(i); }); });
      button->show();
      buttons_.push_back(button);
    }
    return true;
  }

  void place() {
    const int count = static_cast<int>(buttons_.size());
    const int columns = std::max(group_->Columns(), 1);
    const int rows = std::max((count + columns - 1) / columns, 1);
    const int top = 16;
    const int cellWidth = std::max((width() - 16) / columns, 1);
    const int cellHeight = std::max((height() - top - 4) / rows, 1);
    for (int i = 0; i < count; ++i) {
      buttons_[static_cast<size_t>(i)]->setGeometry(
          8 + (i / rows) * cellWidth, top + (i % rows) * cellHeight, cellWidth, cellHeight);
    }
  }

  // Checks the chosen button; Tab reaches the group at the chosen button (the first when
  // none is chosen), the arrow keys move among the buttons.
  void check() {
    const int chosen = group_->ItemIndex();
    const int tabbed = std::max(chosen, 0);
    for (int i = 0; i < static_cast<int>(buttons_.size()); ++i) {
      QRadioButton* button = buttons_[static_cast<size_t>(i)];
      if (i == chosen) {
        button->setChecked(true);
      } else if (button->isChecked()) {
        // Qt keeps the checked button of an exclusive group checked.
        button->setAutoExclusive(false);
        button->setChecked(false);
        button->setAutoExclusive(true);
      }
      const Qt::FocusPolicy policy = i == tabbed ? Qt::StrongFocus : Qt::ClickFocus;
      button->setFocusPolicy(group_->TabStop() ? policy : Qt::NoFocus);
    }
  }

  TRadioGroup* group_;
  std::vector<QRadioButton*> buttons_;  // children of this widget
};

TRadioGroup::TRadioGroup(TComponent* owner) : TGroupBox(owner) { setTabStop(true); }

TRadioGroup::~TRadioGroup() = default;

void TRadioGroup::setItems(const TStringList& items) {
  items_.Assign(items);
  if (itemIndex_ >= items_.Count()) itemIndex_ = items_.Count() - 1;
  changed();
}

void TRadioGroup::setItemIndex(int index) {
  index = std::clamp(index, -1, items_.Count() - 1);
  if (index == itemIndex_) return;
  itemIndex_ = index;
  changed();
  Click();
}

void TRadioGroup::setColumns(int columns) {
  columns_ = std::max(columns, 1);
  changed();
}

QWidget* TRadioGroup::createWidget(QWidget* container) {
  return new RadioGroupWidget(this, container);
}

void TRadioGroup::syncWidget() {
  TGroupBox::syncWidget();
  // The buttons take the focus, not the frame.
  widget()->setFocusPolicy(Qt::NoFocus);
  if (static_cast<RadioGroupWidget*>(widget())->sync()) tabOrderChanged();
}

void TRadioGroup::appendTabChain(std::vector<QWidget*>& chain) const {
  if (!widget() || !TabStop()) return;
  for (QRadioButton* button : static_cast<RadioGroupWidget*>(widget())->buttons())
    chain.push_back(button);
}
