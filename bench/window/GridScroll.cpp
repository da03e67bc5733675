/*
 * Moves through an item view by sending it key events, and returns from each key only once the
 * viewport has painted. The constructor sets up the paint watcher and the focus that every later
 * key relies on.
 */
#include "bench/window/GridScroll.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <stdexcept>

namespace {

constexpr std::chrono::seconds kPaintLimit{5};

}  // namespace

GridScroll::GridScroll(QAbstractItemView& view) : view_(view) {
  paint_.watch(*view_.viewport());
  view_.setFocus();
}

int GridScroll::rows() const { return view_.model() ? view_.model()->rowCount() : 0; }

int GridScroll::currentRow() const { return view_.currentIndex().row(); }

void GridScroll::toFirst() {
  // On row 0 Home would move nothing, and the wait for a paint could time out. With no current row
  // the index is -1, so the key is sent.
  if (currentRow() != 0) press(Qt::Key_Home);
}

void GridScroll::step() { press(Qt::Key_Down); }

void GridScroll::press(Qt::Key key) {
  paint_.reset();
  QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
  QCoreApplication::sendEvent(&view_, &down);
  QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
  QCoreApplication::sendEvent(&view_, &up);
  if (!paint_.wait(kPaintLimit)) throw std::runtime_error("the grid did not paint after a key");
}
