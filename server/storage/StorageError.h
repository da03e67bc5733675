#pragma once
// A failure of the storage layer, classified so that the server can turn it into the
// user's message; what() keeps the driver's text for the log only.

#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>

#include "server/ServerExport.h"

namespace zuvararu {

enum class StorageFailure {
  Other,
  Refused,              // the authorizer, a privilege or the statement's shape refused it
  Syntax,               // the statement does not compile
  UniqueViolation,      // a duplicate key
  CounterNotIncreased,  // the counter guard refused an update that does not increase it
  CompanyNotPermitted,  // the company guard refused a row of a company the request may not write
  Lost,                 // the database connection broke
  ValueOutOfBounds,     // a value the statement sends or computes exceeds what the database
                        // holds (a text too long, a number past its type)
  CannotOpen,           // the database cannot be opened or used at all (StorageOpenError)
};

class ZUVARARU_EXPORT StorageError : public std::runtime_error {
 public:
  StorageError(StorageFailure failure, const std::string& detail,
               std::optional<long> company = std::nullopt)
      : std::runtime_error(detail), failure_(failure), company_(company) {}
  StorageFailure failure() const noexcept { return failure_; }
  // The refused company of a CompanyNotPermitted failure; none when its value was no number.
  std::optional<long> company() const noexcept { return company_; }

 private:
  StorageFailure failure_;
  std::optional<long> company_;
};

// The text both back-ends' counter guards raise.
inline constexpr const char* kCounterGuardText = "zuvararu_counter_not_increased";
// The text both back-ends' company guards raise, followed by a space and the company.
inline constexpr const char* kCompanyGuardText = "zuvararu_company_not_permitted";

// The company of a company guard's message ("zuvararu_company_not_permitted 9"); none when
// `message` is not one or its company is not a whole number.
inline std::optional<long> GuardedCompany(const std::string& message) {
  const std::string prefix = std::string(kCompanyGuardText) + " ";
  if (!message.starts_with(prefix)) return std::nullopt;
  const char* start = message.c_str() + prefix.size();
  char* end = nullptr;
  const long company = std::strtol(start, &end, 10);
  if (end == start || (*end != '\0' && *end != '\n')) return std::nullopt;
  return company;
}

}  // namespace zuvararu
