#include <string_view>
#include <utility>
#include <vector>

#include "module/entry/SepararParametros.h"

namespace {

constexpr char16_t kBlank = u' ';
constexpr char16_t kQuote = u'"';

bool isTrimmable(char16_t c) { return c <= 32; }

std::u16string_view trimmed(std::u16string_view v) {
  while (!v.empty() && isTrimmable(v.front())) v.remove_prefix(1);
  while (!v.empty() && isTrimmable(v.back())) v.remove_suffix(1);
  return v;
}

bool beginsWithAnd(std::u16string_view item) {
  constexpr std::u16string_view kAnd = u"AND";
  if (item.size() < kAnd.size()) return false;
  for (size_t i = 0; i < kAnd.size(); ++i) {
    char16_t c = item[i];
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    if (c != kAnd[i]) return false;
  }
  return true;
}

UnicodeString toText(std::u16string_view v) { return UnicodeString(v); }

}  // namespace

// The rest of the text is a view that only shrinks: a pass removes leading characters and
// trims, so its last significant character (code above 32) never moves. That makes "the
// token, trimmed, equals the rest, trimmed" the same as "the scan has reached the last
// significant character", which keeps every pass linear instead of comparing texts.
void SplitParameterText(UnicodeString& text, TStringList& items) {
  std::vector<UnicodeString> found;
  const std::u16string_view whole = text.view();
  size_t lastSignificant = whole.size();
  for (size_t i = whole.size(); i > 0; --i) {
    if (!isTrimmable(whole[i - 1])) {
      lastSignificant = i - 1;
      break;
    }
  }

  // The first pass sees the text untrimmed; later passes see it trimmed.
  std::u16string_view rest = whole;
  while (!trimmed(rest).empty()) {
    const size_t restEnd = lastSignificant - static_cast<size_t>(rest.data() - whole.data());
    for (size_t i = 0; i < rest.size(); ++i) {
      const char16_t c = rest[i];
      if (c == kBlank || (c != kQuote && i >= restEnd)) {
        // The token is the rest's first i characters (plus c itself when c is no blank).
        const size_t tokenLength = c == kBlank ? i : i + 1;
        found.push_back(toText(trimmed(rest.substr(0, tokenLength))));
        rest = trimmed(rest.substr(tokenLength));
        break;
      }
      if (c == kQuote) {
        // The rest's first character goes, quote or not; the item runs to the next quote.
        std::u16string_view afterFirst = rest.substr(1);
        const size_t quote = afterFirst.find(kQuote);
        if (quote == std::u16string_view::npos) {
          found.push_back(UnicodeString());
          rest = trimmed(afterFirst);
        } else {
          found.push_back(toText(trimmed(afterFirst.substr(0, quote))));
          rest = trimmed(afterFirst.substr(quote + 1));
        }
        break;
      }
    }
  }

  // Items beginning with AND leave the list; the text keeps the first of them. One forward
  // walk gives what a backward walk deleting them one by one gives, without the deletions.
  UnicodeString remainder;
  bool haveRemainder = false;
  for (UnicodeString& item : found) {
    if (!beginsWithAnd(item.view())) {
      items.Add(item);
    } else if (!haveRemainder) {
      remainder = std::move(item);
      haveRemainder = true;
    }
  }
  text = remainder;
}
