#pragma once
// The papers the page set-up offers, with their printer paper codes and upright sizes in
// millimetres, and a report page put on one of them.
// Thread rule: plain functions and constants; any thread.

#include <span>

#include "platform/report/ReportTemplate.h"

class QPageLayout;

inline constexpr int kCustomPaperCode = 256;  // a size of no standard paper

struct ReportPaper {
  int code;      // the printer's paper code (1 Letter, 5 Legal, 9 A4)
  double width;  // held upright
  double height;
  const char* name;  // as the page set-up lists it
};

// Carta (Letter), Oficio (Legal) and A4, in that order.
std::span<const ReportPaper> ReportPapers();
// The paper of that code, or of that size held either way within half a millimetre;
// null for any other.
const ReportPaper* ReportPaperOfCode(int code);
const ReportPaper* ReportPaperOfSize(double width, double height);
// `page` on `paper`, turned as asked; its margins stay.
ReportPage ReportPageOnPaper(ReportPage page, const ReportPaper& paper, bool landscape);
// The page as Qt's printing knows it: the paper upright and turned, with the page's margins,
// or without margins (the painter's (0, 0) is then the paper's corner).
QPageLayout ReportPageLayout(const ReportPage& page, bool withMargins);
