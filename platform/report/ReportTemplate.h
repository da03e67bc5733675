#pragma once
// ReportTemplate: the layout of one banded report, as data. Positions and sizes are in
// millimetres: a page's from the paper's top-left corner, a band object's from the top-left
// corner of its band. A template is a plain value; the builder reads it and never keeps it.
// Loaded from a JSON file held beside the report's code (ReportTemplateFile.h), or built in
// code by the form-based report definitions.
// Thread rule: a plain value; any thread.

#include <string>
#include <vector>

#include "platform/vcl/Color.h"

constexpr TColor clNoFill = 0x1FFFFFFF;  // no background: what lies below shows through

enum class ReportHAlign { Left, Center, Right };
enum class ReportVAlign { Top, Center, Bottom };

// How an object's height follows its band while the band is filled.
enum class ReportStretch {
  None,       // keeps its design height
  Actual,     // grows to the height its text needs (never shrinks below the design height)
  MaxHeight,  // takes the band's final height, less its own top
};

// How an object's top follows objects above it that grew.
enum class ReportShift {
  Never,
  Always,       // moves down by what any object above it grew
  WhenOverlap,  // moves down only when an object above it grows into it
};

struct ReportFont {
  std::string family = "Arial";
  double points = 10;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  TColor color = clBlack;
};

// Frame lines around an object or a band; `width` in millimetres.
struct ReportFrame {
  bool left = false;
  bool top = false;
  bool right = false;
  bool bottom = false;
  double width = 0.26;  // one point
  TColor color = clBlack;
  bool any() const noexcept { return left || top || right || bottom; }
};

enum class ReportObjectKind {
  Text,     // `text` with bracketed expressions, or `dataSet`.`dataField` when bound
  Picture,  // the picture held by `dataSet`.`dataField` (a binary field)
  Line,     // a line from (left, top) to (left + width, top + height); one of them may be 0
  Shape,    // a rectangle, filled with `fill` and framed by `frame`
};

struct ReportObject {
  std::string name;
  ReportObjectKind kind = ReportObjectKind::Text;
  double left = 0;
  double top = 0;
  double width = 0;
  double height = 0;
  // Text: the content as stored; bracketed parts are expressions (ReportExpression.h).
  // When `dataField` is set and `text` is empty, the field's display text prints.
  std::string text;
  std::string dataSet;
  std::string dataField;
  // A display format for the values of the expressions, e.g. "%2.2m"; empty: none.
  std::string displayFormat;
  ReportFont font;
  ReportHAlign hAlign = ReportHAlign::Left;
  ReportVAlign vAlign = ReportVAlign::Top;
  bool wordWrap = true;
  bool autoWidth = false;  // the width follows the text (labels of form-based reports)
  ReportStretch stretch = ReportStretch::None;
  ReportShift shift = ReportShift::Never;
  ReportFrame frame;
  TColor fill = clNoFill;
  double penWidth = 0.26;  // lines and shapes, millimetres
  TColor penColor = clBlack;
  bool centerPicture =
      false;  // pictures: centred in the frame and scaled to fit, kept in proportion
};

enum class ReportBandKind {
  PageHeader,    // top of every page
  Title,         // once, at the start of the report, below the first page header
  ColumnHeader,  // below the page header on every page
  MasterData,    // once per record of `dataSet`
  Detail,        // the same, for form-based reports
  Child,         // right after the band that names it as `child`
  Summary,       // once, after the last record
  GroupFooter,   // after a group; printed after the records when no group names it
  PageFooter,    // bottom of every page
};

struct ReportBand {
  std::string name;
  ReportBandKind kind = ReportBandKind::MasterData;
  double height = 0;
  std::string dataSet;   // MasterData, Detail: the dataset walked
  std::string child;     // the Child band printed right after this one; empty: none
  bool canGrow = false;  // may grow when its objects stretch (always true for data bands)
  TColor fill = clNoFill;
  ReportFrame frame;
  std::vector<ReportObject> objects;
};

struct ReportPage {
  double width = 215.9;  // Letter
  double height = 279.4;
  double marginLeft = 10;
  double marginTop = 10;
  double marginRight = 10;
  double marginBottom = 10;
  bool landscape = false;
  int paperCode = 1;  // 1: Letter
  double bandWidth() const noexcept { return width - marginLeft - marginRight; }
};

struct ReportVariable {
  std::string name;
  std::string category;
  std::string value;  // stored value; empty: none (then the get-value callback answers)
};

struct ReportTemplate {
  std::string name;
  ReportPage page;
  std::vector<ReportBand> bands;  // in design order; the builder prints by kind
  std::vector<ReportVariable> variables;
  bool printIfEmpty = true;  // false: an empty dataset prints no page at all
  bool pageHeaderOnFirst = true;
  bool pageFooterOnLast = true;
  std::string title;  // the report title (form-based reports' title field)
};
