#pragma once
// GridScroll: a grid's widget stepped through its rows the way a clerk does it: the Down
// key on the focused grid, one row at a time, and the event loop run after each key until
// the grid's rows have painted, so that each step calculates and paints the rows it
// brings into view before the next one.
// The view is borrowed and must outlive the scroll.
// Thread rule: user-interface thread only.

#include <QAbstractItemView>

#include "bench/window/PaintWait.h"

class GridScroll {
 public:
  explicit GridScroll(QAbstractItemView& view);

  int rows() const;
  // The current row; -1 when there is none.
  int currentRow() const;
  // Home: back to the first row, painted. Nothing when already there.
  void toFirst();
  // Down: one row further, painted. Raises std::runtime_error when the grid did not paint.
  void step();

 private:
  void press(Qt::Key key);

  QAbstractItemView& view_;
  PaintWait paint_;
};
