/*
 * Shows a group control as a QGroupBox, whose title is set from the caption each time syncWidget
 * runs, after the base class's part.
 */
#include "platform/vcl/GroupBox.h"

#include <QGroupBox>

#include "platform/vcl/WidgetBinding.h"

TGroupBox::TGroupBox(TComponent* owner) : TWinControl(owner) {
  setBounds(0, 0, 185, 105);
  setTabStop(false);
}

TGroupBox::~TGroupBox() = default;

QWidget* TGroupBox::createWidget(QWidget* container) {
  return new Bound<QGroupBox>(this, container);
}

void TGroupBox::syncWidget() {
  TWinControl::syncWidget();
  static_cast<QGroupBox*>(widget())->setTitle(toQString(Caption()));
}
