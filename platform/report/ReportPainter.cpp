// One routine draws a prepared page on every device: the preview, the printer, PDF, JPEG.
#include "platform/report/ReportPainter.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <deque>
#include <type_traits>
#include <utility>

#include "platform/report/ReportPrintDrawing.h"
#include "platform/report/ReportPrintPictureCache.h"

namespace {

// Coordinates stay fractional, so 10.5 mm at 4 dots per mm is 42 and 10.6 mm is 42.4; nothing is
// rounded to whole pixels here.
QRectF DeviceRect(const ReportRect& rect, double dotsPerMm) {
  return QRectF(rect.left * dotsPerMm, rect.top * dotsPerMm, rect.width * dotsPerMm,
                rect.height * dotsPerMm);
}

// Left leaves the switch for the final return, which also serves as the fallback for a value
// outside the enum.
Qt::Alignment HorizontalFlag(ReportHAlign align) {
  switch (align) {
    case ReportHAlign::Center:
      return Qt::AlignHCenter;
    case ReportHAlign::Right:
      return Qt::AlignRight;
    case ReportHAlign::Left:
      break;
  }
  return Qt::AlignLeft;
}

// The fill goes down before the frame, so the edges lie on top of it. ReportPrintColor returns an
// invalid colour for clNoFill, and the box then stays transparent.
void PaintBox(QPainter& painter, const PreparedBox& box, double dotsPerMm) {
  const QRectF rect = DeviceRect(box.rect, dotsPerMm);
  if (const QColor fill = ReportPrintColor(box.fill); fill.isValid()) painter.fillRect(rect, fill);
  const ReportFrame& frame = box.frame;
  if (!frame.any()) return;
  // The width is scaled like the coordinates: 0.5 mm at 4 dots per mm is a pen 2 units wide. Qt
  // draws a width of 0 as a one-pixel line.
  QPen pen(ReportPrintColor(frame.color), frame.width * dotsPerMm);
  pen.setCapStyle(Qt::SquareCap);  // the corners close
  painter.setPen(pen);
  if (frame.left) painter.drawLine(rect.topLeft(), rect.bottomLeft());
  if (frame.top) painter.drawLine(rect.topLeft(), rect.topRight());
  if (frame.right) painter.drawLine(rect.topRight(), rect.bottomRight());
  if (frame.bottom) painter.drawLine(rect.bottomLeft(), rect.bottomRight());
}

// Empty bytes, or bytes that give a null image, paint nothing and raise no error. Without `center`
// the picture is stretched to its frame, whatever its proportions.
void PaintPicture(QPainter& painter, const PreparedPicture& picture, double dotsPerMm,
                  ReportPrintPictureCache& pictures) {
  if (picture.bytes.empty()) return;
  const QImage& image = pictures.image(picture.bytes);
  if (image.isNull()) return;
  QRectF target = DeviceRect(picture.rect, dotsPerMm);
  if (picture.center) {
    // The smaller ratio makes the whole picture fit. A 100 x 100 image in a 60 x 30 target gets
    // min(0.6, 0.3) = 0.3, so it becomes 30 x 30 and starts 15 to the right of the target's left
    // edge. Small images are enlarged in the same way. The null check above keeps both divisors
    // above zero.
    const double scale = std::min(target.width() / image.width(), target.height() / image.height());
    QSizeF fitted(image.width() * scale, image.height() * scale);
    target = QRectF(target.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
  }
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(target, image, QRectF(image.rect()));
}

void PaintLine(QPainter& painter, const PreparedLine& line, double dotsPerMm) {
  QPen pen(ReportPrintColor(line.color), line.width * dotsPerMm);
  // A flat cap ends exactly at the end points; the square cap used for box edges would lengthen
  // the line by half its width at both ends.
  pen.setCapStyle(Qt::FlatCap);
  painter.setPen(pen);
  painter.drawLine(QPointF(line.x1 * dotsPerMm, line.y1 * dotsPerMm),
                   QPointF(line.x2 * dotsPerMm, line.y2 * dotsPerMm));
}

// The fonts of one page at the device's scale, each made once: a page repeats a few fonts
// over many texts.
class PageFonts {
 public:
  // The device is held by reference, so it must outlive this object.
  PageFonts(double dotsPerMm, const QPaintDevice& device)
      : dotsPerMm_(dotsPerMm), device_(device) {}
  // Finds a font by its family, size and style with a linear search. Colour is left out of the
  // comparison because PaintText sets it on the pen, so texts that differ only in colour share one
  // QFont.
  const QFont& font(const ReportFont& font) {
    for (const auto& [known, made] : fonts_)
      if (known.family == font.family && known.points == font.points && known.bold == font.bold &&
          known.italic == font.italic && known.underline == font.underline)
        return made;
    return fonts_.emplace_back(font, ReportPrintFont(font, dotsPerMm_, device_)).second;
  }

 private:
  double dotsPerMm_;
  const QPaintDevice& device_;
  // A deque keeps references to its elements valid while it grows at the end; with a vector, a
  // font returned earlier could dangle after the next insertion.
  std::deque<std::pair<ReportFont, QFont>> fonts_;
};

void PaintText(QPainter& painter, const PreparedText& text, double dotsPerMm, PageFonts& fonts) {
  if (text.lines.empty()) return;
  // The lines were wrapped to the frame's width; only a block taller than the frame needs
  // clipping, and a clip costs a saved state on every device.
  const double block = text.lineHeight * static_cast<double>(text.lines.size());
  // The small margin absorbs floating-point noise, so three lines of 4.2 mm in a 12.6 mm frame do
  // not count as overflowing.
  const bool clipped = text.clip && block > text.rect.height + 1e-6;
  if (clipped) {
    painter.save();
    // Intersecting keeps a clip already set on the painter in force; replacing it could let text
    // out of that area.
    painter.setClipRect(DeviceRect(text.rect, dotsPerMm), Qt::IntersectClip);
  }
  painter.setFont(fonts.font(text.font));
  painter.setPen(ReportPrintColor(text.font.color));
  // Vertical alignment is already in the rectangle from ReportPrintLineRect, hence AlignTop.
  // TextSingleLine prevents a second wrapping, and TextDontClip lets glyphs reach past their
  // line's rectangle.
  const int flags =
      HorizontalFlag(text.hAlign) | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip;
  for (size_t i = 0; i < text.lines.size(); ++i)
    painter.drawText(ReportPrintLineRect(text, i, dotsPerMm), flags,
                     ReportPrintString(text.lines[i]));
  if (clipped) painter.restore();
}

}  // namespace

// Red sits in the lowest byte: 0x0000FF gives (255, 0, 0) and 0xFF0000 gives blue. Higher bits are
// ignored. Callers must test isValid() where clNoFill can occur, as PaintBox does.
QColor ReportPrintColor(TColor color) {
  if (color == clNoFill) return QColor();
  if (color == clDefault) return Qt::black;
  return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

QString ReportPrintString(const UnicodeString& text) {
  return QString::fromUtf16(text.c_str(), text.length());
}

QFont ReportPrintFont(const ReportFont& font, double dotsPerMm, const QPaintDevice& device) {
  QFont result(QString::fromStdString(font.family));
  // Qt turns points into pixels at the device's logical resolution; ask for the size
  // that gives the font's physical size at `dotsPerMm` instead.
  result.setPointSizeF(font.points * dotsPerMm * 25.4 / device.logicalDpiY());
  result.setBold(font.bold);
  result.setItalic(font.italic);
  result.setUnderline(font.underline);
  result.setHintingPreference(QFont::PreferNoHinting);  // widths scale with the zoom
  return result;
}

QRectF ReportPrintLineRect(const PreparedText& text, size_t line, double dotsPerMm) {
  const double block = text.lineHeight * static_cast<double>(text.lines.size());
  // A block taller than its frame gets no room, so it starts at the top whatever its alignment and
  // overflows only downwards.
  const double room = std::max(0.0, text.rect.height - block);
  double offset = 0;
  if (text.vAlign == ReportVAlign::Center) offset = room / 2;
  if (text.vAlign == ReportVAlign::Bottom) offset = room;
  const double top = text.rect.top + offset + text.lineHeight * static_cast<double>(line);
  return QRectF(text.rect.left * dotsPerMm, top * dotsPerMm, text.rect.width * dotsPerMm,
                text.lineHeight * dotsPerMm);
}

// Measures where part of a drawn line lies, with `start` and `length` in UTF-16 units; `line` must
// exist. It repeats by hand the horizontal alignment that drawText applies in PaintText, so the
// two must change together.
QRectF ReportPrintTextSpan(const PreparedText& text, size_t line, int start, int length,
                           double dotsPerMm, const QPaintDevice& device) {
  const QRectF band = ReportPrintLineRect(text, line, dotsPerMm);
  const QFontMetricsF metrics(ReportPrintFont(text.font, dotsPerMm, device), &device);
  const QString whole = ReportPrintString(text.lines[line]);
  const double lineWidth = metrics.horizontalAdvance(whole);
  double x = band.left();
  // In a band 100 wide, a line of 40 starts at 30; if the text before `start` measures 10, the
  // span begins at 40.
  if (text.hAlign == ReportHAlign::Center) x += (band.width() - lineWidth) / 2;
  if (text.hAlign == ReportHAlign::Right) x = band.right() - lineWidth;
  x += metrics.horizontalAdvance(whole.left(start));
  return QRectF(x, band.top(), metrics.horizontalAdvance(whole.mid(start, length)), band.height());
}

// Items are painted in their stored order, so later ones cover earlier ones. The painter must
// already be active, because its device is dereferenced for the fonts.
void PaintReportPage(QPainter& painter, const PreparedPage& page, double dotsPerMm,
                     ReportPrintPictureCache& pictures) {
  // The item functions leave their pens, fonts and render hints set; this save and the restore at
  // the end keep them from the caller.
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  PageFonts fonts(dotsPerMm, *painter.device());
  for (const PreparedItem& item : page.items) {
    // A kind of item without a branch here still compiles but draws nothing, so a new alternative
    // in PreparedItem needs its own.
    std::visit(
        [&](const auto& primitive) {
          using Kind = std::decay_t<decltype(primitive)>;
          if constexpr (std::is_same_v<Kind, PreparedBox>) PaintBox(painter, primitive, dotsPerMm);
          if constexpr (std::is_same_v<Kind, PreparedPicture>)
            PaintPicture(painter, primitive, dotsPerMm, pictures);
          if constexpr (std::is_same_v<Kind, PreparedLine>)
            PaintLine(painter, primitive, dotsPerMm);
          if constexpr (std::is_same_v<Kind, PreparedText>)
            PaintText(painter, primitive, dotsPerMm, fonts);
        },
        item);
  }
  painter.restore();
}

// The cache ends with the call, so nothing is kept from one page to the next. A caller that paints
// repeatedly passes its own, as ReportPreviewPage does.
void PaintReportPage(QPainter& painter, const PreparedPage& page, double dotsPerMm) {
  ReportPrintPictureCache pictures;
  PaintReportPage(painter, page, dotsPerMm, pictures);
}
