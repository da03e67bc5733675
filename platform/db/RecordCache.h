#pragma once
// RecordCache: the rows of a client dataset in compact form, row after row so that a
// walk reads memory in order: each row is one 8-byte slot per column (numbers, dates
// and booleans by value, texts and blobs as a range of one shared byte arena) followed
// by a bitmap of its nulls. Values are converted to the column's type
// on the way in (the runtime's conversion errors), so that reading gives typed variants:
// texts and blobs AnsiText, small integers SmallInt, integers Integer, floats Double,
// date-times Date, booleans Boolean; or, without a variant, as a ValueView. A changed
// text takes new arena space; the old bytes stay until the cache is reset.
// Thread rule: a value type; the owner serialises access.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/DbExport.h"
#include "platform/db/FieldType.h"
#include "platform/db/ValueView.h"
#include "platform/rtl/Variant.h"

class YDB_EXPORT RecordCache {
 public:
  // Sets the columns and empties the rows; the room the rows took stays for the next ones.
  void reset(const std::vector<TFieldType>& types);
  // Empties the rows and columns, keeping the room only when it is at most `keptBytes`,
  // so that a small dataset opened again and again fills without allocating.
  void clear(size_t keptBytes);
  // Room for `rows` rows holding `textBytes` bytes of text and blobs in all.
  void reserve(size_t rows, size_t textBytes = 0);
  // Gives back spare capacity once filling is done, when it is more than the rows use.
  void shrink();

  size_t rowCount() const noexcept { return rows_; }
  size_t columnCount() const noexcept { return columns_; }

  // `values` holds one value per column; the row is added only when all convert.
  void appendRow(const Variant* values);
  void insertRow(size_t at, const std::vector<Variant>& values);
  void setRow(size_t row, const std::vector<Variant>& values);
  void eraseRow(size_t row);

  Variant value(size_t row, size_t column) const {
    const uint64_t* data = rowData(row);
    uint64_t slot = data[column];
    VarType kind = kinds_[column];
    if (kind == kInVariant) return others_[slot];
    if (isNull(data, column)) return Variant::Null();
    if (kind == VarType::AnsiText) return Variant::fromAnsiBytes(bytesAt(slot));
    return ValueView::fromBits(kind, slot).toVariant();
  }
  // The value read in place: texts view the cache's bytes and hold until the cache changes.
  // A column of unknown type is viewed in its variant, a text copied into `bytes`.
  ValueView view(size_t row, size_t column, AnsiString& bytes) const {
    const uint64_t* data = rowData(row);
    uint64_t slot = data[column];
    VarType kind = kinds_[column];
    if (kind == kInVariant) return ValueView::of(others_[slot], bytes);
    if (isNull(data, column)) return ValueView();
    if (kind == VarType::AnsiText) return ValueView::ansiBytes(bytesAt(slot));
    return ValueView::fromBits(kind, slot);
  }
  // Text and blob columns: false when null; the view holds until the cache changes.
  bool text(size_t row, size_t column, std::string_view& out) const noexcept {
    const uint64_t* data = rowData(row);
    if (kinds_[column] != VarType::AnsiText || isNull(data, column)) return false;
    out = bytesAt(data[column]);
    return true;
  }
  // Number, date and boolean columns: false when null (booleans read 0 or 1).
  bool number(size_t row, size_t column, double& out) const noexcept;
  // Bytes held by the cache's own storage (capacities of its arrays and arenas).
  size_t allocatedBytes() const noexcept;

 private:
  // Whether a value of kind `v` is stored in `column` without conversion.
  bool storedAsIs(size_t column, VarType v) const noexcept {
    return kinds_[column] == kInVariant || kinds_[column] == v;
  }
  Variant convert(size_t column, const Variant& value) const;
  std::vector<Variant> convertRow(const Variant* values) const;
  void write(size_t row, size_t column, const Variant& value);
  // The slot of `v`, a value of the column kind `kind` that is not null; a text's bytes are
  // added to the arena.
  uint64_t slotOf(VarType kind, const Variant& v);
  uint64_t* rowData(size_t row) noexcept { return words_.data() + row * stride_; }
  const uint64_t* rowData(size_t row) const noexcept { return words_.data() + row * stride_; }
  // The kind of variant each column reads as; columns of unknown type keep variants.
  static constexpr VarType kInVariant = VarType::Empty;
  static VarType kindOf(TFieldType type) noexcept;
  // The bytes of a text slot: their offset in the arena, and above it their length.
  std::string_view bytesAt(uint64_t slot) const noexcept {
    return std::string_view(arena_.data() + (slot & 0xFFFFFFFFu), slot >> 32);
  }
  bool isNull(const uint64_t* row, size_t column) const noexcept {
    return (row[columns_ + column / 64] >> (column % 64)) & 1u;
  }

  std::vector<TFieldType> types_;
  std::vector<VarType> kinds_;  // by column, see kindOf
  size_t columns_ = 0;
  size_t stride_ = 0;            // words per row: the slots, then the null bitmap
  std::vector<uint64_t> words_;  // rows_ * stride_
  std::string arena_;            // text and blob bytes
  std::vector<Variant> others_;  // values of columns of unknown type, by slot
  size_t rows_ = 0;
};
