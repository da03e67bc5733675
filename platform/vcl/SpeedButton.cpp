/*
 * Shows a button that never takes the focus and, with a GroupIndex other than 0, acts as one of a
 * set where pressing one releases the others. down_ holds the state; syncWidget() copies it to the
 * QToolButton.
 */
#include "platform/vcl/SpeedButton.h"

#include <QToolButton>
#include <algorithm>

#include "platform/vcl/Glyph.h"
#include "platform/vcl/WidgetBinding.h"
#include "platform/vcl/WinControl.h"

namespace {

class SpeedButtonWidget : public Bound<QToolButton> {
 public:
  SpeedButtonWidget(TSpeedButton* button, QWidget* parent) : Bound<QToolButton>(button, parent) {
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QToolButton::clicked, this, [button] {
      RunUserAction([button] {
        // Qt has already toggled a checkable button here, so clicking one that is down would lift
        // it; setDown(true) keeps it down. It precedes Click() so that a handler sees the new
        // state.
        if (button->GroupIndex() != 0) button->setDown(true);
        button->Click();
      });
    });
  }
};

}  // namespace

TSpeedButton::TSpeedButton(TComponent* owner) : TControl(owner) { setBounds(0, 0, 23, 22); }

TSpeedButton::~TSpeedButton() = default;

void TSpeedButton::setFlat(bool flat) {
  flat_ = flat;
  changed();
}

void TSpeedButton::setGlyph(std::vector<unsigned char> data) {
  glyph_ = std::move(data);
  changed();
}

void TSpeedButton::setNumGlyphs(int count) {
  numGlyphs_ = std::clamp(count, 1, 4);
  changed();
}

void TSpeedButton::setDown(bool down) {
  down_ = down;
  // A group is the speed buttons of one parent with the same index; index 0 means no group.
  if (down && groupIndex_ != 0 && Parent()) {
    for (int i = 0; i < Parent()->ControlCount(); ++i) {
      auto* other = dynamic_cast<TSpeedButton*>(Parent()->Controls(i));
      if (other && other != this && other->groupIndex_ == groupIndex_ && other->down_) {
        other->down_ = false;
        other->changed();
      }
    }
  }
  changed();
}

QWidget* TSpeedButton::createWidget(QWidget* container) {
  return new SpeedButtonWidget(this, container);
}

void TSpeedButton::syncWidget() {
  TControl::syncWidget();
  auto* button = static_cast<QToolButton*>(widget());
  button->setText(toQString(Caption()));
  const bool glyph = ShowButtonGlyph(button, glyph_, numGlyphs_);
  button->setToolButtonStyle(!glyph                ? Qt::ToolButtonTextOnly
                             : Caption().isEmpty() ? Qt::ToolButtonIconOnly
                                                   : Qt::ToolButtonTextBesideIcon);
  button->setAutoRaise(flat_);
  // Must precede setChecked(), which Qt ignores on a button that is not checkable.
  button->setCheckable(groupIndex_ != 0);
  button->setChecked(down_);
}
