// Fuzz target: the host's extra-parameter text through SplitParameterText.
//
// Input: the text, one byte a character (code 0 to 254 as itself), except that byte 255
// takes the next two bytes as one UTF-16 unit, high byte first (lone surrogates too).
// Checks what the header promises of every result: each item and the remainder are
// trimmed pieces of the text, in the text's order; no item begins with AND and the
// remainder is empty or does.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/FuzzCheck.h"
#include "module/entry/SepararParametros.h"

namespace {

std::u16string textOf(const uint8_t* data, size_t size) {
  std::u16string text;
  for (size_t i = 0; i < size; ++i) {
    if (data[i] != 0xFF) {
      text += static_cast<char16_t>(data[i]);
    } else if (i + 2 < size) {
      text += static_cast<char16_t>(data[i + 1] << 8 | data[i + 2]);
      i += 2;
    }
  }
  return text;
}

bool isTrimmed(std::u16string_view piece) {
  return piece.empty() || (piece.front() > 32 && piece.back() > 32);
}

bool beginsWithAnd(std::u16string_view piece) {
  if (piece.size() < 3) return false;
  for (size_t i = 0; i < 3; ++i) {
    char16_t c = piece[i];
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    if (c != u"AND"[i]) return false;
  }
  return true;
}

std::string utf8(std::u16string_view piece) { return UnicodeString(piece).toUtf8(); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::u16string whole = textOf(data, size);
  UnicodeString text(whole);
  TStringList items;
  SplitParameterText(text, items);

  FuzzCheck(text.isEmpty() || beginsWithAnd(text.view()), "the remainder does not begin with AND",
            [&] { return utf8(text.view()); });
  FuzzCheck(isTrimmed(text.view()), "the remainder is not trimmed",
            [&] { return utf8(text.view()); });
  FuzzCheck(whole.find(text.view()) != std::u16string::npos, "the remainder is not in the text",
            [&] { return utf8(text.view()); });
  size_t from = 0;
  for (const UnicodeString& item : items.items()) {
    const std::u16string_view piece = item.view();
    FuzzCheck(!beginsWithAnd(piece), "an item begins with AND", [&] { return utf8(piece); });
    FuzzCheck(isTrimmed(piece), "an item is not trimmed", [&] { return utf8(piece); });
    const size_t at = whole.find(piece, from);
    FuzzCheck(at != std::u16string::npos, "an item is not the next piece of the text",
              [&] { return utf8(piece); });
    from = at + piece.size();
  }
  return 0;
}
