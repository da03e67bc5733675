/*
 * Runs parameterised look-ups by closing the dataset, filling its parameters and reopening it, so
 * that the row test sees the result for the new values and not an earlier one.
 */
#include "module/data/LookupRun.h"

#include "platform/vcl/Application.h"

namespace {

bool openAndTest(SClientDataSet& dataSet) {
  dataSet.Open();
  return !dataSet.IsEmpty();
}

}  // namespace

bool LookupRun(SClientDataSet& dataSet, std::initializer_list<NamedValue> values) {
  dataSet.Close();
  for (const auto& [name, value] : values)
    dataSet.ParamByName(UnicodeString(name))->setValue(value);
  return openAndTest(dataSet);
}

bool LookupRunByPosition(SClientDataSet& dataSet, std::initializer_list<Variant> values) {
  dataSet.Close();
  int position = 0;
  // Values fill the list from index 0, so callers must keep the dataset's own parameter order.
  for (const Variant& value : values) dataSet.Params()[position++]->setValue(value);
  return openAndTest(dataSet);
}

Variant CurrentCompanyValue() { return Variant(static_cast<int32_t>(Application->Tag())); }
