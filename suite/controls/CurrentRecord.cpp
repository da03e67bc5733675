/*
 * Turns a dataset's current record into the company, key and connection that identify it on the
 * server, and fetches rows filed under it. CurrentRecordOf checks the dataset's state before it
 * reads a field, then builds the key from the names SplitFieldNames returns. RecordRows sends that
 * identity as parameters, and RequiredColumn finds the columns of a reply.
 */
#include "suite/controls/CurrentRecord.h"

#include <algorithm>

#include "platform/remote/RemoteDataSet.h"
#include "platform/rtl/AnsiString.h"
#include "platform/rtl/StringUtils.h"
#include "platform/vcl/Application.h"
#include "suite/controls/RecordToolTexts.h"

namespace texts = recordtooltexts;

namespace {

constexpr std::u16string_view kCompanyField = u"COD_EMPR";

Variant Ansi(const UnicodeString& text) { return Variant(AnsiString::fromUnicode(text)); }

}  // namespace

std::vector<UnicodeString> SplitFieldNames(const UnicodeString& names) {
  std::vector<UnicodeString> fields;
  const std::u16string_view text = names.view();
  size_t start = 0;
  while (start <= text.size()) {
    // With no further ";", find returns npos and min turns it into the text's length. For "A;
    // B;;C" the cuts are 0-1, 2-4, 5-5 (dropped) and 6-7; start then becomes 8, past the length of
    // 7, and the loop ends.
    const size_t end = std::min(text.find(u';', start), text.size());
    const UnicodeString name = Trim(UnicodeString(text.substr(start, end - start)));
    if (!name.isEmpty()) fields.push_back(name);
    start = end + 1;
  }
  return fields;
}

CurrentRecord CurrentRecordOf(const UnicodeString& control, TDataSet* dataSet,
                              const UnicodeString& keyFields) {
  if (!dataSet) throw Exception(texts::NoDataSet(control));
  if (!dataSet->Active() || dataSet->IsEmpty()) throw Exception(texts::NoCurrentRecord());
  if (dataSet->State() == TDataSetState::dsInsert) throw Exception(texts::RecordNotPosted());
  CurrentRecord record;
  int keys = 0;
  for (const UnicodeString& name : SplitFieldNames(keyFields)) {
    // The company travels apart from the key, so it is skipped here in upper or lower case and
    // does not count as a key field.
    if (SameText(name, UnicodeString(kCompanyField))) continue;
    const UnicodeString value = dataSet->FieldByName(name)->AsString();
    // Trim serves only this test; the value enters the key with its blanks.
    if (Trim(value).isEmpty()) throw Exception(texts::NoKeyValue(name));
    // The separator goes before every value but the first: "11000000" and "C-1" give
    // "11000000;C-1".
    if (keys++ > 0) record.key += u';';
    record.key += value;
  }
  if (keys == 0) throw Exception(texts::NoKeyFields(control));
  const TField* company = dataSet->FindField(UnicodeString(kCompanyField));
  record.company =
      company && !company->IsNull() ? company->AsInteger() : static_cast<long>(App().Tag());
  // Another kind of dataset gives a null cast, and so the same error as a remote one without a
  // connection.
  const auto* remote = dynamic_cast<const TRemoteDataSet*>(dataSet);
  record.connection = remote ? remote->RemoteServer() : nullptr;
  if (!record.connection) throw Exception(texts::NoConnection(dataSet->Name()));
  return record;
}

DataPacket RecordRows(const CurrentRecord& record, const char* provider, const char* scopeParameter,
                      const UnicodeString& scope) {
  // The connection is dereferenced unchecked, so pass a record from CurrentRecordOf, which refuses
  // a null one.
  TRemoteConnection& c = *record.connection;
  return c.server().getRecords(
      c.token(), provider, {},
      {ParamValue{"CODEMPR", TFieldType::ftSmallint, Variant(static_cast<int32_t>(record.company))},
       ParamValue{scopeParameter, TFieldType::ftString, Ansi(scope)},
       ParamValue{"LLAVE", TFieldType::ftString, Ansi(record.key)}});
}

size_t RequiredColumn(const DataPacket& packet, std::string_view name) {
  const int index = packet.fieldIndex(name);
  // The test comes before the cast, which would turn a negative index into a huge one.
  if (index < 0) throw Exception(texts::MissingColumn(UnicodeString::fromUtf8(name)));
  return static_cast<size_t>(index);
}
