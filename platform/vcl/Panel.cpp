/*
 * Shows a panel as a QFrame with the caption painted over it. The setters store a bevel and call
 * changed(); syncWidget() then folds both bevels into the one frame style QFrame has.
 */
#include "platform/vcl/Panel.h"

#include <QFrame>
#include <QPainter>

#include "platform/vcl/WidgetBinding.h"

namespace {

// Paints the caption centred, as panels show it.
class PanelWidget : public Bound<QFrame> {
 public:
  PanelWidget(TPanel* panel, QWidget* parent) : Bound<QFrame>(panel, parent), panel_(panel) {}

 protected:
  void paintEvent(QPaintEvent* event) override {
    // The frame goes first so that the caption lies on top of it.
    QFrame::paintEvent(event);
    if (panel_->Caption().isEmpty()) return;
    QPainter painter(this);
    painter.drawText(contentsRect(), Qt::AlignCenter, toQString(panel_->Caption()));
  }

 private:
  TPanel* panel_;
};

int shadowOf(TBevelCut cut) {
  switch (cut) {
    case TBevelCut::bvLowered:
      return QFrame::Sunken;
    case TBevelCut::bvRaised:
      return QFrame::Raised;
    case TBevelCut::bvNone:
      break;
  }
  return QFrame::Plain;
}

}  // namespace

TPanel::TPanel(TComponent* owner) : TWinControl(owner) {
  setBounds(0, 0, 185, 41);
  setTabStop(false);
}

TPanel::~TPanel() = default;

void TPanel::setBevelInner(TBevelCut cut) {
  bevelInner_ = cut;
  changed();
}

void TPanel::setBevelOuter(TBevelCut cut) {
  bevelOuter_ = cut;
  changed();
}

QWidget* TPanel::createWidget(QWidget* container) { return new PanelWidget(this, container); }

void TPanel::syncWidget() {
  TWinControl::syncWidget();
  auto* frame = static_cast<QFrame*>(widget());
  // The outer bevel wins, and the inner one counts only when there is no outer. The defaults,
  // raised outside and none inside, give QFrame::Panel | QFrame::Raised.
  const TBevelCut outer = bevelOuter_ != TBevelCut::bvNone ? bevelOuter_ : bevelInner_;
  frame->setFrameStyle(outer == TBevelCut::bvNone ? QFrame::NoFrame
                                                  : (QFrame::Panel | shadowOf(outer)));
  // The frame does not hold the caption; paintEvent() reads it, so a new caption needs a repaint.
  frame->update();
}
