#pragma once
// BandLayout: one printing of one band, laid out in millimetres from the band's top-left
// corner: its texts evaluated and wrapped, its objects shifted down below objects that
// grew, then stretched, and the band's own height from its lowest object.
//
// The rules, objects taken from the top down by their design tops:
//   shift Always       moves down by as much as the lowest bottom of the objects above it
//                      moved (grew or were shifted);
//   shift WhenOverlap  the same, counting only the objects above that overlap it
//                      horizontally and whose moved bottom now reaches below its top, so
//                      the original gap between them is kept;
//   stretch Actual     grows to the height of its text lines, never below its design;
//   stretch MaxHeight  grows like Actual, and once the band's height is known takes the
//                      band's height less its own top.
// A band that may grow (canGrow, and data bands always) is as tall as its design height
// or its lowest object, whichever is more; other bands keep their design height.
// A picture bound to an empty or null field gives no item, and its place stays empty.
// Ownership: borrows the context and the measure for its lifetime.
// Thread rule: user-interface thread (reads datasets and fonts).

#include <vector>

#include "platform/report/PreparedReport.h"
#include "platform/report/ReportTemplate.h"

class ReportBuildContext;
class ReportTextMeasure;

struct BandLayoutResult {
  double height = 0;
  std::vector<PreparedItem> items;  // relative to the band's top-left corner
};

class BandLayout {
 public:
  BandLayout(ReportBuildContext& context, ReportTextMeasure& measure, double bandWidth);

  // Throws Exception for an unknown dataset or field, or an expression that fails.
  BandLayoutResult lay(const ReportBand& band);

 private:
  ReportBuildContext& context_;
  ReportTextMeasure& measure_;
  double bandWidth_;
};
