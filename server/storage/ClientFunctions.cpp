#include "server/storage/ClientFunctions.h"

#include <algorithm>
#include <cctype>

namespace zuvararu {

namespace {

bool SameLetters(std::string_view a, std::string_view b) noexcept {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

constexpr std::string_view kCastTypes[] = {"SMALLINT", "INTEGER", "INT",     "BIGINT",   "REAL",
                                           "FLOAT",    "DOUBLE",  "NUMERIC", "DECIMAL",  "TEXT",
                                           "VARCHAR",  "CHAR",    "DATE",    "TIMESTAMP"};

}  // namespace

const ClientFunction* FindClientFunction(std::string_view name) noexcept {
  for (const ClientFunction& f : kClientFunctions)
    if (SameLetters(f.name, name)) return &f;
  return nullptr;
}

bool ClientCastType(std::string_view type) noexcept {
  return std::find(std::begin(kCastTypes), std::end(kCastTypes), type) != std::end(kCastTypes);
}

}  // namespace zuvararu
