/*
 * Answers the lookups of a running build. Field reads go through the caller's datasets, variables
 * through the template and then the caller's callback, and band counts through a tally that
 * bandPrinted raises. Field values are not cached, so a read follows whatever record its dataset
 * stands on at that moment.
 */
#include "platform/report/ReportBuildContext.h"

#include <algorithm>

#include "platform/db/TDataSet.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/Exceptions.h"

namespace {

// Folds only A to Z: the bytes of accented UTF-8 letters pass unchanged, so those must match
// exactly.
std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : char(c);
  });
  return s;
}

bool sameName(const std::string& a, const std::string& b) { return lower(a) == lower(b); }

}  // namespace

ReportBuildContext::ReportBuildContext(const ReportTemplate& layout, const ReportInputs& inputs)
    : layout_(layout),
      inputs_(inputs),
      runDateTime_(inputs.runDateTime != 0 ? inputs.runDateTime : Now()) {}

TDataSet& ReportBuildContext::dataSet(const std::string& name) const {
  for (const auto& [known, ds] : inputs_.dataSets) {
    // A null entry counts as not handed in; the search goes on past it.
    if (ds != nullptr && sameName(known, name)) return *ds;
  }
  throw Exception(UnicodeString::fromUtf8("El informe no conoce el conjunto de datos " + name));
}

TField& ReportBuildContext::field(const std::string& dataSetName, const std::string& name) const {
  return *dataSet(dataSetName).FieldByName(std::string_view(name));
}

void ReportBuildContext::bandPrinted(const std::string& band) { ++printed_[lower(band)]; }

Variant ReportBuildContext::fieldValue(const UnicodeString& dataSetName,
                                       const UnicodeString& name) {
  return field(dataSetName.toUtf8(), name.toUtf8()).Value();
}

std::optional<Variant> ReportBuildContext::variableValue(const UnicodeString& name) {
  const std::string wanted = name.toUtf8();
  for (const auto& variable : layout_.variables) {
    if (!sameName(variable.name, wanted)) continue;
    // A stored value comes back as text, even "5". Without one the callback is asked, under the
    // template's spelling, and if it sets nothing the result is an Empty value; nullopt is kept
    // for undeclared names.
    if (!variable.value.empty()) return Variant(UnicodeString::fromUtf8(variable.value));
    Variant value;
    if (inputs_.getValue) inputs_.getValue(UnicodeString::fromUtf8(variable.name), value);
    return value;
  }
  return std::nullopt;
}

int ReportBuildContext::bandCount(const UnicodeString& band) {
  const std::string wanted = band.toUtf8();
  const bool known = std::any_of(layout_.bands.begin(), layout_.bands.end(),
                                 [&](const ReportBand& b) { return sameName(b.name, wanted); });
  // A misspelt band throws, while a known band that has not printed yet gives 0.
  if (!known) throw Exception(UnicodeString::fromUtf8("El informe no conoce la banda " + wanted));
  auto it = printed_.find(lower(wanted));
  return it == printed_.end() ? 0 : it->second;
}
