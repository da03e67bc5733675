#pragma once
// StorageLimitError: a statement stopped by a StorageLimits bound. Its failure is Refused;
// userText() is the exact text for the user, what() the detail for the log.
// Thread rule: a value type.

#include <string>

#include "server/ServerExport.h"
#include "server/storage/StorageError.h"

namespace zuvararu {

enum class StorageLimit {
  AnswerTooLarge,  // more rows or bytes than the answer may hold
  TooSlow,         // ran past the statement time limit
};

class ZUVARARU_EXPORT StorageLimitError : public StorageError {
 public:
  StorageLimitError(StorageLimit limit, const std::string& detail)
      : StorageError(StorageFailure::Refused, detail), limit_(limit) {}
  StorageLimit limit() const noexcept { return limit_; }
  const char* userText() const noexcept {
    return limit_ == StorageLimit::AnswerTooLarge
               ? "La consulta devuelve demasiados datos; restrinja los criterios de búsqueda."
               : "La consulta tardó demasiado; restrinja los criterios de búsqueda.";
  }

 private:
  StorageLimit limit_;
};

}  // namespace zuvararu
