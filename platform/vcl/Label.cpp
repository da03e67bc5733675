#include "platform/vcl/Label.h"

#include <QLabel>

#include "platform/vcl/WidgetBinding.h"
#include "platform/vcl/WinControl.h"

TLabel::TLabel(TComponent* owner) : TControl(owner) { setBounds(0, 0, 65, 17); }

TLabel::~TLabel() {
  if (focusControl_) focusControl_->RemoveFreeNotification(this);
}

void TLabel::setFocusControl(TWinControl* control) {
  if (focusControl_) focusControl_->RemoveFreeNotification(this);
  focusControl_ = control;
  if (focusControl_) focusControl_->FreeNotification(this);
  changed();
}

void TLabel::setWordWrap(bool wrap) {
  wordWrap_ = wrap;
  changed();
}

void TLabel::Notification(TComponent* component, bool removing) {
  TControl::Notification(component, removing);
  if (removing && component == focusControl_) {
    focusControl_ = nullptr;
    changed();
  }
}

QWidget* TLabel::createWidget(QWidget* container) { return new Bound<QLabel>(this, container); }

void TLabel::syncWidget() {
  TControl::syncWidget();
  auto* label = static_cast<QLabel*>(widget());
  // "&&" is a literal ampersand in both captions and Qt texts.
  label->setText(toQString(Caption()));
  label->setWordWrap(wordWrap_);
  label->setBuddy(focusControl_ ? focusControl_->widget() : nullptr);
}
