/*
 * Adds a condition to an SQL statement in one pass over its text, without parsing it. findClauses
 * steps over quoted text and comments, counts parentheses, and returns the offsets of the
 * top-level WHERE and of the closing part. AddQbeCondition cuts the same statement at those
 * offsets and joins the pieces around the condition.
 */
#include "suite/controls/QbeStatement.h"

#include <array>
#include <string_view>

#include "platform/rtl/StringUtils.h"

namespace {

constexpr std::array<std::u16string_view, 11> kClosingWords{
    u"GROUP", u"HAVING", u"WINDOW", u"ORDER",     u"LIMIT", u"OFFSET",
    u"FETCH", u"FOR",    u"UNION",  u"INTERSECT", u"EXCEPT"};

bool wordChar(char16_t c) {
  return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') ||
         c == u'_';
}

// Where the top-level WHERE and the closing part start (-1 for WHERE when there is none;
// the text's length when nothing closes it).
struct Clauses {
  int where = -1;
  int closing;
};

Clauses findClauses(std::u16string_view text) {
  const int length = static_cast<int>(text.size());
  Clauses found{-1, length};
  int depth = 0;
  int i = 0;
  while (i < length) {
    const char16_t c = text[static_cast<size_t>(i)];
    const char16_t next = i + 1 < length ? text[static_cast<size_t>(i) + 1] : u'\0';
    if (c == u'\'' || c == u'"') {  // a doubled quote stays inside
      int end = i + 1;
      while (end < length) {
        if (text[static_cast<size_t>(end)] == c) {
          // In 'O''Brien' the two inner quotes are skipped as a pair; otherwise the text would
          // seem to end after the O.
          if (end + 1 < length && text[static_cast<size_t>(end) + 1] == c) {
            end += 2;
            continue;
          }
          break;
        }
        ++end;
      }
      // An unclosed quote leaves end at length, so i becomes length + 1 and the loop still stops.
      i = end + 1;
    } else if (c == u'-' && next == u'-') {
      const size_t end = text.find(u'\n', static_cast<size_t>(i));
      i = end == std::u16string_view::npos ? length : static_cast<int>(end);
    } else if (c == u'/' && next == u'*') {
      const size_t end = text.find(u"*/", static_cast<size_t>(i) + 2);
      i = end == std::u16string_view::npos ? length : static_cast<int>(end) + 2;
    } else if (c == u'(') {
      ++depth;
      ++i;
    } else if (c == u')') {
      // A stray closing parenthesis must not take depth below zero, or a later top-level WHERE
      // would be missed.
      if (depth > 0) --depth;
      ++i;
    } else if (c == u';' && depth == 0) {
      found.closing = i;
      return found;
    } else if (wordChar(c)) {
      // Words are taken whole, so ORDER_ID does not count as ORDER.
      int end = i;
      while (end < length && wordChar(text[static_cast<size_t>(end)])) ++end;
      if (depth == 0) {
        const UnicodeString word = UpperCase(
            UnicodeString(text.substr(static_cast<size_t>(i), static_cast<size_t>(end - i))));
        if (word == u"WHERE" && found.where < 0) found.where = i;
        for (std::u16string_view closing : kClosingWords) {
          if (word.view() == closing) {
            found.closing = i;
            return found;
          }
        }
      }
      i = end;
    } else {
      ++i;
    }
  }
  return found;
}

}  // namespace

UnicodeString AddQbeCondition(const UnicodeString& statement, const UnicodeString& condition) {
  if (Trim(condition).isEmpty()) return statement;
  const Clauses clauses = findClauses(statement.view());
  const UnicodeString closing = TrimLeft(statement.substr(clauses.closing));
  const UnicodeString tail = closing.isEmpty() ? UnicodeString() : u" " + closing;
  if (clauses.where < 0)
    return TrimRight(statement.substr(0, clauses.closing)) + u" WHERE " + condition + tail;
  // The 5 is the length of WHERE. In "SELECT A FROM T WHERE X=1 ORDER BY A", where is 16 and
  // closing is 26, so own is 21 and the five characters from there trim to "X=1"; the tail becomes
  // " ORDER BY A".
  const int own = clauses.where + 5;
  return statement.substr(0, clauses.where) + u"WHERE (" +
         Trim(statement.substr(own, clauses.closing - own)) + u") AND (" + condition + u")" + tail;
}
