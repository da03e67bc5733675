/*
 * Splits SQL text into upper-case words in one left-to-right pass, stepping over comments and
 * quoted parts so that their contents do not count. Each word records whether an opening
 * parenthesis follows it, which lets ReplacesRows tell the conflict clause from the function of
 * the same name.
 */
#include "server/storage/SqliteWords.h"

#include <cctype>

#include "server/storage/SqlValue.h"

namespace zuvararu {

namespace {

bool WordChar(char c) {
  const auto u = static_cast<unsigned char>(c);
  // Bytes from 0x80 up count as word characters, so a UTF-8 name stays one word.
  return std::isalnum(u) || c == '_' || c == '$' || u >= 0x80;
}

// The index just past the quoted text or identifier opened at `open`; a doubled closing
// quote stays inside.
size_t PastQuoted(const std::string& sql, size_t open, char close) {
  size_t j = open + 1;
  while (j < sql.size()) {
    if (sql[j] == close) {
      // In 'a''b' the middle pair is skipped and the last quote ends the text; a bracketed name
      // ends at its first bracket.
      if (close != ']' && j + 1 < sql.size() && sql[j + 1] == close) {
        j += 2;
        continue;
      }
      return j + 1;
    }
    ++j;
  }
  return sql.size();
}

}  // namespace

std::vector<StatementWord> SqliteWords(const std::string& sql) {
  std::vector<StatementWord> words;
  bool pendingCall = false;  // the last word may still be followed by '('
  size_t i = 0;
  while (i < sql.size()) {
    const char c = sql[i];
    const char next = i + 1 < sql.size() ? sql[i + 1] : '\0';
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
    } else if (c == '-' && next == '-') {
      const size_t end = sql.find('\n', i);
      i = end == std::string::npos ? sql.size() : end;
    } else if (c == '/' && next == '*') {
      const size_t end = sql.find("*/", i + 2);
      i = end == std::string::npos ? sql.size() : end + 2;
    } else if (c == '\'' || c == '"' || c == '`' || c == '[') {
      i = PastQuoted(sql, i, c == '[' ? ']' : c);
      pendingCall = false;
    } else if (WordChar(c)) {
      const size_t start = i;
      while (i < sql.size() && WordChar(sql[i])) ++i;
      words.push_back(StatementWord{UpperAscii(sql.substr(start, i - start)), false});
      pendingCall = true;
    } else {
      // Blanks and comments leave pendingCall set, so "replace (a, b, c)" is a call, whereas in
      // "REPLACE INTO t(a)" only T is marked.
      if (c == '(' && pendingCall) words.back().call = true;
      pendingCall = false;
      ++i;
    }
  }
  return words;
}

bool ReplacesRows(const std::vector<StatementWord>& words) {
  for (const StatementWord& word : words)
    if (word.text == "REPLACE" && !word.call) return true;
  return false;
}

}  // namespace zuvararu
