#include "platform/vcl/RadioGroup.h"

#include <QGroupBox>
#include <QRadioButton>
#include <algorithm>

#include "platform/vcl/WidgetBinding.h"

// One radio button per item, laid out in Columns columns inside the frame.
class RadioGroupWidget : public Bound<QGroupBox> {
 public:
  RadioGroupWidget(TRadioGroup* group, QWidget* parent)
      : Bound<QGroupBox>(group, parent), group_(group) {}

  void rebuild() {
    qDeleteAll(buttons_);
    buttons_.clear();
    const TStringList& items = group_->Items();
    const int columns = std::max(group_->Columns(), 1);
    const int rows = (items.Count() + columns - 1) / columns;
    const int top = 16;
    const int cellWidth = std::max((width() - 16) / columns, 1);
    const int cellHeight = rows > 0 ? std::max((height() - top - 4) / rows, 1) : 1;
    for (int i = 0; i < items.Count(); ++i) {
      auto* button = new QRadioButton(toQString(items[i]), this);
      button->setGeometry(8 + (i / std::max(rows, 1)) * cellWidth,
                          top + (i % std::max(rows, 1)) * cellHeight, cellWidth, cellHeight);
      button->setChecked(i == group_->ItemIndex());
      connect(button, &QRadioButton::clicked, this, [this, i] { group_->setItemIndex(i); });
      button->show();
      buttons_.push_back(button);
    }
  }

 private:
  TRadioGroup* group_;
  std::vector<QRadioButton*> buttons_;  // children of this widget
};

TRadioGroup::TRadioGroup(TComponent* owner) : TGroupBox(owner) {}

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
  static_cast<RadioGroupWidget*>(widget())->rebuild();
}
