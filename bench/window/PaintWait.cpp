/*
 * Blocks the caller in a nested event loop that ends on a reported paint or on the single-shot
 * timer, the flag telling which of the two it was.
 */
#include "bench/window/PaintWait.h"

#include <QEvent>
#include <QWidget>
#include <utility>

PaintWait::PaintWait() {
  limit_.setSingleShot(true);
  connect(&limit_, &QTimer::timeout, &loop_, &QEventLoop::quit);
}

void PaintWait::watch(QWidget& widget) { widget.installEventFilter(this); }

void PaintWait::painted() {
  painted_ = true;
  loop_.quit();
}

bool PaintWait::wait(std::chrono::milliseconds limit) {
  // quit() has no effect on a loop not yet running, so an earlier paint is known only by the flag.
  if (!painted_) {
    limit_.start(limit);
    loop_.exec();
    limit_.stop();
  }
  return std::exchange(painted_, false);
}

bool PaintWait::eventFilter(QObject* watched, QEvent* event) {
  // The filter sees the event before the widget draws; the loop returns only once this event has
  // been handled.
  if (event->type() == QEvent::Paint) painted();
  return QObject::eventFilter(watched, event);
}
