/*
 * Turns owned values into viewing cells and back, and reads the declared type of a column into a
 * kind and size. CellOf and ValueOf undo each other, but only ValueOf copies bytes, so a cell has
 * to become a value before its source goes away.
 */
#include "server/storage/SqlValue.h"

#include <cstdlib>

namespace zuvararu {

SqlCell CellOf(const SqlValue& value) noexcept {
  SqlCell cell;
  if (auto v = std::get_if<int64_t>(&value)) {
    cell.kind = SqlCell::Kind::Integer;
    cell.integer = *v;
  } else if (auto d = std::get_if<double>(&value)) {
    cell.kind = SqlCell::Kind::Real;
    cell.real = *d;
  } else if (auto t = std::get_if<std::string>(&value)) {
    cell.kind = SqlCell::Kind::Text;
    cell.bytes = *t;
  } else if (auto b = std::get_if<SqlBlob>(&value)) {
    cell.kind = SqlCell::Kind::Blob;
    cell.bytes = b->bytes;
  }
  return cell;
}

SqlValue ValueOf(const SqlCell& cell) {
  switch (cell.kind) {
    case SqlCell::Kind::Integer:
      return cell.integer;
    case SqlCell::Kind::Real:
      return cell.real;
    case SqlCell::Kind::Text:
      return std::string(cell.bytes);
    case SqlCell::Kind::Blob:
      return SqlBlob{std::string(cell.bytes)};
    case SqlCell::Kind::Null:
      break;
  }
  return std::monostate{};
}

// Bytes of a multi-byte UTF-8 character lie outside a to z, so accented letters pass through
// unchanged.
std::string UpperAscii(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

// Splits at the first parenthesis: "varchar(40)" gives the base VARCHAR and size 40. A type that
// matches none of the names, or an empty one, stays Unknown.
SqlColumn ColumnFromDeclaredType(std::string name, const std::string& declared) {
  SqlColumn column{UpperAscii(std::move(name)), ColumnKind::Unknown, 0};
  const std::string type = UpperAscii(declared);
  const auto open = type.find('(');
  const std::string base = type.substr(0, open);
  // atoi stops at the first character that is no digit, so NUMERIC(10,2) reads 10, which the
  // Double kind then leaves out.
  const int size = open == std::string::npos ? 0 : std::atoi(type.c_str() + open + 1);
  if (base == "VARCHAR" || base == "TEXT") {
    column.kind = ColumnKind::Text;
    column.size = size;
  } else if (base == "CHAR") {
    column.kind = ColumnKind::FixedText;
    // In SQL a bare CHAR holds one character.
    column.size = size == 0 ? 1 : size;
  } else if (base == "SMALLINT") {
    column.kind = ColumnKind::Int16;
  } else if (base == "INTEGER" || base == "INT") {
    column.kind = ColumnKind::Int32;
  } else if (base == "BIGINT") {
    column.kind = ColumnKind::Int64;
  } else if (base == "DOUBLE PRECISION" || base == "NUMERIC" || base == "REAL" ||
             base == "DOUBLE") {
    column.kind = ColumnKind::Double;
  } else if (base == "TIMESTAMP") {
    column.kind = ColumnKind::Timestamp;
  } else if (base == "BLOB" || base == "BYTEA") {
    column.kind = ColumnKind::Blob;
  }
  return column;
}

}  // namespace zuvararu
