/*
 * Copies a caption without its accelerator marks.
 */
#include "platform/vcl/Hotkey.h"

#include <string>

UnicodeString StripHotkey(const UnicodeString& caption) {
  const std::u16string_view text = caption.view();
  std::u16string shown;
  shown.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // Stepping past the mark keeps the second "&" of "&&"; "A&" gives "A".
    if (text[i] == u'&' && ++i == text.size()) break;
    shown += text[i];
  }
  return UnicodeString(shown);
}
