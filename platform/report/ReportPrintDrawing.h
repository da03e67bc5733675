#pragma once
// Private to the report engine: what the painter shares with the preview. Colours and
// fonts at a device's scale, and where a prepared text's stored lines lie, so that the
// preview marks a found text exactly where the painter drew it.
// Thread rule: the thread that owns the paint device.

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>
#include <cstddef>

#include "platform/report/PreparedReport.h"

class QPaintDevice;
class QPainter;
class ReportPrintPictureCache;

// clDefault paints black; clNoFill has no colour (an invalid QColor).
QColor ReportPrintColor(TColor color);
QString ReportPrintString(const UnicodeString& text);

// `font` sized so that its points keep their physical size at `dotsPerMm` on `device`,
// whatever the device's own logical resolution.
QFont ReportPrintFont(const ReportFont& font, double dotsPerMm, const QPaintDevice& device);

// The band, in device pixels, in which line `line` of `text` is painted: its frame's
// width, one line high, the block of lines placed by the vertical alignment.
// Requires: line < text.lines.size().
QRectF ReportPrintLineRect(const PreparedText& text, size_t line, double dotsPerMm);

// Where characters [start, start + length) of line `line` lie once painted, in device pixels.
QRectF ReportPrintTextSpan(const PreparedText& text, size_t line, int start, int length,
                           double dotsPerMm, const QPaintDevice& device);

// PaintReportPage with a picture cache that lives across the pages of one output.
void PaintReportPage(QPainter& painter, const PreparedPage& page, double dotsPerMm,
                     ReportPrintPictureCache& pictures);
