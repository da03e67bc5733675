#pragma once
// TParams: the ordered parameter list of a dataset's statement, by position and by name
// (case-insensitive). Thread rule: user-interface thread only.
// Owns its parameters; a returned pointer stays valid until the parameter is removed.

#include <memory>
#include <string_view>
#include <vector>

#include "platform/db/DbExport.h"
#include "platform/db/TParam.h"

class YDB_EXPORT TParams {
 public:
  int Count() const noexcept { return static_cast<int>(items_.size()); }
  // Raises EListError "Índice de lista fuera de límites (<index>)".
  TParam* Items(int index) const;
  TParam* operator[](int index) const { return Items(index); }
  // Raises EDatabaseError "Parámetro '<name>' no encontrado".
  TParam* ParamByName(const UnicodeString& name) const;
  TParam* ParamByName(std::string_view utf8) const;
  TParam* FindParam(const UnicodeString& name) const noexcept;  // null when absent
  TParam* FindParam(std::string_view utf8) const noexcept;
  // Adds an input parameter; the new one is null.
  TParam* CreateParam(TFieldType type, const UnicodeString& name,
                      TParamType paramType = TParamType::ptInput);
  void Clear() noexcept { items_.clear(); }
  // Removes the parameter at `index`; raises EListError out of range.
  void Delete(int index);
  const std::vector<std::unique_ptr<TParam>>& items() const noexcept { return items_; }

 private:
  TParam* find(std::u16string_view name) const noexcept;
  std::vector<std::unique_ptr<TParam>> items_;
};
