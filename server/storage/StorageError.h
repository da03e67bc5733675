#pragma once
// A failure of the storage layer, classified so that the server can turn it into the
// user's message; what() keeps the driver's text for the log only.

#include <stdexcept>
#include <string>

enum class StorageFailure {
  Other,
  Refused,              // the authorizer, a privilege or the statement's shape refused it
  Syntax,               // the statement does not compile
  UniqueViolation,      // a duplicate key
  CounterNotIncreased,  // the counter guard refused an update that does not increase it
  Lost,                 // the database connection broke
};

class StorageError : public std::runtime_error {
 public:
  StorageError(StorageFailure failure, const std::string& detail)
      : std::runtime_error(detail), failure_(failure) {}
  StorageFailure failure() const noexcept { return failure_; }

 private:
  StorageFailure failure_;
};

// The text both back-ends' counter guards raise.
inline constexpr const char* kCounterGuardText = "zuvararu_counter_not_increased";
