#pragma once
// Where the preview's quick export writes its PDF without asking: the folder last exported
// to, else the user's documents folder; the file named after the report, never over an
// existing file.
// Thread rule: any thread (reads the file system only).

#include <string>

#include "platform/report/ReportExport.h"

// `lastFolder` when it is not empty, else the user's documents folder.
YREPORT_EXPORT std::string ReportQuickExportFolder(const std::string& lastFolder);

// <folder>/<name>.pdf, or <name> (2).pdf, <name> (3).pdf… when taken. The name is the
// report's, "Informe" when it has none; characters that no file name may hold become "_".
YREPORT_EXPORT std::string ReportQuickExportPath(const std::string& folder,
                                                 const std::string& reportName);
