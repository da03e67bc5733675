#pragma once
// Private to the report engine: the XMP document information of an exported PDF (title,
// author, subject), which Qt's PDF writer takes whole.
// Thread rule: a plain function; any thread.

#include <QByteArray>

#include "platform/report/ReportOutput.h"

QByteArray ReportPdfMetadata(const PdfExportSettings& settings);
