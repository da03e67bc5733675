#pragma once
// Text helpers of the dataset layer: case-insensitive names (letters a to z, as field and
// parameter names are ASCII), the hashed name index they use, and the case folding of
// 8-bit text (code page 1252) that locating a record relies on.
// Thread rule: pure functions and value types.

#include <array>
#include <cstddef>
#include <string_view>
#include <unordered_map>

#include "platform/rtl/UnicodeString.h"

namespace dbtext {

constexpr char16_t foldAscii(char16_t c) noexcept {
  return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c;
}

bool sameName(std::u16string_view a, std::u16string_view b) noexcept;
// The same for a name given as UTF-8; ASCII names need no conversion.
bool sameName(std::u16string_view a, std::string_view utf8);

struct NameHash {
  size_t operator()(std::u16string_view s) const noexcept;
};
struct NameEqual {
  bool operator()(std::u16string_view a, std::u16string_view b) const noexcept {
    return sameName(a, b);
  }
};

// Keys view the names held by the indexed objects; rebuild the index when a name changes.
template <typename T>
using NameIndex = std::unordered_map<std::u16string_view, T*, NameHash, NameEqual>;

// Names given as UTF-8 source text; ASCII names need no allocation.
class Utf8Name {
 public:
  explicit Utf8Name(std::string_view utf8);
  Utf8Name(const Utf8Name&) = delete;
  Utf8Name& operator=(const Utf8Name&) = delete;
  std::u16string_view view() const noexcept { return view_; }

 private:
  char16_t buffer_[64];
  UnicodeString heap_;
  std::u16string_view view_;
};

// Upper case of each code page 1252 byte, accented letters included (é -> É, ñ -> Ñ).
extern const std::array<unsigned char, 256> kUpper1252;
inline unsigned char upper1252(unsigned char c) noexcept { return kUpper1252[c]; }
// Whether `text` equals `key` (or begins with it, when `partial`), ignoring case when asked.
// Inline: locating a record calls it once per row.
inline bool matches1252(std::string_view text, std::string_view key, bool caseInsensitive,
                        bool partial) noexcept {
  if (partial ? text.size() < key.size() : text.size() != key.size()) return false;
  if (!caseInsensitive) return text.compare(0, key.size(), key) == 0;
  for (size_t i = 0; i < key.size(); ++i)
    if (upper1252(static_cast<unsigned char>(text[i])) !=
        upper1252(static_cast<unsigned char>(key[i])))
      return false;
  return true;
}

}  // namespace dbtext
