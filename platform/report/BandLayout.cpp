/*
 * Lays out one report band and returns its final height with the boxes, texts, pictures and lines
 * to draw, placed relative to the band. Contents are resolved and measured first; then objects are
 * shifted and stretched from the top down, the band height is settled, and objects that fill the
 * band are sized. Drawing items come last, because they need the final positions.
 */
#include "platform/report/BandLayout.h"

#include <algorithm>
#include <numeric>
#include <optional>

#include "platform/db/TField.h"
#include "platform/report/ReportBuildContext.h"
#include "platform/report/ReportExpression.h"
#include "platform/report/ReportTextMeasure.h"

namespace {

// One object while its band is laid out.
struct Piece {
  const ReportObject* object = nullptr;
  double top = 0;
  double height = 0;
  double width = 0;
  ReportMeasuredText text;                    // Text objects
  std::optional<std::vector<uint8_t>> bytes;  // Picture objects with a picture
  double bottom() const noexcept { return top + height; }
  // How far the bottom edge lies below its designed place, by shift and growth together. An object
  // designed at top 10 with height 5 and stretched to 12 has moved 7.
  double moved() const noexcept { return bottom() - (object->top + object->height); }
};

bool overlapsHorizontally(const Piece& a, const Piece& b) {
  // Strict comparisons mean that objects which only touch at an edge do not overlap.
  return a.object->left < b.object->left + b.width && b.object->left < a.object->left + a.width;
}

bool isDataBand(ReportBandKind kind) {
  return kind == ReportBandKind::MasterData || kind == ReportBandKind::Detail;
}

bool hasBox(TColor fill, const ReportFrame& frame) { return fill != clNoFill || frame.any(); }

}  // namespace

BandLayout::BandLayout(ReportBuildContext& context, ReportTextMeasure& measure, double bandWidth)
    : context_(context), measure_(measure), bandWidth_(bandWidth) {}

BandLayoutResult BandLayout::lay(const ReportBand& band) {
  std::vector<Piece> pieces(band.objects.size());
  for (size_t i = 0; i < pieces.size(); ++i) {
    const ReportObject& o = band.objects[i];
    Piece& p = pieces[i];
    p.object = &o;
    p.top = o.top;
    p.height = o.height;
    p.width = o.width;
    if (o.kind == ReportObjectKind::Text) {
      // Fixed text wins over the data field. The field's value comes already formatted as display
      // text, so displayFormat serves only the expanded text.
      const UnicodeString content =
          o.text.empty() && !o.dataField.empty()
              ? context_.field(o.dataSet, o.dataField).DisplayText()
              : ExpandReportText(UnicodeString::fromUtf8(o.text), context_,
                                 UnicodeString::fromUtf8(o.displayFormat));
      p.text = measure_.measure(content, o.font, o.width, o.wordWrap && !o.autoWidth);
      // The measured width replaces the designed one before shifting, so the overlap test sees the
      // real extent of the text.
      if (o.autoWidth) p.width = p.text.width;
    } else if (o.kind == ReportObjectKind::Picture && !o.dataField.empty()) {
      const Variant value = context_.field(o.dataSet, o.dataField).Value();
      if (!value.isEmptyOrNull()) {
        const AnsiString held = value.toAnsi();
        const std::string& raw = held.bytes();
        // A null or empty value leaves bytes unset, and no picture item is made for it below.
        if (!raw.empty()) p.bytes.emplace(raw.begin(), raw.end());
      }
    }
  }

  // Shift, then stretch, from the top down.
  std::vector<size_t> order(pieces.size());
  std::iota(order.begin(), order.end(), 0);
  // Sorting indices leaves the pieces in their designed order for drawing, and going by top means
  // that everything able to push an object is final before that object is placed.
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return band.objects[a].top < band.objects[b].top; });
  for (size_t k = 0; k < order.size(); ++k) {
    Piece& p = pieces[order[k]];
    const ReportObject& o = *p.object;
    for (size_t j = 0; j < k && o.shift != ReportShift::Never; ++j) {
      const Piece& above = pieces[order[j]];
      // Objects designed at the same top never push each other, and one whose bottom did not move
      // down pushes nothing.
      if (above.object->top >= o.top || above.moved() <= 0) continue;
      if (o.shift == ReportShift::WhenOverlap &&
          (!overlapsHorizontally(above, p) || above.bottom() <= o.top)) {
        continue;
      }
      // The largest push counts, not the sum: with objects above that moved 7 and 4, one designed
      // at top 20 lands at 27.
      p.top = std::max(p.top, o.top + above.moved());
    }
    if (o.kind == ReportObjectKind::Text && o.stretch != ReportStretch::None) {
      // Stretching only enlarges, so short text keeps the designed height.
      p.height = std::max(p.height, p.text.height());
    }
  }

  BandLayoutResult result;
  result.height = band.height;
  // Data bands grow even without canGrow; other bands keep their designed height, and no band
  // shrinks.
  if (band.canGrow || isDataBand(band.kind)) {
    for (const Piece& p : pieces) result.height = std::max(result.height, p.bottom());
  }
  for (Piece& p : pieces) {
    if (p.object->stretch == ReportStretch::MaxHeight) {
      // This waits for the final band height and runs from the object's shifted top to the band's
      // bottom. An object starting below that bottom gets height 0 rather than a negative one.
      p.height = std::max(0.0, result.height - p.top);
    }
  }

  // The band's own box goes first so that its fill lies beneath the objects.
  if (hasBox(band.fill, band.frame)) {
    result.items.emplace_back(
        PreparedBox{{0, 0, bandWidth_, result.height}, band.fill, band.frame});
  }
  for (Piece& p : pieces) {
    const ReportObject& o = *p.object;
    const ReportRect rect{o.left, p.top, p.width, p.height};
    switch (o.kind) {
      case ReportObjectKind::Text: {
        if (hasBox(o.fill, o.frame)) result.items.emplace_back(PreparedBox{rect, o.fill, o.frame});
        PreparedText text;
        text.rect = rect;
        text.lines = std::move(p.text.lines);
        text.lineHeight = p.text.lineHeight;
        text.font = o.font;
        text.hAlign = o.hAlign;
        text.vAlign = o.vAlign;
        text.name = o.name;
        result.items.emplace_back(std::move(text));
        break;
      }
      case ReportObjectKind::Picture:
        if (p.bytes) {
          result.items.emplace_back(
              PreparedPicture{rect, std::move(*p.bytes), o.centerPicture, o.name});
        }
        break;
      case ReportObjectKind::Line:
        // A line runs from the top left to the bottom right corner of its rectangle, so zero width
        // makes it vertical and zero height horizontal.
        result.items.emplace_back(PreparedLine{rect.left, rect.top, rect.left + rect.width,
                                               rect.top + rect.height, o.penWidth, o.penColor});
        break;
      case ReportObjectKind::Shape:
        result.items.emplace_back(PreparedBox{rect, o.fill, o.frame});
        break;
    }
  }
  return result;
}
