#include "server/ClientStatement.h"

#include <algorithm>
#include <cctype>

#include "server/ProviderCatalog.h"
#include "server/storage/SqlValue.h"

namespace zuvararu {

namespace {

bool NameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

}  // namespace

ClientStatement ParseClientStatement(const std::string& sql,
                                     const std::function<std::string(int)>& placeholder) {
  ClientStatement out;
  out.text.reserve(sql.size() + 16);
  bool statementEnded = false;
  size_t i = 0;
  while (i < sql.size()) {
    const char c = sql[i];
    if (statementEnded && !std::isspace(static_cast<unsigned char>(c)) && c != ';')
      out.severalStatements = true;
    if (c == '\'' || c == '"') {  // a string or quoted identifier; a doubled quote stays inside
      size_t end = i + 1;
      while (end < sql.size()) {
        if (sql[end] == c) {
          if (end + 1 < sql.size() && sql[end + 1] == c) {
            end += 2;
            continue;
          }
          break;
        }
        ++end;
      }
      out.text.append(sql, i, end + 1 - i);
      i = end + 1;
    } else if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
      const size_t end = sql.find('\n', i);
      const size_t stop = end == std::string::npos ? sql.size() : end;
      out.text.append(sql, i, stop - i);
      i = stop;
    } else if (c == '/' && i + 1 < sql.size() && sql[i + 1] == '*') {
      const size_t end = sql.find("*/", i + 2);
      const size_t stop = end == std::string::npos ? sql.size() : end + 2;
      out.text.append(sql, i, stop - i);
      i = stop;
    } else if (c == ':' && i + 1 < sql.size() && sql[i + 1] == ':') {
      out.text += "::";
      i += 2;
    } else if (c == ':' && i + 1 < sql.size() && NameChar(sql[i + 1])) {
      size_t end = i + 1;
      while (end < sql.size() && NameChar(sql[end])) ++end;
      out.parameters.push_back(UpperAscii(sql.substr(i + 1, end - i - 1)));
      out.text += placeholder(static_cast<int>(out.parameters.size()));
      i = end;
    } else {
      // The statement ends at ';', which is not passed on (a wrapped text would break).
      if (c == ';')
        statementEnded = true;
      else
        out.text += c;
      ++i;
    }
  }
  size_t start = 0;
  while (start < sql.size() && !std::isalpha(static_cast<unsigned char>(sql[start]))) {
    if (!std::isspace(static_cast<unsigned char>(sql[start])) && sql[start] != '(') break;
    ++start;
  }
  size_t end = start;
  while (end < sql.size() && std::isalpha(static_cast<unsigned char>(sql[end]))) ++end;
  out.firstKeyword = UpperAscii(sql.substr(start, end - start));
  out.guest = CheckGuestStatement(sql);
  return out;
}

const char* ClientStatementRefusal(const ClientStatement& statement, ClientRequest request) {
  const std::string& keyword = statement.firstKeyword;
  if (request == ClientRequest::Query && (statement.severalStatements || keyword != "SELECT"))
    return "client statement is not one SELECT";
  if (request == ClientRequest::Change &&
      (statement.severalStatements || (keyword != "UPDATE" && keyword != "INSERT")))
    return "client change is not one UPDATE or INSERT";
  for (const std::string& p : statement.parameters)
    if (p == kSessionUserParameter) return "session parameter in client text";
  return nullptr;
}

std::string GuestRefusal(const ClientStatement& statement, ClientRequest request, Access access,
                         bool& malformed) {
  const GuestShape& shape = statement.guest;
  malformed = shape.malformed;
  if (shape.kind == GuestKind::Refused) return shape.refusal;
  if ((request == ClientRequest::Query) != (shape.kind == GuestKind::Query))
    return "statement kind does not match the request";
  for (const std::string& table : shape.tables) {
    const std::vector<std::string>& readable = ReadableTables(access);
    const bool allowed = request == ClientRequest::Query
                             ? std::find(readable.begin(), readable.end(), table) != readable.end()
                             : WritableTable(access, table);
    if (!allowed) return "table " + table + " outside the provider";
  }
  return {};
}

}  // namespace zuvararu
