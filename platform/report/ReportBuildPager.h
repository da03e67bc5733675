#pragma once
// ReportBuildPager: fills the pages of one build. Each page starts with its page header
// (the first page too when the template says so), the title bands on the first page and
// the column headers; the page footers' height is kept free at the bottom of every page
// first, and the footers print there when the page is done. A band printed with its
// children either fits in the rest of the page or goes to a new page; on a page that
// holds nothing else yet it is cut at the bottom of the free space instead, so a band
// taller than a page never loops.
// Ownership: borrows the template, the context and the measure, and writes into the
// report it is given; all must outlive the pager.
// Thread rule: user-interface thread.

#include <algorithm>
#include <string>
#include <vector>

#include "platform/report/BandLayout.h"
#include "platform/report/PreparedReport.h"
#include "platform/report/ReportTemplate.h"

class ReportBuildContext;
class ReportTextMeasure;

class ReportBuildPager {
 public:
  ReportBuildPager(const ReportTemplate& layout, ReportBuildContext& context,
                   ReportTextMeasure& measure, PreparedReport& report);

  // Starts the first page.
  void begin();
  // Prints `band` and the chain of children it names, kept on one page when they fit.
  // Throws Exception for a child band the template does not have.
  void print(const ReportBand& band);
  // Prints the last page's footers.
  void end();

 private:
  void newPage();
  void finishPage(bool last);
  // Prints a band where the page stands, without breaking the page.
  void printInPlace(const ReportBand& band);
  // Puts a laid-out band on the current page at `top`, cut to `room`; returns the height
  // it takes there.
  double place(const ReportBand& band, const BandLayoutResult& laid, double top, double room);
  std::vector<const ReportBand*> chainOf(const ReportBand& band) const;
  std::vector<const ReportBand*> bandsOf(ReportBandKind kind) const;
  double room() const noexcept { return std::max(0.0, dataBottom_ - y_); }

  const ReportTemplate& layout_;
  ReportBuildContext& context_;
  BandLayout bands_;
  PreparedReport& report_;
  double y_ = 0;              // where the next band goes
  double dataBottom_ = 0;     // above the space kept for the page footers
  bool pageHasData_ = false;  // a band other than the page and column headers is on the page
};
