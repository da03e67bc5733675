#pragma once
// ReportBuildContext: what a report's expressions read while one build runs: the current
// records of the datasets the caller handed in, the template's variables, how often each
// band has printed, the page being filled and the time of the run (fixed at the start).
// Names of datasets, variables and bands are matched ignoring the case of the letters.
// Ownership: borrows the template and the inputs for the lifetime of the context.
// Thread rule: user-interface thread (reads datasets).

#include <map>
#include <string>

#include "platform/report/ReportBuilder.h"
#include "platform/report/ReportExpression.h"
#include "platform/report/ReportTemplate.h"

class TField;

class ReportBuildContext final : public ReportExpressionContext {
 public:
  ReportBuildContext(const ReportTemplate& layout, const ReportInputs& inputs);

  // The dataset handed in under `name`; throws Exception naming it when there is none.
  TDataSet& dataSet(const std::string& name) const;
  // The field of the dataset's current record; throws Exception for an unknown dataset or
  // field.
  TField& field(const std::string& dataSet, const std::string& field) const;

  void bandPrinted(const std::string& band);
  void setPageNumber(int page) noexcept { page_ = page; }

  Variant fieldValue(const UnicodeString& dataSet, const UnicodeString& field) override;
  std::optional<Variant> variableValue(const UnicodeString& name) override;
  int bandCount(const UnicodeString& band) override;
  int pageNumber() override { return page_; }
  int totalPages() override { return 0; }
  double runDateTime() override { return runDateTime_; }

 private:
  const ReportTemplate& layout_;
  const ReportInputs& inputs_;
  std::map<std::string, int> printed_;  // by band name in lower case
  int page_ = 0;
  double runDateTime_ = 0;
};
