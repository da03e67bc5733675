/*
 * Packs rows into one array of 64-bit words, with texts in a byte arena and values of untyped
 * columns in a list of variants; slots refer to both by position, so moving rows never touches
 * them. The column types given to reset fix the row layout, so reset must come before reserve or
 * any row. Incoming values are converted as a whole row before anything is stored, so that a
 * failed conversion leaves the rows as they were.
 */
#include "platform/db/RecordCache.h"

#include <algorithm>
#include <cstring>

namespace {

// Copies the bit pattern, so a double comes back exactly; reading it through a cast pointer would
// break the aliasing rules.
uint64_t doubleBits(double d) {
  uint64_t w;
  std::memcpy(&w, &d, sizeof w);
  return w;
}

double bitsDouble(uint64_t w) {
  double d;
  std::memcpy(&d, &w, sizeof d);
  return d;
}

}  // namespace

VarType RecordCache::kindOf(TFieldType type) noexcept {
  switch (type) {
    case TFieldType::ftString:
    case TFieldType::ftFixedChar:
    case TFieldType::ftBlob:
      return VarType::AnsiText;
    case TFieldType::ftSmallint:
      return VarType::SmallInt;
    case TFieldType::ftInteger:
      return VarType::Integer;
    case TFieldType::ftFloat:
      return VarType::Double;
    case TFieldType::ftDateTime:
      return VarType::Date;
    case TFieldType::ftBoolean:
      return VarType::Boolean;
    case TFieldType::ftUnknown:
      break;
  }
  return kInVariant;
}

void RecordCache::reset(const std::vector<TFieldType>& types) {
  types_.assign(types.begin(), types.end());
  kinds_.clear();
  kinds_.reserve(types_.size());
  for (TFieldType t : types_) kinds_.push_back(kindOf(t));
  columns_ = types_.size();
  // One bitmap word for each 64 columns or part of them: 64 columns take 65 words a row, 65
  // columns take 67.
  stride_ = columns_ + (columns_ + 63) / 64;
  words_.clear();
  arena_.clear();
  others_.clear();
  rows_ = 0;
}

void RecordCache::clear(size_t keptBytes) {
  reset({});
  // Vectors and strings keep their capacity when emptied, so this still measures the room the old
  // rows took.
  if (allocatedBytes() <= keptBytes) return;
  // Swapped with empty ones: a string moved onto keeps its own block.
  std::vector<uint64_t>().swap(words_);
  std::string().swap(arena_);
  std::vector<Variant>().swap(others_);
  std::vector<VarType>().swap(kinds_);
}

void RecordCache::reserve(size_t rows, size_t textBytes) {
  words_.reserve(rows * stride_);
  arena_.reserve(textBytes);
}

// Only the arena is trimmed, and only when its spare room exceeds both its content and 4096 bytes:
// 10,000 bytes used out of 25,000 are trimmed, 1,000 out of 5,000 are not.
void RecordCache::shrink() {
  constexpr size_t kSmallSpare = 4096;
  if (arena_.capacity() - arena_.size() > std::max(arena_.size(), kSmallSpare))
    arena_.shrink_to_fit();
}

Variant RecordCache::convert(size_t column, const Variant& value) const {
  // An empty variant becomes Null in every column, untyped ones included.
  if (value.isEmptyOrNull()) return Variant::Null();
  if (storedAsIs(column, value.type())) return value;
  switch (types_[column]) {
    case TFieldType::ftString:
    case TFieldType::ftFixedChar:
    case TFieldType::ftBlob:
      return Variant(value.toAnsi());
    case TFieldType::ftSmallint:
      return Variant(value.toSmallInt());
    case TFieldType::ftInteger:
      return Variant(value.toInt());
    case TFieldType::ftFloat:
      return Variant(value.toDouble());
    case TFieldType::ftDateTime:
      return Variant::fromDateTime(value.toDateTime());
    case TFieldType::ftBoolean:
      return Variant(value.toBool());
    case TFieldType::ftUnknown:
      break;
  }
  return value;
}

// Converts every value before the caller touches storage; a conversion that raises leaves from
// here.
std::vector<Variant> RecordCache::convertRow(const Variant* values) const {
  std::vector<Variant> row;
  row.reserve(columns_);
  for (size_t c = 0; c < columns_; ++c) row.push_back(convert(c, values[c]));
  return row;
}

inline uint64_t RecordCache::slotOf(VarType kind, const Variant& v) {
  switch (kind) {
    case VarType::AnsiText: {
      // A text column's value is AnsiText already (appendRow, convertRow): no copy.
      const std::string* bytes = v.ansiBytes();
      const AnsiString converted = bytes ? AnsiString() : v.toAnsi();
      const std::string& text = bytes ? *bytes : converted.bytes();
      // The low half holds the offset and the high half the length: 5 bytes added at offset 12
      // give (5 << 32) | 12.
      const uint64_t slot = uint64_t(arena_.size()) | (uint64_t(text.size()) << 32);
      arena_ += text;
      return slot;
    }
    case VarType::SmallInt:
      // Widened with its sign, so that number() can read the slot back as int64_t.
      return uint64_t(int64_t(v.toSmallInt()));
    case VarType::Integer:
      return uint64_t(int64_t(v.toInt()));
    case VarType::Double:
      return doubleBits(v.toDouble());
    case VarType::Date:
      return doubleBits(v.toDateTime());
    default:  // Boolean, the one kind left
      return v.toBool() ? 1 : 0;
  }
}

// Writes a value already of the column's type (convertRow). Inline: filling a cache writes
// every value of every row.
inline void RecordCache::write(size_t row, size_t column, const Variant& v) {
  uint64_t* data = rowData(row);
  const uint64_t bit = uint64_t(1) << (column % 64);
  uint64_t& nulls = data[columns_ + column / 64];
  const VarType kind = kinds_[column];
  if (kind == kInVariant) {
    // In an untyped column the slot is an index into others_, and a null is held as a variant
    // there, so the bitmap bit stays clear. Each write adds an entry; a replaced one stays until
    // reset.
    nulls &= ~bit;
    data[column] = others_.size();
    others_.push_back(v);
  } else if (v.isEmptyOrNull()) {
    nulls |= bit;
    data[column] = 0;
  } else {
    nulls &= ~bit;
    data[column] = slotOf(kind, v);
  }
}

void RecordCache::appendRow(const Variant* values) {
  // A first pass looks for a value that needs conversion. When there is none, the usual case in
  // filling, the row is written straight from `values` without a temporary row.
  for (size_t c = 0; c < columns_; ++c) {
    if (!values[c].isEmptyOrNull() && !storedAsIs(c, values[c].type())) {
      std::vector<Variant> row = convertRow(values);
      insertRow(rows_, row);
      return;
    }
  }
  words_.resize(words_.size() + stride_);
  ++rows_;
  for (size_t c = 0; c < columns_; ++c) write(rows_ - 1, c, values[c]);
}

void RecordCache::insertRow(size_t at, const std::vector<Variant>& values) {
  // Conversion comes before the insertion, so that an error leaves no half-made row. Later rows
  // move up, but their slots stay valid because they hold positions, not pointers.
  std::vector<Variant> row = convertRow(values.data());
  words_.insert(words_.begin() + static_cast<std::ptrdiff_t>(at * stride_), stride_, 0);
  ++rows_;
  for (size_t c = 0; c < columns_; ++c) write(at, c, row[c]);
}

void RecordCache::setRow(size_t row, const std::vector<Variant>& values) {
  std::vector<Variant> converted = convertRow(values.data());
  for (size_t c = 0; c < columns_; ++c) write(row, c, converted[c]);
}

// Removes only the row's words; its text bytes and variants stay behind until reset.
void RecordCache::eraseRow(size_t row) {
  auto first = words_.begin() + static_cast<std::ptrdiff_t>(row * stride_);
  words_.erase(first, first + static_cast<std::ptrdiff_t>(stride_));
  --rows_;
}

bool RecordCache::number(size_t row, size_t column, double& out) const noexcept {
  const uint64_t* data = rowData(row);
  if (isNull(data, column)) return false;
  uint64_t slot = data[column];
  switch (types_[column]) {
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
      out = double(int64_t(slot));
      return true;
    case TFieldType::ftFloat:
    case TFieldType::ftDateTime:
      out = bitsDouble(slot);
      return true;
    case TFieldType::ftBoolean:
      out = slot ? 1.0 : 0.0;
      return true;
    // Text, blob and untyped columns have no number here, even when an untyped one holds a numeric
    // variant.
    default:
      return false;
  }
}

size_t RecordCache::allocatedBytes() const noexcept {
  return words_.capacity() * sizeof(uint64_t) + arena_.capacity() +
         others_.capacity() * sizeof(Variant) + types_.capacity() * sizeof(TFieldType) +
         kinds_.capacity() * sizeof(VarType);
}
