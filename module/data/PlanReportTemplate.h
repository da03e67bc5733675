#pragma once
// The plan report's template as JSON text, built into the module from frxNmPledu.json so
// that the module file carries it. The text is static and lives as long as the module.
// Thread rule: any thread.

const char* PlanReportTemplateJson() noexcept;
