/*
 * Finds a field by a linear search over the definitions; with duplicate names the lowest index
 * wins.
 */
#include "platform/db/DataPacket.h"

#include "platform/db/DbText.h"

int DataPacket::fieldIndex(std::string_view name) const noexcept {
  dbtext::Utf8Name wanted(name);
  for (size_t i = 0; i < fields.size(); ++i) {
    dbtext::Utf8Name have(fields[i].name);
    if (dbtext::sameName(have.view(), wanted.view())) return static_cast<int>(i);
  }
  return -1;
}
