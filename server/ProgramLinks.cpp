#include "server/ProgramLinks.h"

#include <map>

#include "server/ServerErrors.h"

namespace zuvararu {

namespace {

// An argument's text; an array or another value no text stands for is the client's mistake.
std::string Text(const Variant& value) {
  if (value.type() == VarType::AnsiText) return value.toAnsi().toUnicode().toUtf8();
  try {
    return value.toString().toUtf8();
  } catch (const std::exception&) {
    throw UserError(server_text::kBadArguments + std::string(kProgramLinksMethod));
  }
}

}  // namespace

// The text A, "B C",,D gives four items: A, B C, an empty one and D.
std::vector<std::string> SplitCommaText(const std::string& text) {
  std::vector<std::string> items;
  size_t i = 0;
  auto skipBlanks = [&] {
    while (i < text.size() && static_cast<unsigned char>(text[i]) <= ' ') ++i;
  };
  skipBlanks();
  while (i < text.size()) {
    std::string item;
    if (text[i] == '"') {
      ++i;
      // A quoted item runs to its closing quote, blanks and commas included; if there is none, it
      // takes the rest of the text.
      while (i < text.size()) {
        if (text[i] == '"') {
          if (i + 1 < text.size() && text[i + 1] == '"') {
            item += '"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        item += text[i++];
      }
    } else {
      while (i < text.size() && text[i] != ',' && static_cast<unsigned char>(text[i]) > ' ')
        item += text[i++];
    }
    items.push_back(item);
    skipBlanks();
    if (i < text.size() && text[i] == ',') {
      ++i;
      skipBlanks();
      // A comma at the end stands before one more, empty item: "A," gives A and an empty text.
      if (i >= text.size()) items.emplace_back();
    }
  }
  return items;
}

std::string JoinCommaText(const std::vector<std::string>& items) {
  std::string out;
  for (const std::string& item : items) {
    // Testing `out` is enough to place the commas, because even an empty first item writes two
    // quotes.
    if (!out.empty()) out += ',';
    if (item.empty() || item.find_first_of(" ,\"") != std::string::npos) {
      out += '"';
      for (char c : item) out += c == '"' ? std::string("\"\"") : std::string(1, c);
      out += '"';
    } else {
      out += item;
    }
  }
  return out;
}

MethodResult FindProgramLinks(Connection& c, const std::string& sessionUser,
                              const MethodCall& call) {
  if (call.args.size() != 5)
    throw UserError(server_text::kBadArguments + std::string(kProgramLinksMethod));
  const Variant& list = call.args[0];
  std::string requested;
  if (list.type() == VarType::Array) {
    if (list.arrayHighBound() >= list.arrayLowBound())
      requested = Text(list.at(list.arrayLowBound()));
  } else {
    requested = Text(list);
  }
  const std::string credentials = Text(call.args[1]);
  const std::string user = UpperAscii(credentials.substr(0, credentials.find(' ')));
  if (user != sessionUser) throw UserError(server_text::kNotSessionUser);

  const SqlResult who =
      c.run("SELECT USER_TYPE FROM ZR_USERS WHERE USER_CODE = " + c.placeholder(1), {sessionUser});
  if (who.rows.empty()) throw UserError(server_text::kExpired);
  const std::string type = std::get<std::string>(who.rows[0][0]);
  const SqlResult granted = c.run(
      "SELECT P.PROG_CODE, P.HELP_PATH FROM ZR_PROGRAMS P JOIN ZR_PROGRAM_GRANTS G ON G.PROG_CODE "
      "= P.PROG_CODE"
      " WHERE G.USER_TYPE = " +
          c.placeholder(1),
      {type});
  std::map<std::string, std::string> help;
  for (const auto& row : granted.rows)
    help[UpperAscii(std::get<std::string>(row[0]))] = std::get<std::string>(row[1]);

  // One item per program asked about, in its place, so that the caller pairs its labels
  // with the items by position; a program the user may not open (or that does not exist)
  // is an empty item.
  std::vector<std::string> items;
  for (const std::string& code : SplitCommaText(requested)) {
    const auto it = help.find(UpperAscii(code));
    items.push_back(it == help.end() ? std::string() : code + "=" + it->second);
  }

  MethodResult result;
  result.args = call.args;
  result.args[2] = Variant(UnicodeString::fromUtf8(type));
  result.args[3] = Variant(UnicodeString::fromUtf8(sessionUser));
  Variant answer = Variant::array(0, 0);
  answer.at(0) = Variant(UnicodeString::fromUtf8(JoinCommaText(items)));
  result.args[4] = answer;
  return result;
}

}  // namespace zuvararu
