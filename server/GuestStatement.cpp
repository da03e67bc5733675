#include "server/GuestStatement.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <stdexcept>
#include <string_view>

#include "server/storage/ClientFunctions.h"

namespace zuvararu {

namespace {

// A statement refused, with its reason; caught at the top of CheckGuestStatement.
struct Refusal : std::runtime_error {
  Refusal(const std::string& why, bool malformedText)
      : std::runtime_error(why), malformed(malformedText) {}
  bool malformed;
};

[[noreturn]] void Refuse(const std::string& why) { throw Refusal(why, false); }
// A text no database would read as a statement.
[[noreturn]] void Malformed(const std::string& why) { throw Refusal(why, true); }

enum class Kind { Word, Quoted, String, Number, Parameter, Symbol, End };

struct Token {
  Kind kind = Kind::End;
  std::string text;  // a word upper case; a quoted name or text without its quotes; a symbol
  int parameter = -1;
};

bool Letter(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool NameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
bool Digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// The text between quotes opened at `open`, a doubled quote taken as one; `open` moves past
// the closing quote.
std::string Quoted(const std::string& sql, size_t& at) {
  const char quote = sql[at];
  std::string text;
  for (size_t i = at + 1; i < sql.size(); ++i) {
    if (sql[i] != quote) {
      text += sql[i];
      continue;
    }
    if (i + 1 < sql.size() && sql[i + 1] == quote) {
      text += quote;
      ++i;
      continue;
    }
    at = i + 1;
    return text;
  }
  Malformed("unterminated quote");
}

// The tokens of `sql` as both databases read them; refuses what neither the module nor the
// suite writes (other operators, prefixed or dollar-quoted texts, `::` casts, positional
// placeholders, text after the first statement).
std::vector<Token> Tokens(const std::string& sql) {
  std::vector<Token> tokens;
  int parameters = 0;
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
      if (end == std::string::npos) Malformed("unterminated comment");
      i = end + 2;
    } else if (c == '\'') {
      if (i > 0 && NameChar(sql[i - 1])) Refuse("prefixed text literal");
      Token t{Kind::String, Quoted(sql, i)};
      if (t.text.size() > static_cast<size_t>(kMaxClientLiteralBytes)) Refuse("text too long");
      tokens.push_back(std::move(t));
    } else if (c == '"') {
      tokens.push_back({Kind::Quoted, Upper(Quoted(sql, i))});
    } else if (Letter(c)) {
      const size_t start = i;
      while (i < sql.size() && NameChar(sql[i])) ++i;
      tokens.push_back({Kind::Word, Upper(sql.substr(start, i - start))});
    } else if (Digit(c) || (c == '.' && Digit(next))) {
      const size_t start = i;
      while (i < sql.size() && Digit(sql[i])) ++i;
      if (i < sql.size() && sql[i] == '.')
        for (++i; i < sql.size() && Digit(sql[i]);) ++i;
      if (i < sql.size() && (sql[i] == 'e' || sql[i] == 'E')) {
        size_t j = i + 1;
        if (j < sql.size() && (sql[j] == '+' || sql[j] == '-')) ++j;
        if (j < sql.size() && Digit(sql[j])) {
          i = j;
          while (i < sql.size() && Digit(sql[i])) ++i;
        }
      }
      if (i < sql.size() && NameChar(sql[i])) Malformed("malformed number");
      tokens.push_back({Kind::Number, sql.substr(start, i - start)});
    } else if (c == ':' && NameChar(next)) {
      for (++i; i < sql.size() && NameChar(sql[i]);) ++i;
      tokens.push_back({Kind::Parameter, "", parameters++});
    } else if (c == ';') {
      for (++i; i < sql.size(); ++i)
        if (!std::isspace(static_cast<unsigned char>(sql[i])) && sql[i] != ';')
          Refuse("more than one statement");
    } else {
      static constexpr std::string_view kTwo[] = {"<>", "!=", "<=", ">=", "=="};
      const std::string_view two(sql.data() + i, std::min<size_t>(2, sql.size() - i));
      if (std::find(std::begin(kTwo), std::end(kTwo), two) != std::end(kTwo)) {
        tokens.push_back({Kind::Symbol, std::string(two)});
        i += 2;
      } else if (std::string_view("(),.*+-/%=<>").find(c) != std::string_view::npos) {
        tokens.push_back({Kind::Symbol, std::string(1, c)});
        ++i;
      } else {
        Refuse(std::string("operator or character ") + c);
      }
    }
  }
  tokens.push_back({Kind::End, ""});
  return tokens;
}

bool Is(const Token& t, std::string_view symbolOrWord) {
  return (t.kind == Kind::Symbol || t.kind == Kind::Word) && t.text == symbolOrWord;
}

template <size_t N>
bool Among(const std::string& word, const std::string_view (&list)[N]) {
  return std::find(std::begin(list), std::end(list), word) != std::end(list);
}

// Words of a read's structure; the first ones may stand before a parenthesis.
constexpr std::string_view kKeywordsBeforeParenthesis[] = {
    "SELECT",  "DISTINCT", "ALL",    "FROM",   "JOIN", "ON",    "WHERE", "AND",
    "OR",      "NOT",      "IN",     "EXISTS", "WHEN", "THEN",  "ELSE",  "CASE",
    "BETWEEN", "LIKE",     "ESCAPE", "HAVING", "BY",   "UNION", "IS"};
constexpr std::string_view kOtherKeywords[] = {"AS",   "ORDER", "GROUP", "ASC",  "DESC", "INNER",
                                               "LEFT", "OUTER", "CROSS", "NULL", "END",  "CAST"};
// Words either database reads as something other than a name: other clauses, operators,
// functions called without parentheses, other statements.
constexpr std::string_view kRefusedWords[] = {"WITH",
                                              "RECURSIVE",
                                              "OVER",
                                              "WINDOW",
                                              "FILTER",
                                              "PARTITION",
                                              "LATERAL",
                                              "TABLESAMPLE",
                                              "COLLATE",
                                              "GLOB",
                                              "REGEXP",
                                              "MATCH",
                                              "SIMILAR",
                                              "ILIKE",
                                              "VALUES",
                                              "FOR",
                                              "FETCH",
                                              "INTO",
                                              "INDEXED",
                                              "NATURAL",
                                              "EXCEPT",
                                              "INTERSECT",
                                              "USING",
                                              "RETURNING",
                                              "CURRENT_USER",
                                              "SESSION_USER",
                                              "USER",
                                              "CURRENT_ROLE",
                                              "CURRENT_SCHEMA",
                                              "CURRENT_CATALOG",
                                              "SYSTEM_USER",
                                              "ROW",
                                              "ARRAY",
                                              "OVERLAPS",
                                              "ANY",
                                              "SOME",
                                              "ONLY",
                                              "RAISE",
                                              "UPDATE",
                                              "INSERT",
                                              "DELETE",
                                              "REPLACE",
                                              "DROP",
                                              "CREATE",
                                              "ALTER",
                                              "ATTACH",
                                              "DETACH",
                                              "PRAGMA",
                                              "SET",
                                              "LIMIT",
                                              "OFFSET",
                                              "TABLE",
                                              "DEFAULT",
                                              "NOTNULL",
                                              "ISNULL"};

enum class Clause { None, Select, From, On, Where, Group, Having, Order };

struct Level {
  enum class Opener { Statement, Group, Call, Cast } opener;
  Clause clause;
  const ClientFunction* function = nullptr;
  int arguments = 0;  // commas seen plus one once anything is inside
  bool expectTable = false;
  bool inCondition = false;  // inside a condition of an outer level (a call in WHERE)
  bool inWhen = false;       // between CASE's WHEN and THEN
};

// Reads a SELECT, collecting its tables.
class ReadChecker {
 public:
  explicit ReadChecker(const std::vector<Token>& tokens) : t_(tokens) {}

  std::vector<std::string> check() {
    size_t i = 0;
    while (Is(t_[i], "(")) ++i;
    if (!Is(t_[i], "SELECT")) Refuse("not a SELECT");
    levels_.push_back({Level::Opener::Statement, Clause::None});
    for (i = 0; t_[i].kind != Kind::End; ++i) step(i);
    if (levels_.size() != 1) Malformed("unbalanced parentheses");
    if (levels_.back().expectTable) Malformed("no table after FROM");
    return tables_;
  }

 private:
  Level& level() { return levels_.back(); }

  void step(size_t& i) {
    const Token& t = t_[i];
    const Token& next = t_[i + 1];
    if (level().function && level().arguments == 0 && !Is(t, ")")) level().arguments = 1;
    switch (t.kind) {
      case Kind::Word:
        if (Among(t.text, kRefusedWords)) Refuse("word " + t.text);
        if (Among(t.text, kKeywordsBeforeParenthesis) || Among(t.text, kOtherKeywords)) {
          keyword(i);
          return;
        }
        [[fallthrough]];
      case Kind::Quoted:
        name(i);
        return;
      case Kind::Parameter:
        if (!conditional(level())) Refuse("parameter outside a condition");
        return;
      case Kind::String:
      case Kind::Number:
        return;
      case Kind::Symbol:
        break;
      case Kind::End:
        return;
    }
    if (t.text == "(") {
      open(Level::Opener::Group, nullptr);
      if (levels_[levels_.size() - 2].expectTable) {
        levels_[levels_.size() - 2].expectTable = false;
        if (!Is(next, "SELECT")) Refuse("FROM takes tables and sub-queries only");
      }
    } else if (t.text == ")") {
      close();
    } else if (t.text == ",") {
      if (level().function)
        ++level().arguments;
      else if (level().clause == Clause::From)
        level().expectTable = true;
    } else if (t.text == ".") {
      Malformed("misplaced '.'");
    }
  }

  void keyword(size_t& i) {
    const std::string& word = t_[i].text;
    if (Is(t_[i + 1], "(") && !Among(word, kKeywordsBeforeParenthesis) && word != "CAST")
      Refuse(word + " before '('");
    if (level().expectTable) Malformed("no table after FROM");
    if (word == "SELECT") {
      level().clause = Clause::Select;
      level().inCondition = false;
    } else if (word == "WHEN") {
      level().inWhen = true;
    } else if (word == "THEN" || word == "ELSE" || word == "END") {
      level().inWhen = false;
    } else if (word == "FROM" || word == "JOIN") {
      level().clause = Clause::From;
      level().expectTable = true;
    } else if (word == "ON") {
      level().clause = Clause::On;
    } else if (word == "WHERE") {
      level().clause = Clause::Where;
    } else if (word == "GROUP") {
      level().clause = Clause::Group;
    } else if (word == "HAVING") {
      level().clause = Clause::Having;
    } else if (word == "ORDER") {
      level().clause = Clause::Order;
    } else if (word == "UNION") {
      if (++compound_ >= kMaxClientCompound) Refuse("too many UNIONs");
      level().clause = Clause::None;
    } else if (word == "CAST") {
      if (!Is(t_[i + 1], "(")) Malformed("CAST without '('");
      ++i;
      open(Level::Opener::Cast, nullptr);
    } else if (word == "AS" && level().opener == Level::Opener::Cast) {
      castType(i);
    }
  }

  // CAST's type after AS, with its size in parentheses.
  void castType(size_t& i) {
    const Token& type = t_[++i];
    if (type.kind != Kind::Word || !ClientCastType(type.text)) Refuse("CAST to " + type.text);
    if (type.text == "DOUBLE" && Is(t_[i + 1], "PRECISION")) ++i;
    if (!Is(t_[i + 1], "(")) return;
    i += 2;
    while (t_[i].kind == Kind::Number || Is(t_[i], ",")) ++i;
    if (!Is(t_[i], ")")) Malformed("CAST type size");
  }

  void name(size_t& i) {
    const Token& t = t_[i];
    if (Is(t_[i + 1], "(")) {
      const ClientFunction* function = t.kind == Kind::Word ? FindClientFunction(t.text) : nullptr;
      if (!function) Refuse("function " + t.text);
      ++i;
      open(Level::Opener::Call, function);
      if (Is(t_[i + 1], "DISTINCT")) ++i;
      return;
    }
    if (level().expectTable) {
      level().expectTable = false;
      if (Is(t_[i + 1], ".")) Refuse("qualified table name");
      if (std::find(tables_.begin(), tables_.end(), t.text) == tables_.end())
        tables_.push_back(t.text);
      countTable();
      return;
    }
    // A column, perhaps after its table's name or alias; never three names deep.
    if (Is(t_[i + 1], ".")) {
      const Token& column = t_[i + 2];
      if (column.kind != Kind::Word && column.kind != Kind::Quoted && !Is(column, "*"))
        Malformed("misplaced '.'");
      if (column.kind == Kind::Word && Among(column.text, kRefusedWords))
        Refuse("word " + column.text);
      if (Is(t_[i + 3], ".") || Is(t_[i + 3], "(")) Refuse("qualified name");
      i += 2;
    }
  }

  void countTable() {
    if (++tableCount_ > kMaxClientTables) Refuse("too many tables");
  }

  // Whether a value here only decides which rows or cases count, and never becomes part of
  // the answer (or of what is sorted or grouped for it).
  static bool conditional(const Level& l) {
    return l.inCondition || l.inWhen || l.clause == Clause::Where || l.clause == Clause::On ||
           l.clause == Clause::Having;
  }

  void open(Level::Opener opener, const ClientFunction* function) {
    if (levels_.size() >= static_cast<size_t>(kMaxClientNesting)) Refuse("nested too deep");
    // A sub-query sets its own clauses; a call or a group is part of its level's clause.
    Level inner{opener, level().clause, function};
    inner.inCondition = conditional(level());
    levels_.push_back(inner);
  }

  void close() {
    if (levels_.size() <= 1) Malformed("unbalanced parentheses");
    const Level closed = levels_.back();
    if (closed.expectTable) Malformed("no table after FROM");
    if (closed.function && (closed.arguments < closed.function->minArguments ||
                            closed.arguments > closed.function->maxArguments))
      Refuse(std::string("arguments of ") + closed.function->name);
    levels_.pop_back();
  }

  const std::vector<Token>& t_;
  std::vector<Level> levels_;
  std::vector<std::string> tables_;
  int tableCount_ = 0;
  int compound_ = 0;
};

constexpr const char* kCounterTable = "GN_CORMT";

// A counter write's value: an unsigned whole number, a quoted text or a parameter.
GuestOperand Operand(const Token& t) {
  if (t.kind == Kind::Parameter) return GuestOperand{t.parameter, {}};
  if (t.kind == Kind::String) return GuestOperand{-1, t.text};
  if (t.kind == Kind::Number && std::all_of(t.text.begin(), t.text.end(), Digit)) {
    int64_t number = 0;
    const auto [end, error] = std::from_chars(t.text.data(), t.text.data() + t.text.size(), number);
    if (error == std::errc() && end == t.text.data() + t.text.size())
      return GuestOperand{-1, number};
  }
  Refuse("counter value is no number, text or parameter");
}

class WriteChecker {
 public:
  explicit WriteChecker(const std::vector<Token>& tokens) : t_(tokens) {}

  GuestShape check() {
    GuestShape shape;
    shape.tables = {kCounterTable};
    if (Is(t_[0], "UPDATE")) {
      shape.kind = GuestKind::CounterUpdate;
      expect({"UPDATE", kCounterTable, "SET", "RMT_MAXI", "="});
      shape.counter = Operand(next());
      expect({"WHERE"});
      for (int condition = 0; condition < 2; ++condition) {
        if (condition == 1) expect({"AND"});
        const std::string column = next().text;
        GuestOperand* operand = column == "COD_EMPR"   ? &shape.company
                                : column == "NOM_TABL" ? &shape.table
                                                       : nullptr;
        if (!operand || operand->parameter >= 0 || !IsNull(operand->literal))
          Refuse("counter condition on " + column);
        expect({"="});
        *operand = Operand(next());
      }
    } else {
      shape.kind = GuestKind::CounterInsert;
      expect({"INSERT", "INTO", kCounterTable, "("});
      std::vector<std::string> columns;
      for (int c = 0; c < 3; ++c) {
        if (c > 0) expect({","});
        columns.push_back(next().text);
      }
      expect({")", "VALUES", "("});
      for (int c = 0; c < 3; ++c) {
        if (c > 0) expect({","});
        GuestOperand* operand = columns[c] == "COD_EMPR"   ? &shape.company
                                : columns[c] == "NOM_TABL" ? &shape.table
                                : columns[c] == "RMT_MAXI" ? &shape.counter
                                                           : nullptr;
        if (!operand || operand->parameter >= 0 || !IsNull(operand->literal))
          Refuse("counter column " + columns[c]);
        *operand = Operand(next());
      }
      expect({")"});
    }
    if (t_[i_].kind != Kind::End) Refuse("counter write goes on");
    return shape;
  }

 private:
  // The next token; a statement that ends before its shape does is refused, so that the
  // reading never passes the end.
  const Token& next() {
    const Token& t = t_[i_];
    if (t.kind == Kind::End) Refuse("counter write ends early");
    ++i_;
    return t;
  }
  void expect(std::initializer_list<std::string_view> words) {
    for (std::string_view word : words) {
      const Token& t = t_[i_];
      if (!(t.kind == Kind::Word || t.kind == Kind::Symbol) || t.text != word)
        Refuse("counter write differs at " + (t.kind == Kind::End ? "the end" : t.text));
      ++i_;
    }
  }

  const std::vector<Token>& t_;
  size_t i_ = 0;
};

}  // namespace

GuestShape CheckGuestStatement(const std::string& sql) {
  try {
    if (sql.size() > static_cast<size_t>(kMaxClientStatementBytes)) Refuse("statement too long");
    const std::vector<Token> tokens = Tokens(sql);
    if (Is(tokens[0], "UPDATE") || Is(tokens[0], "INSERT")) return WriteChecker(tokens).check();
    GuestShape shape;
    shape.tables = ReadChecker(tokens).check();
    shape.kind = GuestKind::Query;
    return shape;
  } catch (const Refusal& refusal) {
    GuestShape shape;
    shape.refusal = refusal.what();
    shape.malformed = refusal.malformed;
    return shape;
  }
}

}  // namespace zuvararu
