/*
 * Collects placeholder names in one pass over the statement text, jumping over quoted stretches
 * and doubled colons.
 */
#include "platform/remote/StatementParams.h"

#include <algorithm>

#include "platform/rtl/StringUtils.h"

namespace {

bool isNameChar(char16_t c) {
  return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') ||
         c == u'_';
}

}  // namespace

std::vector<UnicodeString> StatementParamNames(const UnicodeString& text) {
  std::vector<UnicodeString> names;
  const std::u16string_view s = text.view();
  for (size_t i = 0; i < s.size(); ++i) {
    const char16_t c = s[i];
    if (c == u'\'' || c == u'"') {
      const size_t close = s.find(c, i + 1);
      // An unclosed quote runs to the end of the text, so nothing after it counts. A doubled quote
      // inside a literal reads as two adjacent literals.
      if (close == std::u16string_view::npos) break;
      i = close;
    } else if (c == u':') {
      if (i + 1 < s.size() && s[i + 1] == u':') {
        ++i;
        continue;
      }
      size_t end = i + 1;
      while (end < s.size() && isNameChar(s[end])) ++end;
      if (end == i + 1) continue;
      UnicodeString name(s.substr(i + 1, end - i - 1));
      // Names are compared without case and the first spelling stays: ":Id, :ID" gives only Id.
      if (std::none_of(names.begin(), names.end(),
                       [&](const UnicodeString& n) { return SameText(n, name); }))
        names.push_back(name);
      i = end - 1;
    }
  }
  return names;
}
