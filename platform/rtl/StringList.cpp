/*
 * Holds an ordered vector of texts and turns it into two flat forms and back: lines ended by CR
 * LF, and items separated by commas. Reading, overwriting and deleting an item share the bounds
 * check in operator[], which throws before the vector changes. Both parsers empty the list first,
 * then append one item per piece while scanning a view of the argument.
 */
#include "platform/rtl/StringList.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/StringUtils.h"

namespace {

bool isBlank(char16_t c) { return c <= 32; }

// Looks for just the characters that end or quote an item in setCommaText, so an item left bare is
// read back whole.
bool needsQuotes(std::u16string_view item) {
  for (const char16_t c : item) {
    if (isBlank(c) || c == u',' || c == u'"') return true;
  }
  return false;
}

}  // namespace

const UnicodeString& TStringList::operator[](int index) const {
  if (index < 0 || index >= Count()) {
    throw EListError(u"Índice de lista fuera de límites (" + IntToStr(index) + u")");
  }
  return items_[static_cast<size_t>(index)];
}

void TStringList::setString(int index, const UnicodeString& text) {
  (void)(*this)[index];
  items_[static_cast<size_t>(index)] = text;
}

int TStringList::Add(const UnicodeString& text) {
  items_.push_back(text);
  return Count() - 1;
}

void TStringList::Insert(int index, const UnicodeString& text) {
  // index may equal Count(), which appends; operator[] would reject that position, so the check is
  // separate.
  if (index < 0 || index > Count()) {
    throw EListError(u"Índice de lista fuera de límites (" + IntToStr(index) + u")");
  }
  items_.insert(items_.begin() + index, text);
}

void TStringList::Delete(int index) {
  (void)(*this)[index];
  items_.erase(items_.begin() + index);
}

int TStringList::IndexOf(const UnicodeString& text) const noexcept {
  for (size_t i = 0; i < items_.size(); ++i) {
    if (SameText(items_[i], text)) return static_cast<int>(i);
  }
  return -1;
}

UnicodeString TStringList::Text() const {
  UnicodeString out;
  for (const UnicodeString& item : items_) out += item + u"\r\n";
  return out;
}

void TStringList::setText(const UnicodeString& text) {
  items_.clear();
  const std::u16string_view v = text.view();
  size_t start = 0;
  for (size_t i = 0; i < v.size(); ++i) {
    if (v[i] != u'\r' && v[i] != u'\n') continue;
    items_.emplace_back(v.substr(start, i - start));
    // CR LF counts as one break. Without this skip, "a\r\nb" would give a, an empty item and b.
    if (v[i] == u'\r' && i + 1 < v.size() && v[i + 1] == u'\n') ++i;
    start = i + 1;
  }
  if (start < v.size()) items_.emplace_back(v.substr(start));
}

UnicodeString TStringList::CommaText() const {
  // A single empty item must survive the round trip, so it is written as "".
  if (items_.size() == 1 && items_[0].isEmpty()) return u"\"\"";
  UnicodeString out;
  for (size_t i = 0; i < items_.size(); ++i) {
    if (i > 0) out += u',';
    const UnicodeString& item = items_[i];
    if (needsQuotes(item.view())) {
      out += u"\"" + ReplaceAll(item, u"\"", u"\"\"") + u"\"";
    } else {
      out += item;
    }
  }
  return out;
}

void TStringList::setCommaText(const UnicodeString& text) {
  items_.clear();
  const std::u16string_view v = text.view();
  size_t i = 0;
  auto skipBlanks = [&] {
    while (i < v.size() && isBlank(v[i])) ++i;
  };
  skipBlanks();
  while (i < v.size()) {
    std::u16string item;
    if (v[i] == u'"') {
      // Quoted: up to the next lone quote; a doubled quote stands for one. An unclosed
      // quote takes the rest of the text.
      for (++i; i < v.size(); ++i) {
        if (v[i] != u'"') {
          item += v[i];
        } else if (i + 1 < v.size() && v[i + 1] == u'"') {
          item += u'"';
          ++i;
        } else {
          ++i;
          break;
        }
      }
    } else {
      while (i < v.size() && !isBlank(v[i]) && v[i] != u',') item += v[i++];
    }
    // Runs for an empty item too: in ",a" the comma stops the scan at once, "" is added, and the
    // comma is consumed below, so each pass moves i forward.
    items_.emplace_back(std::u16string_view(item));
    skipBlanks();
    // The comma is optional, since blanks alone separate: "a b" gives a and b, as does "a , b".
    if (i < v.size() && v[i] == u',') {
      ++i;
      // A comma that ends the text still separates: "a," is a and the empty item.
      if (i == v.size()) items_.emplace_back();
      skipBlanks();
    }
  }
}
