#pragma once
// The maintenance window's "export to Excel" button: asks for a file name with a save
// dialog ("Libro de Excel (*.xlsx)"; ".xlsx" is added when the name has no such ending),
// exports the grid's columns with ExportToXlsx (ExcelExport.h), with a progress dialog
// "Exportando a Excel…" and a Cancel button when the dataset has more than 300 records,
// and shows any error through Application->HandleException. A cancelled dialog or
// export is no error: nothing is written and nothing is shown. The dialog starts in the
// folder of the last workbook written, remembered between runs (UserSettings.h), and the
// first time in the user's Documents folder.
//
// The dialogs are Qt widgets made on demand, on the Application's QApplication; they are
// kept out of this header. Tests and headless runs answer the save dialog through a
// responder instead. Thread rule: user-interface thread only.

#include <functional>
#include <string>
#include <vector>

#include "platform/db/TDataSet.h"
#include "platform/rtl/UnicodeString.h"
#include "suite/base/BaseExport.h"
#include "suite/base/ExcelExport.h"
#include "suite/base/SessionGlobals.h"

// Answers the save dialog in its place, given the dialog's title and the folder it starts
// in (UTF-8): the chosen path (UTF-8), or the empty text for a cancelled dialog.
using SaveFileResponder =
    std::function<std::string(const UnicodeString& title, const std::string& folder)>;

// For the whole process; an empty function brings the dialog back.
YBASE_EXPORT void SetSaveFileResponder(SaveFileResponder responder);

// Requires: every column's field belongs to `dataSet`.
YBASE_EXPORT void ExcelExportCommand(const std::vector<ExportColumn>& columns, TDataSet& dataSet);
