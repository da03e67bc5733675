#pragma once
// The export of a maintenance window's grid to an Excel workbook (.xlsx): one sheet with a
// bold title row and one row per record of the dataset, all records from the first.
//
// Cells follow their field: small integers, integers and floats are numbers, shown with
// the field's DisplayFormat where a spreadsheet format maps it (ExcelNumberFormat.h),
// else with the general format; date-times are spreadsheet dates shown as dd/mm/yyyy,
// with hh:mm:ss when the value has a time (a date before 1900, which a spreadsheet cannot
// hold, is written as its DisplayText); a null field is an empty cell; every other field
// (texts, booleans, calculated and look-up fields) is its DisplayText. Column widths fit
// the titles and texts, within bounds.
//
// The rows are read through TDataSet::DisplayRow: the cursor does not move, data sources
// are told nothing, the current record (also one being edited) and the state are the
// same afterwards, and calculated fields are computed once per row not yet shown (the
// rows a grid already shows are not computed again).
//
// The workbook is written beside the target under a temporary name and takes the
// target's name only when complete, so a failure or a cancellation leaves no file, and
// a file that was already there stays as it was until a new one replaces it.
// The file is the same in every process locale: while the export runs, the calling thread
// formats numbers as the C locale does (CNumericLocale.h), also in the dataset's
// calculated-fields handler and in `progress`; our own format settings are not touched.
// Thread rule: user-interface thread only (it reads the dataset).

#include <functional>
#include <string>
#include <vector>

#include "platform/db/TDataSet.h"
#include "platform/rtl/UnicodeString.h"
#include "suite/base/BaseExport.h"
#include "suite/base/SessionGlobals.h"

// One column of the grid as it is shown.
struct ExportColumn {
  UnicodeString title;
  TField* field;  // borrowed: a field of the exported dataset
};

enum class ExportResult { Written, Cancelled };

// Told the rows done out of the total: first (0, total), then every 100 rows and after
// the last one; returning false cancels the export.
using ExportProgress = std::function<bool(int done, int total)>;

// Writes `columns` of every record of `dataSet` to the workbook `path` (UTF-8). Returns
// Cancelled, with no file written, when `progress` asked to stop.
// Raises: the closed-dataset error when `dataSet` is closed; EDatabaseError "No se pudo
// escribir el archivo <path>" when the file cannot be created or written (the cause in
// its detail); EDatabaseError "La hoja de Excel admite como máximo 1.048.575 registros;
// reduzca la consulta" for a larger dataset; an error of the dataset's calculated-fields
// handler as it is. Nothing is left at `path` by any error.
// Requires: every column's field belongs to `dataSet`.
YBASE_EXPORT ExportResult ExportToXlsx(const std::string& path,
                                       const std::vector<ExportColumn>& columns, TDataSet& dataSet,
                                       const ExportProgress& progress = {});
