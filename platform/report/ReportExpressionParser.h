#pragma once
// Reads one report expression and computes its value as it reads (recursive descent).
// Grammar, loosest binding first:
//   comparison := sum [ ("=" | "<>" | "<" | ">" | "<=" | ">=") sum ]
//   sum        := product { ("+" | "-") product }
//   product    := unary { ("*" | "/") unary }
//   unary      := ("-" | "+") unary | primary
//   primary    := number | 'text' | "(" comparison ")" | "<" named ">" | named
//   named      := name "(" [ comparison { "," comparison } ] ")"   a function
//               | name "." "\"" field "\""                        a dataset field
//               | name                                            a system value or variable
// Failures throw Exception with the detail alone (positions are 1-based); the caller adds
// the expression's text.
// Thread rule: user-interface thread (reads the context). One parser reads one expression.

#include <string_view>
#include <vector>

#include "platform/report/ReportExpression.h"
#include "platform/rtl/UnicodeString.h"
#include "platform/rtl/Variant.h"

namespace report_expression {

class ExpressionParser {
 public:
  // Borrows `text` and `context` for the parser's life.
  ExpressionParser(std::u16string_view text, ReportExpressionContext& context);

  // The value of the whole text.
  Variant evaluate();

 private:
  Variant comparison();
  Variant sum();
  Variant product();
  Variant unary();
  Variant primary();
  Variant named(const UnicodeString& name);
  Variant count();
  std::vector<Variant> arguments();
  Variant number();
  UnicodeString quotedText();
  UnicodeString fieldName();
  UnicodeString identifier();

  void skipBlanks() noexcept;
  bool atEnd() const noexcept { return pos_ >= text_.size(); }
  // Whether the next characters (after blanks) are `what`; if so, they are consumed.
  bool take(std::u16string_view what) noexcept;
  void expect(char16_t c);
  int position() const noexcept { return static_cast<int>(pos_) + 1; }

  std::u16string_view text_;
  size_t pos_ = 0;
  int depth_ = 0;  // nesting of unary operands, parentheses and arguments
  ReportExpressionContext& context_;
};

}  // namespace report_expression
