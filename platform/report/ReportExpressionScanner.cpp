#include "platform/report/ReportExpressionScanner.h"

#include <string_view>

namespace {

// The index just past the quoted run that starts at `open` (a ' or a "), or npos when the
// run never closes. Inside single quotes a doubled quote stands for one.
size_t skipQuoted(std::u16string_view s, size_t open) {
  const char16_t quote = s[open];
  for (size_t i = open + 1; i < s.size(); ++i) {
    if (s[i] != quote) continue;
    if (quote == u'\'' && i + 1 < s.size() && s[i + 1] == u'\'') {
      ++i;
      continue;
    }
    return i + 1;
  }
  return std::u16string_view::npos;
}

// The index of the "]" that closes the expression opened at `open`, or npos.
size_t findClose(std::u16string_view s, size_t open) {
  int depth = 0;
  size_t i = open;
  while (i < s.size()) {
    const char16_t c = s[i];
    if (c == u'\'' || c == u'"') {
      i = skipQuoted(s, i);
      if (i == std::u16string_view::npos) return i;
      continue;
    }
    if (c == u'[') ++depth;
    if (c == u']' && --depth == 0) return i;
    ++i;
  }
  return std::u16string_view::npos;
}

void appendText(std::vector<ReportTextPart>& parts, std::u16string_view text) {
  if (text.empty()) return;
  if (!parts.empty() && parts.back().kind == ReportTextPart::Kind::Text) {
    parts.back().text += text;
  } else {
    parts.push_back({ReportTextPart::Kind::Text, UnicodeString(text)});
  }
}

}  // namespace

std::vector<ReportTextPart> SplitReportText(const UnicodeString& text) {
  const std::u16string_view s = text.view();
  std::vector<ReportTextPart> parts;
  size_t start = 0;
  while (start < s.size()) {
    const size_t open = s.find(u'[', start);
    if (open == std::u16string_view::npos) break;
    const size_t close = findClose(s, open);
    if (close == std::u16string_view::npos) {
      appendText(parts, s.substr(start, open + 1 - start));
      start = open + 1;
      continue;
    }
    appendText(parts, s.substr(start, open - start));
    parts.push_back(
        {ReportTextPart::Kind::Expression, UnicodeString(s.substr(open + 1, close - open - 1))});
    start = close + 1;
  }
  appendText(parts, s.substr(start));
  return parts;
}
