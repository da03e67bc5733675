#pragma once
// Plain values, columns and results of the storage layer. Texts are UTF-8; timestamps
// travel as text "YYYY-MM-DD HH:MM:SS.mmm" (the column kind says what a text means).
// Thread rule: value types.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "server/ServerExport.h"

namespace zuvararu {

struct SqlBlob {
  std::string bytes;
  friend bool operator==(const SqlBlob&, const SqlBlob&) = default;
};

using SqlValue = std::variant<std::monostate, int64_t, double, std::string, SqlBlob>;

inline bool IsNull(const SqlValue& v) noexcept { return std::holds_alternative<std::monostate>(v); }

// The declared type of a result column; Unknown for expressions without a declared type.
enum class ColumnKind : uint8_t {
  Unknown,
  Text,
  FixedText,
  Int16,
  Int32,
  Int64,
  Double,
  Timestamp,
  Blob
};

struct SqlColumn {
  std::string name;  // upper case
  ColumnKind kind = ColumnKind::Unknown;
  int size = 0;  // characters of Text and FixedText
};

// One value of the row being read, as the database holds it: a text or blob is a view of
// the database's bytes, valid until the next value is read.
struct SqlCell {
  enum class Kind : uint8_t { Null, Integer, Real, Text, Blob };
  Kind kind = Kind::Null;
  int64_t integer = 0;
  double real = 0;
  std::string_view bytes;
};

struct SqlResult {
  std::vector<SqlColumn> columns;
  std::vector<std::vector<SqlValue>> rows;
  int64_t changes = 0;  // rows written by a statement that writes
};

// A value as a cell viewing its bytes (valid while `value` is), and a cell as a value of its own.
ZUVARARU_EXPORT SqlCell CellOf(const SqlValue& value) noexcept;
ZUVARARU_EXPORT SqlValue ValueOf(const SqlCell& cell);

// "VARCHAR(40)", "CHAR(1)", "SMALLINT", ... as a column kind and size.
ZUVARARU_EXPORT SqlColumn ColumnFromDeclaredType(std::string name, const std::string& declared);
std::string UpperAscii(std::string text);

}  // namespace zuvararu
