#pragma once
// Private to the report engine: the words its files write for the model's enumerations,
// shared by the template file and the prepared-report file.
// Thread rule: constants.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/report/ReportTemplate.h"

template <typename E, size_t N>
using ReportWordTable = std::array<std::pair<E, std::string_view>, N>;

inline constexpr ReportWordTable<ReportHAlign, 3> kReportHAligns{{
    {ReportHAlign::Left, "left"},
    {ReportHAlign::Center, "center"},
    {ReportHAlign::Right, "right"},
}};
inline constexpr ReportWordTable<ReportVAlign, 3> kReportVAligns{{
    {ReportVAlign::Top, "top"},
    {ReportVAlign::Center, "center"},
    {ReportVAlign::Bottom, "bottom"},
}};

// The word for `value`; the table's first word for a value it lacks.
template <typename E, size_t N>
std::string ReportWordOf(const ReportWordTable<E, N>& words, E value) {
  for (const auto& [e, word] : words)
    if (e == value) return std::string(word);
  return std::string(words.front().second);
}

// The value `word` stands for; none when the table lacks it.
template <typename E, size_t N>
std::optional<E> ReportValueOf(const ReportWordTable<E, N>& words, std::string_view word) {
  for (const auto& [e, name] : words)
    if (name == word) return e;
  return std::nullopt;
}
