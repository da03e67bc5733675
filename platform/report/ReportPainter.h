#pragma once
// The one routine that draws a prepared page, for the preview, the printer, PDF and JPEG.
// Thread rule: the thread that owns the painter's device (user-interface thread for widgets).

#include "platform/report/PreparedReport.h"
#include "platform/report/ReportExport.h"

class QPainter;

// Paints `page` with `painter`, whose device maps the paper's top-left corner to (0, 0) at
// `dotsPerMm` device pixels per millimetre.
YREPORT_EXPORT void PaintReportPage(QPainter& painter, const PreparedPage& page, double dotsPerMm);
