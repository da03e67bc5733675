/*
 * Unpacks the packet into plain structs once, then formats and searches them with little more than
 * the standard library. The row builder ties packet columns to struct members by position alone,
 * so the two orders have to change together. The text and search functions keep no state.
 */
#include "bench/datasets/PlainPlanRows.h"

#include <charconv>
#include <cmath>
#include <ctime>

namespace {

constexpr int64_t kUnixEpochDays = 25569;  // 1970-01-01 in days since 1899-12-30
constexpr int64_t kSecondsPerDay = 86400;

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

template <typename T>
std::string ToChars(T value) {
  // 32 characters hold the longest int64_t (20) and the longest shortest-form double (24), so the
  // error code is not looked at.
  char buffer[32];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, end);
}

}  // namespace

std::vector<PlainPlanRow> PlainPlanRows(const DataPacket& packet) {
  std::vector<PlainPlanRow> rows;
  size_t count = packet.rowCount();
  rows.reserve(count);
  for (size_t r = 0; r < count; ++r) {
    auto text = [&](size_t c) { return packet.value(r, c).toAnsi().bytes(); };
    auto whole = [&](size_t c) { return int64_t(packet.value(r, c).toInt()); };
    auto real = [&](size_t c) { return packet.value(r, c).toDouble(); };
    auto date = [&](size_t c) { return packet.value(r, c).toDateTime(); };
    rows.push_back({text(0), date(1), text(2), whole(3), whole(4), real(5), text(6), real(7),
                    whole(8), real(9), date(10), real(11), text(12), whole(13)});
  }
  return rows;
}

std::string PlainText(int64_t value) { return ToChars(value); }

std::string PlainText(double value) { return ToChars(value); }

std::string PlainDateText(double days) {
  // Rounding to whole seconds absorbs the binary error of day fractions, which truncation could
  // turn into a second less. 45292.5 gives 3913272000, and less the epoch's 2209161600 it is
  // 1704110400, shown as 01/01/2024 12:00:00.
  auto seconds = static_cast<int64_t>(std::llround(days * kSecondsPerDay));
  std::time_t t = static_cast<std::time_t>(seconds - kUnixEpochDays * kSecondsPerDay);
  std::tm parts{};
  gmtime_r(&t, &parts);
  char buffer[32];
  const char* format = seconds % kSecondsPerDay ? "%d/%m/%Y %H:%M:%S" : "%d/%m/%Y";
  return std::string(buffer, std::strftime(buffer, sizeof buffer, format, &parts));
}

int PlainLocate(const std::vector<PlainPlanRow>& rows, std::string_view key) {
  for (size_t r = 0; r < rows.size(); ++r) {
    const std::string& text = rows[r].nroCont;
    // Skipping texts shorter than the key keeps text[i] in range below. An empty key matches the
    // first row.
    if (text.size() < key.size()) continue;
    size_t i = 0;
    while (i < key.size() && Upper(text[i]) == Upper(key[i])) ++i;
    if (i == key.size()) return static_cast<int>(r);
  }
  return -1;
}
