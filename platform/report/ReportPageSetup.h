#pragma once
// The page set-up of the process's reports: the paper, orientation and margins that the
// last confirmed page set-up chose. Every template report built after it is laid out on
// that page, and so previewed, exported to PDF and JPEG and printed on it; before any
// choice each report keeps the page of its design.
// Asking: where the system has a printer, Qt's page set-up dialog on it; without one
// (Qt's own dialog works only on a system printer) our dialog (ReportPageSetupDialog.h).
// Thread rule: user-interface thread only.

#include <optional>

#include "platform/report/ReportExport.h"
#include "platform/report/ReportTemplate.h"

class QPrinter;
class QWidget;

// The page chosen; empty before the first confirmed choice.
YREPORT_EXPORT std::optional<ReportPage> ChosenReportPage();
// Replaces the choice (empty: none, the designs' pages again).
YREPORT_EXPORT void SetChosenReportPage(std::optional<ReportPage> page);

// Asks for the page, starting from `start`, and on confirmation keeps the choice, sets
// `printer` up for it and returns it; empty when the user cancels. `printer` and `parent`
// are borrowed for the call.
YREPORT_EXPORT std::optional<ReportPage> AskReportPageSetup(QPrinter& printer,
                                                            const ReportPage& start,
                                                            QWidget* parent);
