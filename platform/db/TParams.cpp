/*
 * Finds a statement's parameters by position or by name and creates and removes them. The name
 * look-ups, UTF-8 or UTF-16, end in one linear search; the FindParam forms pass on its null, while
 * the ParamByName forms raise.
 */
#include "platform/db/TParams.h"

#include "platform/db/DbErrors.h"
#include "platform/db/DbText.h"
#include "platform/rtl/StringUtils.h"

TParam* TParams::Items(int index) const {
  if (index < 0 || index >= Count())
    throw EListError(u"Índice de lista fuera de límites (" + IntToStr(index) + u")");
  return items_[static_cast<size_t>(index)].get();
}

// The first match wins, as CreateParam does not refuse a name already in the list.
TParam* TParams::find(std::u16string_view name) const noexcept {
  for (const auto& p : items_)
    if (dbtext::sameName(p->Name().view(), name)) return p.get();
  return nullptr;
}

TParam* TParams::FindParam(const UnicodeString& name) const noexcept { return find(name.view()); }

TParam* TParams::FindParam(std::string_view utf8) const noexcept {
  dbtext::Utf8Name name(utf8);
  return find(name.view());
}

TParam* TParams::ParamByName(const UnicodeString& name) const {
  TParam* p = find(name.view());
  if (!p) dberrors::paramNotFound(name);
  return p;
}

TParam* TParams::ParamByName(std::string_view utf8) const {
  TParam* p = FindParam(utf8);
  if (!p) dberrors::paramNotFound(UnicodeString::fromUtf8(utf8));
  return p;
}

TParam* TParams::CreateParam(TFieldType type, const UnicodeString& name, TParamType paramType) {
  items_.push_back(std::make_unique<TParam>(name, type, paramType));
  return items_.back().get();
}

void TParams::Delete(int index) {
  // Called only for its range check, which must raise before erase is given an iterator outside
  // the list.
  Items(index);
  items_.erase(items_.begin() + index);
}
