#include "platform/db/RecordCache.h"

namespace {

bool isText(TFieldType t) {
  return t == TFieldType::ftString || t == TFieldType::ftFixedChar || t == TFieldType::ftBlob;
}

// Whether a value of kind `v` is stored in a column of type `t` without conversion.
bool storedAsIs(TFieldType t, VarType v) {
  switch (t) {
    case TFieldType::ftString:
    case TFieldType::ftFixedChar:
    case TFieldType::ftBlob: return v == VarType::AnsiText;
    case TFieldType::ftSmallint: return v == VarType::SmallInt;
    case TFieldType::ftInteger: return v == VarType::Integer;
    case TFieldType::ftFloat: return v == VarType::Double;
    case TFieldType::ftDateTime: return v == VarType::Date;
    case TFieldType::ftBoolean: return v == VarType::Boolean;
    case TFieldType::ftUnknown: return true;
  }
  return false;
}

template <typename T>
size_t bytes(const std::vector<T>& v) {
  return v.capacity() * sizeof(T);
}

template <typename T>
void insertAt(std::vector<T>& v, size_t at, T value) {
  v.insert(v.begin() + static_cast<std::ptrdiff_t>(at), value);
}

template <typename T>
void eraseAt(std::vector<T>& v, size_t at) {
  v.erase(v.begin() + static_cast<std::ptrdiff_t>(at));
}

}  // namespace

void RecordCache::reset(std::vector<TFieldType> types) {
  columns_.clear();
  columns_.resize(types.size());
  for (size_t c = 0; c < types.size(); ++c) columns_[c].type = types[c];
  rows_ = 0;
}

void RecordCache::reserve(size_t rows) {
  for (Column& c : columns_) {
    switch (c.type) {
      case TFieldType::ftString:
      case TFieldType::ftFixedChar:
      case TFieldType::ftBlob:
        c.offsets.reserve(rows);
        c.lengths.reserve(rows);
        break;
      case TFieldType::ftSmallint: c.smallints.reserve(rows), c.nulls.reserve(rows); break;
      case TFieldType::ftInteger: c.integers.reserve(rows), c.nulls.reserve(rows); break;
      case TFieldType::ftFloat:
      case TFieldType::ftDateTime: c.doubles.reserve(rows), c.nulls.reserve(rows); break;
      case TFieldType::ftBoolean: c.booleans.reserve(rows), c.nulls.reserve(rows); break;
      case TFieldType::ftUnknown: c.others.reserve(rows); break;
    }
  }
}

void RecordCache::shrink() {
  for (Column& c : columns_) c.arena.shrink_to_fit();
}

Variant RecordCache::convert(const Column& column, const Variant& value) const {
  if (value.isEmptyOrNull()) return Variant::Null();
  switch (column.type) {
    case TFieldType::ftString:
    case TFieldType::ftFixedChar:
    case TFieldType::ftBlob:
      return value.type() == VarType::AnsiText ? value : Variant(value.toAnsi());
    case TFieldType::ftSmallint:
      return value.type() == VarType::SmallInt ? value : Variant(value.toSmallInt());
    case TFieldType::ftInteger:
      return value.type() == VarType::Integer ? value : Variant(value.toInt());
    case TFieldType::ftFloat:
      return value.type() == VarType::Double ? value : Variant(value.toDouble());
    case TFieldType::ftDateTime:
      return value.type() == VarType::Date ? value : Variant::fromDateTime(value.toDateTime());
    case TFieldType::ftBoolean:
      return value.type() == VarType::Boolean ? value : Variant(value.toBool());
    case TFieldType::ftUnknown:
      break;
  }
  return value;
}

std::vector<Variant> RecordCache::convertRow(const Variant* values) const {
  std::vector<Variant> row;
  row.reserve(columns_.size());
  for (size_t c = 0; c < columns_.size(); ++c) row.push_back(convert(columns_[c], values[c]));
  return row;
}

// Writes an already converted value into an existing slot.
void RecordCache::put(Column& c, size_t row, const Variant& v) {
  bool null = v.isEmptyOrNull();
  if (isText(c.type)) {
    if (null) {
      c.lengths[row] = kNull;
      return;
    }
    AnsiString text = v.toAnsi();
    c.offsets[row] = static_cast<uint32_t>(c.arena.size());
    c.lengths[row] = static_cast<uint32_t>(text.bytes().size());
    c.arena += text.bytes();
    return;
  }
  if (c.type == TFieldType::ftUnknown) {
    c.others[row] = v;
    return;
  }
  c.nulls[row] = null;
  switch (c.type) {
    case TFieldType::ftSmallint: c.smallints[row] = null ? int16_t(0) : v.toSmallInt(); break;
    case TFieldType::ftInteger: c.integers[row] = null ? 0 : v.toInt(); break;
    case TFieldType::ftFloat: c.doubles[row] = null ? 0.0 : v.toDouble(); break;
    case TFieldType::ftDateTime: c.doubles[row] = null ? 0.0 : v.toDateTime(); break;
    case TFieldType::ftBoolean: c.booleans[row] = null ? 0 : v.toBool(); break;
    default: break;
  }
}

void RecordCache::insertSlot(Column& c, size_t at) {
  if (isText(c.type)) {
    insertAt(c.offsets, at, 0u);
    insertAt(c.lengths, at, kNull);
    return;
  }
  switch (c.type) {
    case TFieldType::ftSmallint: insertAt(c.smallints, at, int16_t(0)); break;
    case TFieldType::ftInteger: insertAt(c.integers, at, 0); break;
    case TFieldType::ftFloat:
    case TFieldType::ftDateTime: insertAt(c.doubles, at, 0.0); break;
    case TFieldType::ftBoolean: insertAt(c.booleans, at, uint8_t(0)); break;
    case TFieldType::ftUnknown: insertAt(c.others, at, Variant::Null()); return;
    default: break;
  }
  insertAt(c.nulls, at, uint8_t(1));
}

void RecordCache::appendRow(const Variant* values) {
  // Conversions first, so that a failing value adds nothing.
  for (size_t c = 0; c < columns_.size(); ++c) {
    const Variant& v = values[c];
    if (!v.isEmptyOrNull() && !storedAsIs(columns_[c].type, v.type())) {
      std::vector<Variant> row = convertRow(values);
      insertRow(rows_, row);
      return;
    }
  }
  for (Column& col : columns_) insertSlot(col, rows_);
  for (size_t c = 0; c < columns_.size(); ++c) put(columns_[c], rows_, values[c]);
  ++rows_;
}

void RecordCache::insertRow(size_t at, const std::vector<Variant>& values) {
  std::vector<Variant> row = convertRow(values.data());
  for (Column& col : columns_) insertSlot(col, at);
  ++rows_;
  for (size_t c = 0; c < columns_.size(); ++c) put(columns_[c], at, row[c]);
}

void RecordCache::setRow(size_t row, const std::vector<Variant>& values) {
  std::vector<Variant> converted = convertRow(values.data());
  for (size_t c = 0; c < columns_.size(); ++c) put(columns_[c], row, converted[c]);
}

void RecordCache::eraseRow(size_t row) {
  for (Column& c : columns_) {
    if (isText(c.type)) {
      eraseAt(c.offsets, row);
      eraseAt(c.lengths, row);
      continue;
    }
    switch (c.type) {
      case TFieldType::ftSmallint: eraseAt(c.smallints, row); break;
      case TFieldType::ftInteger: eraseAt(c.integers, row); break;
      case TFieldType::ftFloat:
      case TFieldType::ftDateTime: eraseAt(c.doubles, row); break;
      case TFieldType::ftBoolean: eraseAt(c.booleans, row); break;
      case TFieldType::ftUnknown: eraseAt(c.others, row); continue;
      default: break;
    }
    eraseAt(c.nulls, row);
  }
  --rows_;
}

Variant RecordCache::value(size_t row, size_t column) const {
  const Column& c = columns_[column];
  if (isText(c.type)) {
    uint32_t length = c.lengths[row];
    if (length == kNull) return Variant::Null();
    return Variant(AnsiString(c.arena.substr(c.offsets[row], length)));
  }
  if (c.type == TFieldType::ftUnknown) return c.others[row];
  if (c.nulls[row]) return Variant::Null();
  switch (c.type) {
    case TFieldType::ftSmallint: return Variant(c.smallints[row]);
    case TFieldType::ftInteger: return Variant(c.integers[row]);
    case TFieldType::ftFloat: return Variant(c.doubles[row]);
    case TFieldType::ftDateTime: return Variant::fromDateTime(c.doubles[row]);
    case TFieldType::ftBoolean: return Variant(c.booleans[row] != 0);
    default: return Variant::Null();
  }
}

bool RecordCache::text(size_t row, size_t column, std::string_view& out) const {
  const Column& c = columns_[column];
  if (!isText(c.type) || c.lengths[row] == kNull) return false;
  out = std::string_view(c.arena).substr(c.offsets[row], c.lengths[row]);
  return true;
}

size_t RecordCache::allocatedBytes() const noexcept {
  size_t total = columns_.capacity() * sizeof(Column);
  for (const Column& c : columns_)
    total += bytes(c.nulls) + bytes(c.smallints) + bytes(c.integers) + bytes(c.doubles) +
             bytes(c.booleans) + bytes(c.offsets) + bytes(c.lengths) + c.arena.capacity() +
             bytes(c.others);
  return total;
}
