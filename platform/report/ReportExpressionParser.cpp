/*
 * Computes an expression's value in one pass, with no syntax tree: each grammar level calls the
 * next tighter one and combines the operands as soon as they are read. The methods share pos_,
 * which only moves forward and, after a successful read, stands just past what was consumed. Names
 * lead to named(), which turns to the function table, the system values or the report's context.
 * Nothing resets pos_, so evaluate() works once per parser. A syntax error late in the text shows
 * up only after the earlier operands have been evaluated.
 */
#include "platform/report/ReportExpressionParser.h"

#include <charconv>
#include <string>

#include "platform/report/ReportExpressionFunctions.h"
#include "platform/report/ReportExpressionMessages.h"
#include "platform/report/ReportExpressionValues.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/StringUtils.h"

namespace report_expression {

namespace msg = report_expression_messages;

namespace {

// Deeper nesting is refused before it can exhaust the stack.
constexpr int kMaxDepth = 200;

// Counts one level of nesting for its scope.
class DepthGuard {
 public:
  DepthGuard(int& depth, int position) : depth_(depth) {
    if (++depth_ > kMaxDepth) {
      // A constructor that throws gets no destructor call, so the level is given back here.
      --depth_;
      throw Exception(msg::TooDeep(position));
    }
  }
  ~DepthGuard() { --depth_; }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;

 private:
  int& depth_;
};

bool isDigit(char16_t c) noexcept { return c >= u'0' && c <= u'9'; }

// Latin letters and those of the Latin-1 supplement and beyond (ñ, á).
bool isNameStart(char16_t c) noexcept {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || c >= 0x00C0;
}

// System values end in "#" (PAGE#).
bool isNamePart(char16_t c) noexcept { return isNameStart(c) || isDigit(c) || c == u'#'; }

struct ComparisonToken {
  std::u16string_view text;
  Comparison op;
};

// Two-character operators first, so that "<=" is not read as "<".
constexpr ComparisonToken kComparisons[] = {
    {u"<=", Comparison::LessOrEqual}, {u">=", Comparison::GreaterOrEqual},
    {u"<>", Comparison::NotEqual},    {u"=", Comparison::Equal},
    {u"<", Comparison::Less},         {u">", Comparison::Greater},
};

}  // namespace

ExpressionParser::ExpressionParser(std::u16string_view text, ReportExpressionContext& context)
    : text_(text), context_(context) {}

Variant ExpressionParser::evaluate() {
  skipBlanks();
  if (atEnd()) throw Exception(msg::EmptyExpression());
  Variant value = comparison();
  skipBlanks();
  // Anything left after a complete comparison is an error: "1 2" reports '2' at position 3.
  if (!atEnd()) throw Exception(msg::UnexpectedCharacter(text_[pos_], position()));
  return value;
}

Variant ExpressionParser::comparison() {
  Variant left = sum();
  // At most one comparison is read per level. In "1<2<3" the second "<" is left over and
  // evaluate() rejects it; a chain needs parentheses.
  for (const ComparisonToken& token : kComparisons) {
    if (take(token.text)) {
      const Variant right = sum();
      return Variant(Compare(token.op, left, right));
    }
  }
  return left;
}

Variant ExpressionParser::sum() {
  Variant value = product();
  // Looping rather than recursing groups from the left: 10-4-3 is (10-4)-3 = 3, not 10-(4-3) = 9.
  // product() does the same for * and /.
  for (;;) {
    if (take(u"+")) {
      value = Calculate(Arithmetic::Add, value, product());
    } else if (take(u"-")) {
      value = Calculate(Arithmetic::Subtract, value, product());
    } else {
      return value;
    }
  }
}

Variant ExpressionParser::product() {
  Variant value = unary();
  for (;;) {
    if (take(u"*")) {
      value = Calculate(Arithmetic::Multiply, value, unary());
    } else if (take(u"/")) {
      value = Calculate(Arithmetic::Divide, value, unary());
    } else {
      return value;
    }
  }
}

Variant ExpressionParser::unary() {
  // Signs, parentheses and function arguments all recurse through here, so this one guard limits
  // every kind of nesting. "((1))" reaches depth 3.
  const DepthGuard guard(depth_, position());
  // A sign binds tighter than * and /, so -2*3 is (-2)*3. Recursion lets signs repeat: --3 gives
  // 3.
  if (take(u"-")) return Negate(unary());
  if (take(u"+")) return unary();
  return primary();
}

Variant ExpressionParser::primary() {
  skipBlanks();
  if (atEnd()) throw Exception(msg::ValueExpected(position()));
  const char16_t c = text_[pos_];
  // A number has to start with a digit: ".5" falls through to the unexpected character error.
  if (isDigit(c)) return number();
  if (c == u'\'') return Variant(quotedText());
  if (take(u"(")) {
    Variant value = comparison();
    expect(u')');
    return value;
  }
  // No clash with the less-than operator: an operand is expected here, while comparison() looks
  // for its operator only after a whole operand.
  if (take(u"<")) {
    skipBlanks();
    const UnicodeString name = identifier();
    if (name.isEmpty()) throw Exception(msg::ValueExpected(position()));
    Variant value = named(name);
    expect(u'>');
    return value;
  }
  if (isNameStart(c)) return named(identifier());
  throw Exception(msg::UnexpectedCharacter(c, position()));
}

// The character after the name decides what it is: "(" a function, "." a dataset field, anything
// else a plain value.
Variant ExpressionParser::named(const UnicodeString& name) {
  if (take(u"(")) {
    // Must come before arguments(), which would evaluate the band's name as a variable.
    if (SameText(name, u"COUNT")) return count();
    return CallFunction(name, arguments());
  }
  if (take(u".")) {
    const UnicodeString field = fieldName();
    return context_.fieldValue(name, field);
  }
  // System values come first, so a report variable called DATE or PAGE# is hidden by them.
  if (std::optional<Variant> system = SystemValue(name, context_)) return *system;
  if (std::optional<Variant> variable = context_.variableValue(name)) return *variable;
  throw Exception(msg::UnknownVariable(name));
}

// named() has already consumed the "(", so only the band's name and the ")" remain.
Variant ExpressionParser::count() {
  skipBlanks();
  const UnicodeString band = identifier();
  if (band.isEmpty()) throw Exception(msg::BandNameExpected());
  expect(u')');
  return Variant(static_cast<int32_t>(context_.bandCount(band)));
}

std::vector<Variant> ExpressionParser::arguments() {
  std::vector<Variant> values;
  // Only an empty list may close here. After a comma a value is required, so "F(1,)" fails on the
  // ")".
  if (take(u")")) return values;
  for (;;) {
    values.push_back(comparison());
    if (take(u",")) continue;
    expect(u')');
    return values;
  }
}

Variant ExpressionParser::number() {
  const size_t start = pos_;
  while (!atEnd() && isDigit(text_[pos_])) ++pos_;
  bool decimal = false;
  // The point belongs to the number only when a digit follows: "1.5" is read whole, while "1."
  // leaves the point unread.
  if (pos_ + 1 < text_.size() && text_[pos_] == u'.' && isDigit(text_[pos_ + 1])) {
    decimal = true;
    ++pos_;
    while (!atEnd() && isDigit(text_[pos_])) ++pos_;
  }
  // Digits and "." only, so the narrowing is exact and from_chars ignores the locale.
  const std::string ascii(text_.begin() + start, text_.begin() + pos_);
  if (!decimal) {
    int32_t whole = 0;
    const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), whole);
    // A whole number beyond 32 bits fails this test and is read as a double below. The sign is not
    // part of the literal, so -2147483648 is 2147483648 as a double, then negated.
    if (error == std::errc() && end == ascii.data() + ascii.size()) return Variant(whole);
  }
  double real = 0;
  std::from_chars(ascii.data(), ascii.data() + ascii.size(), real);
  return Variant(real);
}

UnicodeString ExpressionParser::quotedText() {
  // Kept for the error message, because pos_ will be at the end of the text when a missing quote
  // is noticed.
  const int opening = position();
  UnicodeString value;
  ++pos_;
  for (;;) {
    if (atEnd()) throw Exception(msg::UnclosedText(opening));
    const char16_t c = text_[pos_++];
    if (c != u'\'') {
      value += c;
    } else if (!atEnd() && text_[pos_] == u'\'') {
      value += c;
      ++pos_;
    } else {
      return value;
    }
  }
}

UnicodeString ExpressionParser::fieldName() {
  skipBlanks();
  if (atEnd() || text_[pos_] != u'"') throw Exception(msg::FieldNameExpected(position()));
  const int opening = position();
  // The first double quote closes the name, as there is no escape for one inside it. Blanks in the
  // name are kept.
  const size_t close = text_.find(u'"', pos_ + 1);
  if (close == std::u16string_view::npos) throw Exception(msg::UnclosedFieldName(opening));
  UnicodeString name(text_.substr(pos_ + 1, close - pos_ - 1));
  pos_ = close + 1;
  return name;
}

// Gives the empty text and leaves pos_ alone when no name starts here; count() and primary() test
// for that to raise their own errors.
UnicodeString ExpressionParser::identifier() {
  const size_t start = pos_;
  if (!atEnd() && isNameStart(text_[pos_])) {
    while (!atEnd() && isNamePart(text_[pos_])) ++pos_;
  }
  return UnicodeString(text_.substr(start, pos_ - start));
}

// Every character up to the space counts as blank, tabs and line breaks included.
void ExpressionParser::skipBlanks() noexcept {
  while (!atEnd() && text_[pos_] <= u' ') ++pos_;
}

bool ExpressionParser::take(std::u16string_view what) noexcept {
  // Blanks are consumed even when the match fails, so a later position() points at the next token
  // rather than at the gap before it.
  skipBlanks();
  // substr throws when pos_ is past the end, which would end the program in a noexcept function,
  // so pos_ must never exceed text_.size(). Near the end it returns a shorter piece, which does
  // not match.
  if (text_.substr(pos_, what.size()) != what) return false;
  pos_ += what.size();
  return true;
}

void ExpressionParser::expect(char16_t c) {
  if (take(std::u16string_view(&c, 1))) return;
  const char16_t quoted[] = {u'\'', c, u'\'', 0};
  throw Exception(msg::Missing(quoted, position()));
}

}  // namespace report_expression
