#pragma once
// RecordCache: the rows of a client dataset in compact form, row after row so that a
// walk reads memory in order: each row is one 8-byte slot per column (numbers, dates
// and booleans by value, texts and blobs as a range of one shared byte arena) followed
// by a bitmap of its nulls. Values are converted to the column's type
// on the way in (the runtime's conversion errors), so that reading gives typed variants:
// texts and blobs AnsiText, small integers SmallInt, integers Integer, floats Double,
// date-times Date, booleans Boolean. A changed text takes new arena space; the old
// bytes stay until the cache is reset.
// Thread rule: a value type; the owner serialises access.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/DbExport.h"
#include "platform/db/FieldType.h"
#include "platform/rtl/Variant.h"

class YDB_EXPORT RecordCache {
 public:
  void reset(std::vector<TFieldType> types);
  void reserve(size_t rows);
  // Gives back spare capacity once filling is done.
  void shrink();

  size_t rowCount() const noexcept { return rows_; }
  size_t columnCount() const noexcept { return columns_; }

  // `values` holds one value per column; the row is added only when all convert.
  void appendRow(const Variant* values);
  void insertRow(size_t at, const std::vector<Variant>& values);
  void setRow(size_t row, const std::vector<Variant>& values);
  void eraseRow(size_t row);

  Variant value(size_t row, size_t column) const;
  // Text and blob columns: false when null; the view holds until the cache changes.
  bool text(size_t row, size_t column, std::string_view& out) const;
  // Number, date and boolean columns: false when null (booleans read 0 or 1).
  bool number(size_t row, size_t column, double& out) const noexcept;
  // Bytes held by the cache's own storage (capacities of its arrays and arenas).
  size_t allocatedBytes() const noexcept;

 private:
  std::vector<Variant> convertRow(const Variant* values) const;
  void write(size_t row, size_t column, const Variant& value);
  uint64_t* rowData(size_t row) noexcept { return words_.data() + row * stride_; }
  const uint64_t* rowData(size_t row) const noexcept { return words_.data() + row * stride_; }
  bool isNull(const uint64_t* row, size_t column) const noexcept {
    return (row[columns_ + column / 64] >> (column % 64)) & 1u;
  }

  std::vector<TFieldType> types_;
  size_t columns_ = 0;
  size_t stride_ = 0;            // words per row: the slots, then the null bitmap
  std::vector<uint64_t> words_;  // rows_ * stride_
  std::string arena_;            // text and blob bytes
  std::vector<Variant> others_;  // values of columns of unknown type, by slot
  size_t rows_ = 0;
};
