#pragma once
// RecordCache: the rows of a client dataset, column by column, in compact form: texts
// and blobs as byte ranges in one arena per column, numbers, dates and booleans in
// arrays of their own width, nulls flagged. Values are converted to the column's type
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

#include "platform/db/FieldType.h"
#include "platform/rtl/Variant.h"

class RecordCache {
 public:
  void reset(std::vector<TFieldType> types);
  void reserve(size_t rows);
  // Gives back spare capacity once filling is done.
  void shrink();

  size_t rowCount() const noexcept { return rows_; }
  size_t columnCount() const noexcept { return columns_.size(); }

  // `values` holds one value per column; the row is added only when all convert.
  void appendRow(const Variant* values);
  void insertRow(size_t at, const std::vector<Variant>& values);
  void setRow(size_t row, const std::vector<Variant>& values);
  void eraseRow(size_t row);

  Variant value(size_t row, size_t column) const;
  // Text and blob columns: false when null; the view holds until the cache changes.
  bool text(size_t row, size_t column, std::string_view& out) const;
  // Bytes held by the cache's own storage (capacities of its arrays and arenas).
  size_t allocatedBytes() const noexcept;

 private:
  struct Column {
    TFieldType type = TFieldType::ftUnknown;
    std::vector<uint8_t> nulls;     // numbers, dates, booleans
    std::vector<int16_t> smallints;
    std::vector<int32_t> integers;
    std::vector<double> doubles;    // floats and date-times
    std::vector<uint8_t> booleans;
    std::vector<uint32_t> offsets;  // texts: start in the arena
    std::vector<uint32_t> lengths;  // texts: byte count; kNull when null
    std::string arena;
    std::vector<Variant> others;    // columns of unknown type
  };
  static constexpr uint32_t kNull = UINT32_MAX;

  std::vector<Variant> convertRow(const Variant* values) const;
  Variant convert(const Column& column, const Variant& value) const;
  void put(Column& column, size_t row, const Variant& value);
  void insertSlot(Column& column, size_t at);

  std::vector<Column> columns_;
  size_t rows_ = 0;
};
