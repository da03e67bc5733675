#pragma once
// BuildReport: fills a template with data, without widgets. For each record of the master
// dataset it evaluates the band's texts, measures them at one reference resolution, computes
// the objects' heights (shift from the design positions, then stretch) and the band's, and
// places the band on the page or breaks the page first. The page header and footer's space
// is kept first; a band taller than an empty page is clipped to it, never looped on.
// Requires: a QGuiApplication (texts are measured with its fonts).
// Thread rule: user-interface thread (reads datasets).

#include <functional>
#include <map>
#include <string>

#include "platform/report/PreparedReport.h"
#include "platform/report/ReportExport.h"
#include "platform/report/ReportTemplate.h"
#include "platform/rtl/Variant.h"

class TDataSet;

struct ReportInputs {
  // The datasets the template's expressions and data bands name, by report name. Borrowed
  // for the call. A data band walks its dataset from the first record to the last and
  // leaves it at its last record; other datasets are read at their current record.
  std::map<std::string, TDataSet*> dataSets;
  // Asked for a variable the template declares without a stored value; may set `value`.
  std::function<void(const UnicodeString& name, Variant& value)> getValue;
  // The TDateTime of the run (DATE, TIME); 0: now.
  double runDateTime = 0;
};

// Throws Exception with a clear message for an unknown dataset, field or band, or an
// expression that cannot be evaluated.
YREPORT_EXPORT PreparedReport BuildReport(const ReportTemplate& layout, const ReportInputs& inputs);
