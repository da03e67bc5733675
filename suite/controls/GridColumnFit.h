#pragma once
// Column widths that fill a grid's width: the columns that stretch share what the others
// leave, in proportion to their own widths, none narrower than its minimum. Measures no
// text: callers pass the widths they measured. Thread rule: any thread.

#include <vector>

#include "suite/controls/ControlsExport.h"

struct GridColumnFit {
  int width;    // the column's own width, in pixels
  int minimum;  // the least it may get when it stretches
  bool stretches;
};

// The widths of `columns`, in order, for a grid `room` pixels wide. Without a column that
// stretches, the columns' own widths. When the minimums need more room than there is, the
// columns that stretch get their minimums and the total is wider than `room`.
YCONTROLS_EXPORT std::vector<int> FitGridColumns(const std::vector<GridColumnFit>& columns,
                                                 int room);
