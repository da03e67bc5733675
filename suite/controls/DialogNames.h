#pragma once
// Private to the controls library: names a widget of a dialog the record tools build,
// with its object name (what tests and scripts find it by) and the name assistive
// technology reads.
// Thread rule: user-interface thread only.

#include <QWidget>

#include "platform/vcl/WidgetBinding.h"

template <class W>
W* Named(W* widget, const char* objectName, const UnicodeString& accessibleName) {
  widget->setObjectName(QString::fromLatin1(objectName));
  widget->setAccessibleName(toQString(accessibleName));
  return widget;
}
