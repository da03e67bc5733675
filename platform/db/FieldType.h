#pragma once
// Field data types of the dataset layer, shared with data packets and the server.

#include <cstdint>

enum class TFieldType : uint8_t {
  ftUnknown,
  ftString,     // 8-bit text (code page 1252) of at most Size characters
  ftFixedChar,  // fixed-width 8-bit text of Size characters
  ftSmallint,   // 16-bit signed
  ftInteger,    // 32-bit signed
  ftFloat,      // 64-bit floating point
  ftDateTime,
  ftBoolean,
  ftBlob,       // binary large object (pictures)
};

const char* FieldTypeName(TFieldType type) noexcept;  // "String", "Integer", ...
