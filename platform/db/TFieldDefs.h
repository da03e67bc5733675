#pragma once
// TFieldDefs: the field definitions of a dataset (name, type, width, required), as a data
// packet carries them. A client dataset fills them on open and makes its default fields
// from them; filled in code, they describe an empty dataset (TClientDataSet::CreateDataSet).
// Thread rule: user-interface thread only.

#include <string_view>
#include <vector>

#include "platform/db/DataPacket.h"
#include "platform/db/DbExport.h"
#include "platform/rtl/UnicodeString.h"

class YDB_EXPORT TFieldDefs {
 public:
  int Count() const noexcept { return static_cast<int>(defs_.size()); }
  // Raises EListError "Índice de lista fuera de límites (<index>)".
  const FieldDef& Items(int index) const;
  void Add(const UnicodeString& name, TFieldType type, int size = 0, bool required = false);
  int IndexOf(const UnicodeString& name) const noexcept;  // case-insensitive; -1 when absent
  void Clear() noexcept { defs_.clear(); }
  void Assign(std::vector<FieldDef> defs) { defs_ = std::move(defs); }
  const std::vector<FieldDef>& items() const noexcept { return defs_; }

 private:
  std::vector<FieldDef> defs_;
};
