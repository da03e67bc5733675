#pragma once
// PlanReportWriter: the module's plan report written to files from the command line, with
// the module's own report (DtmNmPledu.frxNmPledu), its datasets as the sign-on left them
// (the company's plans, the company's row) and its session variables, through the data
// module's own export filters. A file is written whole or not at all: the pages go to a
// temporary file beside it, renamed over the target only once complete.
// Thread rule: user-interface thread only; requires the module loaded.

#include <string>
#include <vector>

// Builds the plan report and writes it as one PDF file at `path`; returns that path.
// Raises Exception with the user-facing text when the module offers no report, the build
// fails or the file cannot be written; an existing file at `path` is then left as it was.
std::string WritePlanReportPdf(const std::string& path);

// Builds the plan report and writes one JPEG image per page into `folder` (created when
// missing): PlanEducacional.jpg for one page, else PlanEducacional_1.jpg, ...; returns the
// paths in page order. Raises Exception as WritePlanReportPdf.
std::vector<std::string> WritePlanReportJpeg(const std::string& folder);
