#pragma once
// PreparedReport: a built report as plain drawing primitives, page by page, in millimetres
// from the paper's top-left corner. Text is already laid out in lines at the builder's
// reference resolution: painting never re-wraps it. One painter routine (ReportPainter.h)
// draws it on the preview, the printer, PDF and JPEG.
// Thread rule: a plain value; any thread.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "platform/report/ReportTemplate.h"
#include "platform/rtl/UnicodeString.h"

struct ReportRect {
  double left = 0;
  double top = 0;
  double width = 0;
  double height = 0;
};

struct PreparedText {
  ReportRect rect;                   // the object's frame
  std::vector<UnicodeString> lines;  // already wrapped; painted one below the other
  double lineHeight = 0;             // millimetres from one line's top to the next
  ReportFont font;
  ReportHAlign hAlign = ReportHAlign::Left;
  ReportVAlign vAlign = ReportVAlign::Top;
  bool clip = true;  // lines outside the frame are not painted
  std::string name;  // the template object's name, for tests and find
};

struct PreparedLine {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  double width = 0.26;
  TColor color = clBlack;
};

struct PreparedBox {
  ReportRect rect;
  TColor fill = clNoFill;
  ReportFrame frame;
};

struct PreparedPicture {
  ReportRect rect;
  std::vector<uint8_t> bytes;  // an image file's bytes (BMP, PNG, JPEG); empty: nothing drawn
  bool center = false;         // centred and scaled to fit, in proportion; else stretched
  std::string name;
};

using PreparedItem = std::variant<PreparedBox, PreparedPicture, PreparedLine, PreparedText>;

struct PreparedPage {
  std::vector<PreparedItem> items;  // painted in order: later items lie above earlier ones
};

struct PreparedReport {
  std::string name;
  ReportPage page;
  std::vector<PreparedPage> pages;
};
