#pragma once
// StorageOpenError: a database this program cannot open or use: a URL of no known form, a
// file that cannot be opened, a PostgreSQL server that cannot be reached or refuses the
// connection, a schema of another version. Its failure is CannotOpen; userText() is the
// exact text for the administrator, naming the cause; what() keeps the driver's own text
// for the log.
// Thread rule: a value type.

#include <string>

#include "server/ServerExport.h"
#include "server/storage/StorageError.h"

namespace zuvararu {

class ZUVARARU_EXPORT StorageOpenError : public StorageError {
 public:
  StorageOpenError(std::string userText, const std::string& detail)
      : StorageError(StorageFailure::CannotOpen, detail), userText_(std::move(userText)) {}
  const std::string& userText() const noexcept { return userText_; }

 private:
  std::string userText_;
};

}  // namespace zuvararu
