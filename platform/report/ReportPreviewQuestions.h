#pragma once
// Private to the report engine: the preview's file questions, answered by the responder
// set with SetReportPreviewResponder or else by the file dialogs.
// Thread rule: user-interface thread.

#include <string>

#include "platform/report/ReportPreview.h"

class QWidget;

// The path chosen, or empty when the user cancels. `parent` is borrowed for the call.
std::string AskReportPreviewPath(QWidget* parent, ReportPreviewQuestion question,
                                 const std::string& suggestion);
