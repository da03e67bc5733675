#pragma once
// TParam: one parameter of a dataset's statement: name, declared type, direction (always
// input here) and value. The value is kept as assigned, so a company code assigned as a
// 32-bit integer travels as one even where the parameter is declared a small integer.
// A new parameter is null. Thread rule: user-interface thread only.
// Owned by its TParams.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/db/DbExport.h"
#include "platform/db/FieldType.h"
#include "platform/rtl/Variant.h"

enum class TParamType : uint8_t { ptUnknown, ptInput };

class YDB_EXPORT TParam {
 public:
  TParam(UnicodeString name, TFieldType type, TParamType paramType = TParamType::ptInput);

  const UnicodeString& Name() const noexcept { return name_; }
  // The name in UTF-8, as the server's calls take it; kept beside the name, as a dataset
  // sends its parameters at every open.
  const std::string& NameUtf8() const noexcept { return nameUtf8_; }
  void setName(const UnicodeString& name) {
    name_ = name;
    nameUtf8_ = name_.toUtf8();
  }
  TFieldType DataType() const noexcept { return type_; }
  void setDataType(TFieldType type) noexcept { type_ = type; }
  TParamType ParamType() const noexcept { return paramType_; }
  void setParamType(TParamType type) noexcept { paramType_ = type; }

  const Variant& Value() const noexcept { return value_; }
  void setValue(const Variant& value) { value_ = value; }
  bool IsNull() const noexcept { return value_.isEmptyOrNull(); }
  void Clear() { value_ = Variant::Null(); }

  // Null reads as "" and 0; conversions raise the runtime's conversion errors.
  UnicodeString AsString() const;
  void setAsString(const UnicodeString& text);
  void setAsString(std::string_view utf8) { setAsString(UnicodeString::fromUtf8(utf8)); }
  int32_t AsInteger() const;
  void setAsInteger(int32_t value) { value_ = Variant(value); }
  int16_t AsSmallInt() const;
  void setAsSmallInt(int16_t value) { value_ = Variant(value); }
  double AsFloat() const;
  void setAsFloat(double value) { value_ = Variant(value); }
  TDateTime AsDateTime() const;
  void setAsDateTime(TDateTime value) { value_ = Variant::fromDateTime(value); }

 private:
  UnicodeString name_;
  std::string nameUtf8_;
  TFieldType type_;
  TParamType paramType_;
  Variant value_ = Variant::Null();
};
