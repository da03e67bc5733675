#pragma once
// Prepared reports kept in a file (".yrp"), so that a built report can be opened again in
// the preview, printed or exported later without its data: every drawing primitive as JSON,
// under a format tag and version; picture bytes in base64.
// Thread rule: any thread.

#include <string>

#include "platform/report/PreparedReport.h"
#include "platform/report/ReportExport.h"

// Written beside `path` and renamed at the end: a failure leaves an earlier file whole.
// Throws Exception ("No se pudo escribir el archivo <path>") when it cannot be written.
YREPORT_EXPORT void SavePreparedReport(const PreparedReport& report, const std::string& path);

// Throws Exception when the file is missing ("No se encuentra el archivo <path>"), cannot be
// read ("No se pudo leer el archivo <path>"), or is damaged, foreign or of a later version
// ("El archivo <path> no es un informe preparado válido").
YREPORT_EXPORT PreparedReport LoadPreparedReport(const std::string& path);
