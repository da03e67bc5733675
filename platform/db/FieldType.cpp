/*
 * Gives each field type a fixed display name from string literals; ftUnknown, or a value outside
 * the enumeration, leaves the switch and yields "Unknown", so the result is never null.
 */
#include "platform/db/FieldType.h"

const char* FieldTypeName(TFieldType type) noexcept {
  switch (type) {
    case TFieldType::ftString:
      return "String";
    case TFieldType::ftFixedChar:
      return "FixedChar";
    case TFieldType::ftSmallint:
      return "Smallint";
    case TFieldType::ftInteger:
      return "Integer";
    case TFieldType::ftFloat:
      return "Float";
    case TFieldType::ftDateTime:
      return "DateTime";
    case TFieldType::ftBoolean:
      return "Boolean";
    case TFieldType::ftBlob:
      return "Blob";
    case TFieldType::ftUnknown:
      break;
  }
  return "Unknown";
}
