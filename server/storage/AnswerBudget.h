#pragma once
// AnswerBudget: counts the rows and bytes of one answer as its rows are read, and raises
// StorageLimitError (AnswerTooLarge) as soon as either passes its StorageLimits bound, so
// that a back-end stops reading instead of holding an answer too large to send.
// Thread rule: one statement on one thread.

#include <cstdint>
#include <string>

#include "server/storage/SqlValue.h"
#include "server/storage/StorageLimits.h"

namespace zuvararu {

class AnswerBudget {
 public:
  explicit AnswerBudget(const StorageLimits& limits) : limits_(limits) {}

  // A row is about to be read; raises when it would be one too many. Inline, as both are
  // called for every row and value of an answer.
  void row() {
    if (++rows_ > limits_.maxAnswerRows) tooManyRows();
  }
  // A value of `bytes` bytes (texts and blobs) is about to be read; raises when it would
  // pass the byte limit.
  void bytes(int64_t bytes) {
    bytes_ += bytes;
    if (bytes_ > limits_.maxAnswerBytes) tooManyBytes();
  }
  // The cost of a value other than a text or blob.
  static constexpr int64_t kScalarBytes = 8;

 private:
  [[noreturn]] void tooManyRows() const;
  [[noreturn]] void tooManyBytes() const;
  [[noreturn]] void exceeded(const std::string& what) const;

  const StorageLimits& limits_;
  int64_t rows_ = 0;
  int64_t bytes_ = 0;
};

}  // namespace zuvararu
