// Filling a grid's width: the stretching columns share what the others leave, in proportion
// to their own widths and never below their minimums.
#include <gtest/gtest.h>

#include <vector>

#include "suite/controls/GridColumnFit.h"

namespace {

TEST(GridColumnFit, StretchingColumnsShareTheRoomTheOthersLeave) {
  const std::vector<GridColumnFit> code_and_names = {
      {50, 0, false}, {100, 20, true}, {200, 20, true}};
  const std::vector<GridColumnFit> a_long_title = {
      {50, 0, false}, {100, 60, true}, {200, 20, true}};
  const struct {
    const char* name;
    std::vector<GridColumnFit> columns;
    int room;
    std::vector<int> widths;
  } cases[] = {
      {"nothing stretches", {{50, 0, false}, {70, 0, false}}, 500, {50, 70}},
      {"widened in proportion", code_and_names, 500, {50, 150, 300}},
      {"the rounding goes to the last", code_and_names, 501, {50, 150, 301}},
      {"narrowed in proportion", code_and_names, 200, {50, 50, 100}},
      {"a minimum holds, the others share the rest", a_long_title, 200, {50, 60, 90}},
      {"minimums wider than the room", a_long_title, 60, {50, 60, 20}},
      {"a column of no width takes no share", {{0, 0, true}, {100, 0, true}}, 300, {0, 300}},
      {"no columns", {}, 300, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FitGridColumns(c.columns, c.room), c.widths);
  }
}

}  // namespace
