#include "server/NoteWriter.h"

#include <optional>

#include "platform/rtl/StringUtils.h"
#include "server/ServerErrors.h"
#include "server/ValueConversion.h"
#include "server/storage/SqlValue.h"

namespace zuvararu {

namespace {

// The value of field `name` among the new values; null when the change lacks it or it is null.
const Variant* NewValue(const ChangeRecord& change, const std::string& name) {
  // Names and values are parallel lists, so the shorter one bounds the search. `name` must be
  // given in upper case, and the first match decides.
  for (size_t i = 0; i < change.fields.size() && i < change.newValues.size(); ++i)
    if (UpperAscii(change.fields[i].name) == name)
      return change.newValues[i].isEmptyOrNull() ? nullptr : &change.newValues[i];
  return nullptr;
}

std::optional<UnicodeString> NewText(const ChangeRecord& change, const std::string& name) {
  const Variant* value = NewValue(change, name);
  if (!value) return std::nullopt;
  return value->toString();
}

UnicodeString Required(const ChangeRecord& change, const std::string& name, int maxCharacters) {
  const std::optional<UnicodeString> text = NewText(change, name);
  if (!text || Trim(*text).isEmpty()) throw MissingValue(name);
  if (text->length() > maxCharacters) throw ValueTooLong(name, maxCharacters);
  if (!IsStorableText(*NewValue(change, name))) throw UnstorableText(name, name);
  return *text;
}

}  // namespace

void ApplyNoteInsert(Connection& c, const ChangeRecord& change,
                     const std::function<bool(long)>& permitted, const ChangeStamp& stamp) {
  if (change.kind != ChangeKind::Insert) throw UserError(server_text::kNotesAddOnly);
  const Variant* companyValue = NewValue(change, "COD_EMPR");
  if (!companyValue) throw MissingValue("COD_EMPR");
  const long company =
      static_cast<long>(WholeNumberOf(*companyValue, TFieldType::ftSmallint, "COD_EMPR"));
  if (!permitted(company)) throw NoPermission(company);
  const UnicodeString form = Required(change, "FORM_NAME", kNoteFormMax);
  const UnicodeString key = Required(change, "RECORD_KEY", kNoteKeyMax);
  const Variant* textValue = NewValue(change, "NOTE_TEXT");
  const UnicodeString text = textValue ? textValue->toString() : UnicodeString();
  if (Trim(text).isEmpty()) throw UserError(server_text::kNoteEmpty);
  if (text.length() > kNoteTextMax) throw UserError(server_text::kNoteTooLong);
  if (!IsStorableText(*textValue)) throw UserError(server_text::kNoteCharacters);
  std::string marks;
  for (int i = 1; i <= 6; ++i) marks += (i > 1 ? ", " : "") + c.placeholder(i);
  c.run(
      "INSERT INTO ZR_NOTES (COD_EMPR, FORM_NAME, RECORD_KEY, USER_CODE, NOTE_TIME, NOTE_TEXT)"
      " VALUES (" +
          marks + ")",
      {static_cast<int64_t>(company), form.toUtf8(), key.toUtf8(), stamp.user, stamp.time,
       text.toUtf8()});
}

}  // namespace zuvararu
