#pragma once
// DataPacket: what a provider returns for a query, and what fills a client dataset:
// the field definitions and the rows. Values are stored row after row in one vector
// (row r, field f at r * fields.size() + f): texts as AnsiText variants, blobs as
// AnsiText holding the raw bytes, null as Null.
//
// ChangeRecord: one change of a client dataset handed to its resolver (and by the
// remote layer to a provider): an insertion with its new values, a modification with
// the original values and the new ones, or a deletion with the original values, with
// the request id the client made for it (the server applies one id once).
// Thread rule: value types.

#include <string>
#include <vector>

#include "platform/db/DbExport.h"
#include "platform/db/FieldType.h"
#include "platform/rtl/Variant.h"

struct FieldDef {
  std::string name;  // as the provider gives it (upper case for unquoted identifiers)
  TFieldType type = TFieldType::ftUnknown;
  int size = 0;  // characters for text fields, 0 otherwise
  bool required = false;
  friend bool operator==(const FieldDef&, const FieldDef&) = default;
};

struct YDB_EXPORT DataPacket {
  std::vector<FieldDef> fields;
  std::vector<Variant> values;

  size_t rowCount() const noexcept { return fields.empty() ? 0 : values.size() / fields.size(); }
  const Variant& value(size_t row, size_t field) const {
    return values[row * fields.size() + field];
  }
  int fieldIndex(std::string_view name) const noexcept;  // case-insensitive; -1 when absent
};

enum class ChangeKind : uint8_t { Insert, Modify, Delete };

struct ChangeRecord {
  ChangeKind kind = ChangeKind::Insert;
  std::vector<FieldDef> fields;
  std::vector<Variant> oldValues;  // Modify and Delete: the values as fetched
  std::vector<Variant> newValues;  // Insert and Modify: the values to store
  // Made by the client for this pending change (random, hex): a repeat of the same change
  // carries the same id, a new change a new one. Empty: a caller that never repeats.
  std::string requestId;
};
