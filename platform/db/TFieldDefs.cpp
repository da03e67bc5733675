/*
 * Gives bounds-checked access, appending and name look-up over a dataset's field definitions,
 * whose names are held in UTF-8 while callers pass UTF-16.
 */
#include "platform/db/TFieldDefs.h"

#include "platform/db/DbText.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/StringUtils.h"

const FieldDef& TFieldDefs::Items(int index) const {
  if (index < 0 || index >= Count())
    throw EListError(u"Índice de lista fuera de límites (" + IntToStr(index) + u")");
  return defs_[static_cast<size_t>(index)];
}

void TFieldDefs::Add(const UnicodeString& name, TFieldType type, int size, bool required) {
  defs_.push_back(FieldDef{name.toUtf8(), type, size, required});
}

int TFieldDefs::IndexOf(const UnicodeString& name) const noexcept {
  for (size_t i = 0; i < defs_.size(); ++i) {
    // The stored name is converted anew for each comparison; among duplicate names the lowest
    // index wins.
    dbtext::Utf8Name have(defs_[i].name);
    if (dbtext::sameName(have.view(), name.view())) return static_cast<int>(i);
  }
  return -1;
}
