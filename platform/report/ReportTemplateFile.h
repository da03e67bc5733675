#pragma once
// Report templates kept as JSON files beside the report's code: reading and writing them.
// Thread rule: any thread.

#include <string>

#include "platform/report/ReportExport.h"
#include "platform/report/ReportTemplate.h"

// Throws Exception naming the file and what is wrong when it cannot be read or parsed.
YREPORT_EXPORT ReportTemplate LoadReportTemplate(const std::string& path);
YREPORT_EXPORT ReportTemplate ParseReportTemplate(const std::string& json);
YREPORT_EXPORT std::string ReportTemplateToJson(const ReportTemplate& layout);
