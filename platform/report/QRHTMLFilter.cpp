#include "platform/report/QRHTMLFilter.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

// A CSS number: a point before the decimals in every locale.
std::string number(double value, std::chars_format format, int precision) {
  char text[320];  // the largest double in fixed notation
  return std::string(text, std::to_chars(text, text + sizeof text, value, format, precision).ptr);
}

std::string mm(double value) { return number(value, std::chars_format::fixed, 2) + "mm"; }

// TColor holds red in its lowest byte and blue in its third, the reverse of CSS order: 0x0000FF
// comes out as #ff0000.
std::string cssColor(TColor color) {
  char text[16];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", static_cast<unsigned>(color & 0xFF),
                static_cast<unsigned>((color >> 8) & 0xFF),
                static_cast<unsigned>((color >> 16) & 0xFF));
  return text;
}

std::string placed(const ReportRect& r) {
  return "position:absolute;left:" + mm(r.left) + ";top:" + mm(r.top) + ";width:" + mm(r.width) +
         ";height:" + mm(r.height) + ";";
}

std::string fontStyle(const ReportFont& font) {
  const std::string size = number(font.points, std::chars_format::general, 6) + "pt";
  std::string style = "font-family:'" + font.family + "';font-size:" + size +
                      ";color:" + cssColor(font.color) + ";";
  if (font.bold) style += "font-weight:bold;";
  if (font.italic) style += "font-style:italic;";
  if (font.underline) style += "text-decoration:underline;";
  return style;
}

const char* alignOf(ReportHAlign align) {
  switch (align) {
    case ReportHAlign::Center:
      return "center";
    case ReportHAlign::Right:
      return "right";
    case ReportHAlign::Left:
      break;
  }
  return "left";
}

// A line is drawn as one border of an otherwise empty div. Its end points may come in either
// order, so the smaller coordinates give the corner. From (60, 20) to (10, 20) gives left 10, top
// 20, width 50, height 0, and a top border.
std::string lineDiv(const PreparedLine& line) {
  ReportRect r;
  r.left = std::min(line.x1, line.x2);
  r.top = std::min(line.y1, line.y2);
  r.width = std::abs(line.x2 - line.x1);
  r.height = std::abs(line.y2 - line.y1);
  const std::string border = mm(line.width) + " solid " + cssColor(line.color);
  // The longer direction decides: a vertical line has height but no width, so its left border is
  // the visible one.
  const std::string side = r.height > r.width ? "border-left:" : "border-top:";
  return "<div style=\"" + placed(r) + side + border + ";\"></div>\n";
}

std::string boxDiv(const PreparedBox& box) {
  std::string style = placed(box.rect);
  if (box.fill != clNoFill) style += "background:" + cssColor(box.fill) + ";";
  const std::string border = mm(box.frame.width) + " solid " + cssColor(box.frame.color) + ";";
  if (box.frame.left) style += "border-left:" + border;
  if (box.frame.top) style += "border-top:" + border;
  if (box.frame.right) style += "border-right:" + border;
  if (box.frame.bottom) style += "border-bottom:" + border;
  // With border-box the borders are drawn inside the given width and height, so the frame does not
  // enlarge the box.
  return "<div style=\"" + style + "box-sizing:border-box;\"></div>\n";
}

// The picture as a PNG inside the page; nothing when its bytes are no image.
std::string pictureImg(const PreparedPicture& picture) {
  QImage image;
  if (picture.bytes.empty() ||
      !image.loadFromData(picture.bytes.data(), static_cast<int>(picture.bytes.size()))) {
    return {};
  }
  // Whatever format was loaded is saved again as PNG, so the image/png type in the src holds for
  // all pictures.
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  // contain scales the picture in proportion within its frame; fill stretches it to the frame.
  const std::string fit = picture.center ? "object-fit:contain;" : "object-fit:fill;";
  return "<img style=\"" + placed(picture.rect) + fit + "\" src=\"data:image/png;base64," +
         png.toBase64().toStdString() + "\">\n";
}

}  // namespace

TQRHTMLFilter::TQRHTMLFilter(TComponent* owner) : TQRExportFilter(owner) {}

UnicodeString TQRHTMLFilter::escaped(const UnicodeString& text) const {
  const std::u16string_view chars = text.view();
  // Units below the limit are copied as they are. With 0xFFFF that includes both halves of a
  // surrogate pair, which stay side by side for encode; with 0x100 they become a character
  // reference.
  const char16_t limit = Encoding == TQRExportEncoding::ANSI ? 0x100 : 0xFFFF;
  UnicodeString out;
  for (size_t i = 0; i < chars.size(); ++i) {
    const char16_t c = chars[i];
    // continue moves on to the next character of the for loop, so a replaced character is not
    // copied again by the test below.
    switch (c) {
      case u'&':
        out += u"&amp;";
        continue;
      case u'<':
        out += u"&lt;";
        continue;
      case u'>':
        out += u"&gt;";
        continue;
      case u'"':
        out += u"&quot;";
        continue;
      default:
        break;
    }
    if (c < limit) {
      out += c;
      continue;
    }
    char32_t code = c;
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < chars.size()) {
      // Joins the two halves of a surrogate pair into one code point, and the extra step of i
      // skips the second half. 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600, written
      // as &#128512;.
      code = 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (chars[i + 1] - 0xDC00);
      ++i;
    }
    out += UnicodeString::fromUtf8("&#" + std::to_string(static_cast<uint32_t>(code)) + ";");
  }
  return out;
}

UnicodeString TQRHTMLFilter::toHtml(const PreparedReport& report) const {
  const std::string charset = Encoding == TQRExportEncoding::ANSI ? "ISO-8859-1" : "UTF-8";
  UnicodeString html = UnicodeString::fromUtf8("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"" +
                                               charset + "\">\n<title>");
  html += escaped(UnicodeString::fromUtf8(report.name));
  html += UnicodeString::fromUtf8("</title>\n</head>\n<body>\n");
  // position:relative makes the page the origin for the absolute positions of its items. All pages
  // share this style, as the size belongs to the report.
  const std::string pageStyle = "position:relative;width:" + mm(report.page.width) +
                                ";height:" + mm(report.page.height) +
                                ";overflow:hidden;page-break-after:always;";
  for (const PreparedPage& page : report.pages) {
    html += UnicodeString::fromUtf8("<div class=\"page\" style=\"" + pageStyle + "\">\n");
    // Items are written in page order, so where two overlap the later one is painted on top.
    for (const PreparedItem& item : page.items) {
      if (const auto* line = std::get_if<PreparedLine>(&item)) {
        html += UnicodeString::fromUtf8(lineDiv(*line));
      } else if (const auto* box = std::get_if<PreparedBox>(&item)) {
        html += UnicodeString::fromUtf8(boxDiv(*box));
      } else if (const auto* picture = std::get_if<PreparedPicture>(&item)) {
        html += UnicodeString::fromUtf8(pictureImg(*picture));
      } else if (const auto* text = std::get_if<PreparedText>(&item)) {
        // The text is already broken into lines, so white-space:pre keeps the browser from
        // wrapping it again and from collapsing runs of blanks; the breaks come from the br
        // elements alone.
        html +=
            UnicodeString::fromUtf8("<div style=\"" + placed(text->rect) + fontStyle(text->font) +
                                    "text-align:" + alignOf(text->hAlign) + ";white-space:pre;\">");
        for (size_t i = 0; i < text->lines.size(); ++i) {
          if (i > 0) html += u"<br>";
          html += escaped(text->lines[i]);
        }
        html += u"</div>\n";
      }
    }
    html += u"</div>\n";
  }
  html += u"</body>\n</html>\n";
  return html;
}

void TQRHTMLFilter::Export(const PreparedReport& report, const std::string& path) const {
  writeFile(path, encode(toHtml(report)));
}
