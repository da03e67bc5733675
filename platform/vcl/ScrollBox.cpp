/*
 * Puts the children on an inner widget of a QScrollArea and sizes that widget to reach the
 * farthest child. childContainer() gives the inner widget, and childBoundsChanged() measures
 * again, also on each sync.
 */
#include "platform/vcl/ScrollBox.h"

#include <QScrollArea>
#include <algorithm>

#include "platform/vcl/WidgetBinding.h"

namespace {

// The children lie on the area widget, which grows to hold them all.
class ScrollBoxWidget : public Bound<QScrollArea> {
 public:
  ScrollBoxWidget(TScrollBox* box, QWidget* parent) : Bound<QScrollArea>(box, parent) {
    setWidget(new QWidget);
    // Qt would otherwise fit the area to the viewport itself and override the size set in
    // childBoundsChanged().
    setWidgetResizable(false);
  }
};

}  // namespace

TScrollBox::TScrollBox(TComponent* owner) : TWinControl(owner) {
  setBounds(0, 0, 185, 41);
  setTabStop(false);
}

TScrollBox::~TScrollBox() = default;

QWidget* TScrollBox::childContainer() const noexcept {
  auto* area = static_cast<QScrollArea*>(widget());
  return area ? area->widget() : nullptr;
}

QWidget* TScrollBox::createWidget(QWidget* container) {
  return new ScrollBoxWidget(this, container);
}

void TScrollBox::syncWidget() {
  TWinControl::syncWidget();
  childBoundsChanged();
}

void TScrollBox::childBoundsChanged() {
  QWidget* area = childContainer();
  if (!area) return;
  int right = 0;
  int bottom = 0;
  for (int i = 0; i < ControlCount(); ++i) {
    const TControl* c = Controls(i);
    right = std::max(right, c->Left() + c->Width());
    bottom = std::max(bottom, c->Top() + c->Height());
  }
  const QSize viewport = static_cast<QScrollArea*>(widget())->viewport()->size();
  // The area is at least as large as the viewport. Children reaching 300 by 30 in a viewport of
  // 180 by 40 give 300 by 40, which scrolls sideways only.
  area->resize(std::max(right, viewport.width()), std::max(bottom, viewport.height()));
}
