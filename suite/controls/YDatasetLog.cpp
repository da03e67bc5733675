#include "suite/controls/YDatasetLog.h"

#include <QDateTime>
#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/rtl/DateUtils.h"
#include "platform/rtl/StringUtils.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/WidgetBinding.h"
#include "suite/controls/CurrentRecord.h"
#include "suite/controls/RecordToolTexts.h"
#include "suite/controls/SClientDataSet.h"
#include "suite/controls/YDatasetLogDialog.h"

namespace texts = recordtooltexts;

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kProvider = "DtsPHistorial";

// The recorded values: an object of field name to value, or none (null).
Json Values(const Variant& text) {
  // A missing side, such as the values before an insertion, becomes an empty object, so
  // FieldChanges needs no special case.
  if (text.isEmptyOrNull()) return Json::object();
  // The false argument makes bad JSON yield a discarded value instead of a parser exception; that
  // value is not an object, so the next line raises the user's message for it too.
  Json values = Json::parse(text.toString().toUtf8(), nullptr, false);
  if (!values.is_object()) throw Exception(texts::HistoryUnreadable());
  return values;
}

UnicodeString ValueText(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null:
      return texts::EmptyValue();
    case Json::value_t::string:
      return UnicodeString::fromUtf8(value.get<std::string>());
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
      return IntToStr(value.get<int64_t>());
    case Json::value_t::number_float:
      return FloatToStr(value.get<double>());
    default:
      return UnicodeString::fromUtf8(value.dump());
  }
}

Variant RecordedValue(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null:
      return Variant::Null();
    case Json::value_t::string:
      return Variant(UnicodeString::fromUtf8(value.get<std::string>()));
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
      return Variant(value.get<double>());
    default:
      return Variant(UnicodeString::fromUtf8(value.dump()));
  }
}

std::vector<YFieldChange> FieldChanges(const Json& before, const Json& after) {
  std::vector<YFieldChange> fields;
  for (const auto& [name, value] : after.items()) {
    const auto old = before.find(name);
    const bool hadOne = old != before.end();
    fields.push_back(YFieldChange{UnicodeString::fromUtf8(name),
                                  hadOne ? ValueText(*old) : UnicodeString(), ValueText(value),
                                  hadOne ? RecordedValue(*old) : Variant(), RecordedValue(value)});
  }
  for (const auto& [name, value] : before.items())
    if (!after.contains(name))
      fields.push_back(YFieldChange{
          UnicodeString::fromUtf8(name), ValueText(value), {}, RecordedValue(value), Variant()});
  return fields;
}

// The server records a moment as its text, "2024-03-15 08:30:00.000".
Variant RecordedMoment(const Variant& value) {
  if (value.type() != VarType::String && value.type() != VarType::AnsiText) return value;
  const QString text = toQString(value.toString());
  QDateTime moment = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
  if (!moment.isValid())
    moment = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  if (!moment.isValid()) return value;
  const QDate day = moment.date();
  const QTime time = moment.time();
  return Variant::fromDateTime(EncodeDate(day.year(), day.month(), day.day()) +
                               EncodeTime(time.hour(), time.minute(), time.second(), time.msec()));
}

// `value` as `field` shows it; `recorded` (its text as recorded) when it cannot be.
UnicodeString Shown(const TField& field, const Variant& value, const UnicodeString& recorded) {
  if (value.isEmpty()) return recorded;  // no value on that side of the change
  if (value.isNull()) return texts::EmptyValue();
  try {
    const Variant typed =
        field.DataType() == TFieldType::ftDateTime ? RecordedMoment(value) : value;
    return field.DisplayTextOf(typed);
  } catch (const std::exception&) {
    return recorded;
  }
}

}  // namespace

TYDatasetLog::TYDatasetLog(TComponent* owner) : TComponent(owner) {}

TYDatasetLog::~TYDatasetLog() = default;

void TYDatasetLog::Notification(TComponent* component, bool removing) {
  TComponent::Notification(component, removing);
  dataSet_.notified(component, removing);
}

UnicodeString TYDatasetLog::table() const {
  if (!Trim(tabla_).isEmpty()) return Trim(tabla_);
  // A dataset of another kind has no SMainTable, and a null one fails the cast as well; both give
  // an empty name, which history() reports as an error.
  const auto* suite = dynamic_cast<const SClientDataSet*>(dataSet_.get());
  return suite ? Trim(suite->SMainTable) : UnicodeString();
}

std::vector<YHistoryEntry> TYDatasetLog::history() const {
  const CurrentRecord record = CurrentRecordOf(Name(), dataSet_.get(), campo_);
  const UnicodeString tableName = table();
  if (tableName.isEmpty()) throw Exception(texts::NoTable(Name()));
  const DataPacket packet = RecordRows(record, kProvider, "TABLA", tableName);
  // The columns are looked up before the loop, so the rows are read by index and a missing column
  // is noticed even when there are no rows.
  const size_t time = RequiredColumn(packet, "CHANGE_TIME");
  const size_t user = RequiredColumn(packet, "USER_CODE");
  const size_t kind = RequiredColumn(packet, "CHANGE_KIND");
  const size_t before = RequiredColumn(packet, "BEFORE_VALUES");
  const size_t after = RequiredColumn(packet, "AFTER_VALUES");
  std::vector<YHistoryEntry> entries;
  entries.reserve(packet.rowCount());
  // Entries keep the order of the packet's rows; nothing is sorted here.
  for (size_t r = 0; r < packet.rowCount(); ++r) {
    const UnicodeString code = packet.value(r, kind).toString();
    // One unreadable row raises out of the loop, so the caller gets the whole history or none of
    // it.
    entries.push_back(YHistoryEntry{
        packet.value(r, time).toDateTime(), packet.value(r, user).toString(),
        code.isEmpty() ? u'?' : code.view().front(),
        FieldChanges(Values(packet.value(r, before)), Values(packet.value(r, after)))});
  }
  return entries;
}

std::vector<YFieldChange> TYDatasetLog::shownFields(const YHistoryEntry& entry) const {
  const std::vector<UnicodeString> stamps = SplitFieldNames(stampFields_);
  const TDataSet* dataSet = dataSet_.get();
  std::vector<YFieldChange> shown;
  for (const YFieldChange& f : entry.fields) {
    if (std::any_of(stamps.begin(), stamps.end(),
                    [&f](const UnicodeString& stamp) { return SameText(stamp, f.field); }))
      continue;
    const TField* field = dataSet ? dataSet->FindField(f.field) : nullptr;
    if (!field) {
      shown.push_back(f);
      continue;
    }
    shown.push_back(YFieldChange{field->DisplayLabel(), Shown(*field, f.beforeValue, f.before),
                                 Shown(*field, f.afterValue, f.after), f.beforeValue,
                                 f.afterValue});
  }
  return shown;
}

UnicodeString TYDatasetLog::fieldLines(const YHistoryEntry& entry) const {
  UnicodeString lines;
  for (const YFieldChange& f : shownFields(entry)) {
    if (!lines.isEmpty()) lines += u'\n';
    if (entry.kind == u'A')
      lines += f.field + u" = " + f.after;
    else if (entry.kind == u'B')
      lines += f.field + u" = " + f.before;
    else
      lines += f.field + u": " + f.before + u" → " + f.after;
  }
  return lines;
}

void TYDatasetLog::Show() {
  try {
    ShowHistoryDialog(*this);
  } catch (const std::exception& e) {
    App().HandleException(e);
  }
}
