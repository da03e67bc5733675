#include "suite/base/ExcelExport.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <system_error>

#include "platform/rtl/DateUtils.h"
#include "suite/base/CNumericLocale.h"
#include "suite/base/ExcelExportTexts.h"
#include "suite/base/ExcelNumberFormat.h"
#include "suite/base/PendingFile.h"

namespace {

constexpr int kProgressEvery = 100;
constexpr int kMaxCellChars = 32767;  // what one spreadsheet cell holds
constexpr double kMinWidth = 8;
constexpr double kMaxWidth = 60;
constexpr double kWidthMargin = 2;
constexpr int kDateWidth = 10;
constexpr int kDateTimeWidth = 19;

[[noreturn]] void writeError(const std::string& path, std::string detail) {
  throw EDatabaseError(UnicodeString(excel_texts::kWriteError) + UnicodeString::fromUtf8(path),
                       std::move(detail));
}

void check(lxw_error error, const std::string& path) {
  if (error != LXW_NO_ERROR) writeError(path, lxw_strerror(error));
}

// Closing is the only way the library frees a workbook; on an abandoned export the file it
// writes is the pending one, which is removed afterwards.
struct WorkbookCloser {
  void operator()(lxw_workbook* workbook) const noexcept { workbook_close(workbook); }
};
using Workbook = std::unique_ptr<lxw_workbook, WorkbookCloser>;

bool isNumber(TFieldType type) {
  return type == TFieldType::ftSmallint || type == TFieldType::ftInteger ||
         type == TFieldType::ftFloat;
}

// One sheet being filled: its formats (owned by the workbook) and the column widths.
struct Sheet {
  lxw_worksheet* worksheet;
  // A reference, so the path must outlive the sheet.
  const std::string& path;
  lxw_format* date;
  lxw_format* dateTime;
  std::vector<lxw_format*> numbers;  // per column; null for the general format
  std::vector<int> widths;           // characters per column

  void text(lxw_row_t row, lxw_col_t col, const UnicodeString& value, lxw_format* format) {
    if (value.isEmpty()) return;
    UnicodeString cell = value;
    if (cell.length() > kMaxCellChars) {
      // Lengths are in UTF-16 units. When the last unit kept, index 32766, is the first half of a
      // surrogate pair, the cut moves one unit back, since half a pair is not a valid character.
      bool splitsPair = cell[kMaxCellChars - 1] >= 0xD800 && cell[kMaxCellChars - 1] <= 0xDBFF;
      cell = cell.substr(0, splitsPair ? kMaxCellChars - 1 : kMaxCellChars);
    }
    check(worksheet_write_string(worksheet, row, col, cell.toUtf8().c_str(), format), path);
    widths[col] = std::max(widths[col], cell.length());
  }

  void number(lxw_row_t row, lxw_col_t col, const TField& field) {
    double value = field.AsFloat();
    // A spreadsheet number cell cannot hold NaN or infinity, so such a value is written as its
    // display text.
    if (!std::isfinite(value)) return text(row, col, field.DisplayText(), nullptr);
    check(worksheet_write_number(worksheet, row, col, value, numbers[col]), path);
    widths[col] = std::max(widths[col], field.DisplayText().length());
  }

  void dateTimeCell(lxw_row_t row, lxw_col_t col, const TField& field) {
    TDateTime value = field.AsDateTime();
    lxw_datetime dt{};
    DecodeDate(value, dt.year, dt.month, dt.day);
    // The sheet's date system starts in 1900, so earlier dates are written as text.
    if (dt.year < 1900) return text(row, col, field.DisplayText(), nullptr);
    int second = 0, millisecond = 0;
    DecodeTime(value, dt.hour, dt.min, second, millisecond);
    // Milliseconds go into the fraction: 5 s and 250 ms give 5.25.
    dt.sec = second + millisecond / 1000.0;
    // A value at exactly midnight is shown as a date alone, 10 characters wide instead of 19.
    bool hasTime = dt.hour != 0 || dt.min != 0 || second != 0 || millisecond != 0;
    check(worksheet_write_datetime(worksheet, row, col, &dt, hasTime ? dateTime : date), path);
    widths[col] = std::max(widths[col], hasTime ? kDateTimeWidth : kDateWidth);
  }

  void cell(lxw_row_t row, lxw_col_t col, const TField& field) {
    if (field.IsNull()) return;
    if (isNumber(field.DataType())) return number(row, col, field);
    if (field.DataType() == TFieldType::ftDateTime) return dateTimeCell(row, col, field);
    text(row, col, field.DisplayText(), nullptr);
  }

  void setWidths() {
    for (size_t c = 0; c < widths.size(); ++c) {
      // A longest text of 3 gives 5, raised to 8; 20 gives 22; 70 gives 72, lowered to 60.
      double width = std::clamp(widths[c] + kWidthMargin, kMinWidth, kMaxWidth);
      auto col = static_cast<lxw_col_t>(c);
      check(worksheet_set_column(worksheet, col, col, width, nullptr), path);
    }
  }
};

lxw_format* numberFormat(lxw_workbook* workbook, const std::string& format) {
  lxw_format* f = workbook_add_format(workbook);
  format_set_num_format(f, format.c_str());
  return f;
}

}  // namespace

ExportResult ExportToXlsx(const std::string& path, const std::vector<ExportColumn>& columns,
                          TDataSet& dataSet, const ExportProgress& progress) {
  const int total = dataSet.RecordCount();
  if (total >= static_cast<int>(LXW_ROW_MAX)) throw EDatabaseError(excel_texts::kTooManyRows);
  auto tell = [&](int done) { return !progress || progress(done, total); };

  // The writer prints numbers, dates and widths with printf: in the C locale's form until
  // the workbook is closed, also when an export is abandoned.
  std::optional<CNumericLocale> cNumbers;
  std::unique_ptr<PendingFile> pending;
  try {
    cNumbers.emplace();
    pending = std::make_unique<PendingFile>(path);
  } catch (const std::system_error& e) {
    writeError(path, e.what());
  }
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;  // rows go to disk as they are written
  Workbook workbook(workbook_new_opt(pending->path().c_str(), &options));
  if (!workbook) writeError(path, "workbook_new_opt");
  lxw_worksheet* worksheet = workbook_add_worksheet(workbook.get(), excel_texts::kSheetName);
  if (!worksheet) writeError(path, "workbook_add_worksheet");

  Sheet sheet{.worksheet = worksheet,
              .path = path,
              .date = numberFormat(workbook.get(), "dd/mm/yyyy"),
              .dateTime = numberFormat(workbook.get(), "dd/mm/yyyy hh:mm:ss")};
  lxw_format* bold = workbook_add_format(workbook.get());
  format_set_bold(bold);
  for (size_t c = 0; c < columns.size(); ++c) {
    std::string format = isNumber(columns[c].field->DataType())
                             ? ExcelNumberFormat(columns[c].field->DisplayFormat())
                             : std::string();
    sheet.numbers.push_back(format.empty() ? nullptr : numberFormat(workbook.get(), format));
    sheet.widths.push_back(0);
    sheet.text(0, static_cast<lxw_col_t>(c), columns[c].title, bold);
  }
  worksheet_freeze_panes(worksheet, 1, 0);

  if (!tell(0)) return ExportResult::Cancelled;
  for (int recNo = 1; recNo <= total; ++recNo) {
    TDataSet::DisplayRow shown(dataSet, recNo);
    for (size_t c = 0; c < columns.size(); ++c)
      sheet.cell(static_cast<lxw_row_t>(recNo), static_cast<lxw_col_t>(c), *columns[c].field);
    if ((recNo % kProgressEvery == 0 || recNo == total) && !tell(recNo))
      return ExportResult::Cancelled;
  }
  sheet.setWidths();

  check(workbook_close(workbook.release()), path);
  try {
    pending->commit();
  } catch (const std::system_error& e) {
    writeError(path, e.what());
  }
  return ExportResult::Written;
}
