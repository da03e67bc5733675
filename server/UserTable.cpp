#include "server/UserTable.h"

#include <algorithm>
#include <array>

#include "server/AdminTexts.h"
#include "server/ServerClock.h"

namespace zuvararu {

namespace {

constexpr size_t kColumns = 5;
using Line = std::array<std::string, kColumns>;

// Characters of a UTF-8 text: its bytes that do not continue a character.
size_t Characters(const std::string& text) {
  return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

std::string Companies(const std::vector<int64_t>& companies) {
  std::string list;
  for (int64_t company : companies) list += (list.empty() ? "" : ",") + std::to_string(company);
  return list;
}

// "YYYY-MM-DD HH:MM:SS" of LocalTimestamp's "YYYY-MM-DD HH:MM:SS.000".
std::string SignOnMoment(const std::optional<int64_t>& seconds) {
  return seconds ? LocalTimestamp(*seconds).substr(0, 19) : admin_text::kNever;
}

}  // namespace

std::string UserTable(const std::vector<UserSummary>& users) {
  if (users.empty()) return std::string(admin_text::kNoUsers) + "\n";
  std::vector<Line> lines{{admin_text::kUserColumn, admin_text::kTypeColumn,
                           admin_text::kCompaniesColumn, admin_text::kLockedColumn,
                           admin_text::kLastSignOnColumn}};
  for (const UserSummary& user : users)
    lines.push_back({user.name, user.type, Companies(user.companies),
                     user.locked ? admin_text::kYes : admin_text::kNo,
                     SignOnMoment(user.lastSignOn)});
  std::array<size_t, kColumns> widths{};
  for (const Line& line : lines)
    for (size_t c = 0; c < kColumns; ++c) widths[c] = std::max(widths[c], Characters(line[c]));
  std::string table;
  for (const Line& line : lines) {
    for (size_t c = 0; c + 1 < kColumns; ++c)
      table += line[c] + std::string(widths[c] - Characters(line[c]) + 2, ' ');
    table += line[kColumns - 1] + "\n";
  }
  return table;
}

}  // namespace zuvararu
