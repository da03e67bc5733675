/*
 * Connects a Qt push button to TButton: a click on the widget runs Click() inside RunUserAction,
 * and syncWidget carries caption and default state the other way.
 */
#include "platform/vcl/Button.h"

#include <QPushButton>

#include "platform/vcl/WidgetBinding.h"

namespace {

class ButtonWidget : public Bound<QPushButton> {
 public:
  ButtonWidget(TButton* button, QWidget* parent) : Bound<QPushButton>(button, parent) {
    connect(this, &QPushButton::clicked, this,
            [button] { RunUserAction([button] { button->Click(); }); });
  }
};

}  // namespace

TForm* GetParentForm(const TControl* control) noexcept {
  for (TWinControl* p = control->Parent(); p; p = p->Parent()) {
    // Skips forms that have a parent themselves, so a button on a form embedded in another gets
    // the outer one.
    if (auto* form = dynamic_cast<TForm*>(p); form && !form->Parent()) return form;
  }
  return nullptr;
}

TButton::TButton(TComponent* owner) : TWinControl(owner) { setBounds(0, 0, 75, 25); }

TButton::~TButton() = default;

void TButton::setDefault(bool isDefault) {
  default_ = isDefault;
  changed();
}

void TButton::Click() {
  // The handler runs first and modalResult_ is read afterwards, so OnClick can still set or clear
  // the result.
  TWinControl::Click();
  if (modalResult_ == mrNone) return;
  if (TForm* form = GetParentForm(this)) form->setModalResult(modalResult_);
}

QWidget* TButton::createWidget(QWidget* container) { return new ButtonWidget(this, container); }

void TButton::syncWidget() {
  TWinControl::syncWidget();
  auto* button = static_cast<QPushButton*>(widget());
  button->setText(toQString(Caption()));
  button->setDefault(default_);
}
