#include "suite/controls/GridColumnFit.h"

#include <algorithm>
#include <cstdint>

std::vector<int> FitGridColumns(const std::vector<GridColumnFit>& columns, int room) {
  std::vector<int> widths;
  widths.reserve(columns.size());
  int left = room;
  std::vector<size_t> sharing;
  for (size_t i = 0; i < columns.size(); ++i) {
    widths.push_back(columns[i].width);
    if (columns[i].stretches && columns[i].width > 0) {
      sharing.push_back(i);
    } else {
      left -= columns[i].width;
    }
  }
  // A column whose share falls short of its minimum takes its minimum, and the others
  // share the rest anew.
  for (bool clamped = true; clamped && !sharing.empty();) {
    clamped = false;
    int64_t total = 0;
    for (size_t i : sharing) total += columns[i].width;
    for (size_t n = 0; n < sharing.size(); ++n) {
      const size_t i = sharing[n];
      if (static_cast<int64_t>(std::max(left, 0)) * columns[i].width / total < columns[i].minimum) {
        widths[i] = columns[i].minimum;
        left -= columns[i].minimum;
        sharing.erase(sharing.begin() + static_cast<std::ptrdiff_t>(n));
        clamped = true;
        break;
      }
    }
  }
  if (sharing.empty()) return widths;
  int64_t total = 0;
  for (size_t i : sharing) total += columns[i].width;
  int given = 0;
  for (size_t i : sharing) {
    widths[i] = static_cast<int>(static_cast<int64_t>(left) * columns[i].width / total);
    given += widths[i];
  }
  // What the rounding left goes to the last column that shares.
  widths[sharing.back()] += left - given;
  return widths;
}
