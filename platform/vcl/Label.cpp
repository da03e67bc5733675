#include "platform/vcl/Label.h"

#include <QLabel>
#include <QMouseEvent>
#include <algorithm>

#include "platform/vcl/ClickableLabelAccessible.h"
#include "platform/vcl/Hotkey.h"
#include "platform/vcl/WidgetBinding.h"
#include "platform/vcl/WinControl.h"

TLabel::TLabel(TComponent* owner) : TControl(owner) { setBounds(0, 0, 65, 17); }

TLabel::~TLabel() {
  if (focusControl_) {
    focusControl_->RemoveFreeNotification(this);
    name(focusControl_, false);
  }
}

void TLabel::setFocusControl(TWinControl* control) {
  // The old link is undone before the new one is made, so setting the same control again ends
  // linked once.
  if (focusControl_) {
    focusControl_->RemoveFreeNotification(this);
    name(focusControl_, false);
  }
  focusControl_ = control;
  if (focusControl_) {
    focusControl_->FreeNotification(this);
    name(focusControl_, true);
  }
  changed();
}

void TLabel::setWordWrap(bool wrap) {
  wordWrap_ = wrap;
  changed();
}

void TLabel::setAutoSize(bool autoSize) {
  autoSize_ = autoSize;
  changed();
}

void TLabel::setAlignment(TAlignment alignment) {
  alignment_ = alignment;
  changed();
}

void TLabel::setText(const UnicodeString& text) {
  TControl::setText(text);
  if (TControl* target = focusControl_) target->changed();
}

void TLabel::name(TWinControl* control, bool naming) {
  TControl* target = control;
  if (naming) {
    target->label_ = this;
  } else if (target->label_ == this) {
    target->label_ = nullptr;
  }
  target->changed();
}

void TLabel::Notification(TComponent* component, bool removing) {
  TControl::Notification(component, removing);
  // The control is going away, so the pointer is dropped without name(), which would write to that
  // control.
  if (removing && component == focusControl_) {
    focusControl_ = nullptr;
    changed();
  }
}

namespace {

// Places `widget` at the label's bounds, grown to hold its caption when the label sizes
// itself.
void placeLabel(const TLabel& label, QLabel& widget) {
  QRect bounds(label.Left(), label.Top(), label.Width(), label.Height());
  if (label.AutoSize() && label.Align() == TAlign::alNone) {
    const int width =
        label.WordWrap() ? bounds.width() : std::max(bounds.width(), widget.sizeHint().width());
    const int height = std::max(bounds.height(), label.WordWrap() ? widget.heightForWidth(width)
                                                                  : widget.sizeHint().height());
    const int grown = width - bounds.width();
    if (label.Alignment() == TAlignment::taRightJustify) bounds.translate(-grown, 0);
    if (label.Alignment() == TAlignment::taCenter) bounds.translate(-grown / 2, 0);
    bounds.setSize(QSize(width, height));
  }
  if (widget.geometry() != bounds) widget.setGeometry(bounds);
}

// A label a user clicks runs its OnClick, as a button does.
class LabelWidget : public Bound<QLabel> {
 public:
  LabelWidget(TLabel* label, QWidget* parent) : Bound<QLabel>(label, parent), label_(label) {
    InstallClickableLabelAccessibility();
  }

 protected:
  // A font taken from the parent later changes the caption's size.
  void changeEvent(QEvent* event) override {
    Bound<QLabel>::changeEvent(event);
    if (event->type() == QEvent::FontChange) placeLabel(*label_, *this);
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    Bound<QLabel>::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
      RunUserAction([this] { label_->Click(); });
  }

 private:
  TLabel* label_;
};

}  // namespace

QWidget* TLabel::createWidget(QWidget* container) { return new LabelWidget(this, container); }

void TLabel::syncWidget() {
  TControl::syncWidget();
  auto* label = static_cast<QLabel*>(widget());
  QWidget* buddy = focusControl_ ? focusControl_->widget() : nullptr;
  // With a buddy Qt reads the accelerator marks itself ("&&" is a literal ampersand).
  label->setText(toQString(buddy ? Caption() : StripHotkey(Caption())));
  label->setWordWrap(wordWrap_);
  const Qt::Alignment across = alignment_ == TAlignment::taCenter         ? Qt::AlignHCenter
                               : alignment_ == TAlignment::taRightJustify ? Qt::AlignRight
                                                                          : Qt::AlignLeft;
  label->setAlignment(across | Qt::AlignVCenter);
  label->setBuddy(buddy);
  placeLabel(*this, *label);
}
