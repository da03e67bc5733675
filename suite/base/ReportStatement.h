#pragma once
// The statement the reports command opens the form's dataset with: the company's
// statement as BuildFormStatement writes it (FormStatement.h), with the company written
// as the placeholder :P_COD_EMPR where the company condition stands, and followed there by
// "AND <dateField> BETWEEN :P_FEC_INIC AND :P_FEC_FINA". The three parameters come with
// their values: the company code, and the first and the last instant of the range's days
// as the text the server compares the date column with ("2024-03-01 00:00:00.000" and
// "2024-03-31 23:59:59.999"). That text orders like the dates on both storage back-ends:
// SQLite keeps date-times as this very text, PostgreSQL reads it as a timestamp.
// Thread rule: user-interface thread only.

#include "platform/rtl/Variant.h"
#include "suite/base/BaseExport.h"
#include "suite/base/FormStatement.h"

struct ReportRange {
  TDateTime start;  // the first day; its time of day is ignored
  TDateTime end;    // the last day, included; its time of day is ignored
};

// The first and the last instant of `day`, as the server compares date-times.
YBASE_EXPORT UnicodeString RangeStartText(TDateTime day);
YBASE_EXPORT UnicodeString RangeEndText(TDateTime day);

// As BuildFormStatement, with the range added (see above); raises what it raises.
YBASE_EXPORT FormStatement BuildReportStatement(const UnicodeString& base,
                                                const UnicodeString& keyField,
                                                const UnicodeString& dateField, int32_t company,
                                                const ReportRange& range,
                                                const UnicodeString* andItem,
                                                const TStringList* items, const TDataSet& dataSet);
