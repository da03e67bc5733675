#include "server/storage/SqlValue.h"

#include <cstdlib>

namespace zuvararu {

std::string UpperAscii(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

SqlColumn ColumnFromDeclaredType(std::string name, const std::string& declared) {
  SqlColumn column{UpperAscii(std::move(name)), ColumnKind::Unknown, 0};
  const std::string type = UpperAscii(declared);
  const auto open = type.find('(');
  const std::string base = type.substr(0, open);
  const int size = open == std::string::npos ? 0 : std::atoi(type.c_str() + open + 1);
  if (base == "VARCHAR" || base == "TEXT") {
    column.kind = ColumnKind::Text;
    column.size = size;
  } else if (base == "CHAR") {
    column.kind = ColumnKind::FixedText;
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
