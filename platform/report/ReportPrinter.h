#pragma once
// The printer that the report forms share: the printer set-up dialog (PrinterSetupDialog.h)
// sets it up, and a print of a form-based report goes to it, with the choice made there.
// Created on first use for Letter paper, portrait; without a system printer it is Qt's
// PDF printer. Requires: a QGuiApplication.
// Ownership: the library's; it lives until the application object is destroyed, and the
// reference stays valid until then.
// Thread rule: user-interface thread only.

#include "platform/report/ReportExport.h"

class QPrinter;

YREPORT_EXPORT QPrinter& SharedReportPrinter();
