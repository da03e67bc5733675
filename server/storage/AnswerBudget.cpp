#include "server/storage/AnswerBudget.h"

#include "server/storage/StorageLimitError.h"

namespace zuvararu {

void AnswerBudget::row() {
  if (++rows_ > limits_.maxAnswerRows)
    exceeded("more than " + std::to_string(limits_.maxAnswerRows) + " rows");
}

void AnswerBudget::bytes(int64_t bytes) {
  bytes_ += bytes;
  if (bytes_ > limits_.maxAnswerBytes)
    exceeded("more than " + std::to_string(limits_.maxAnswerBytes) + " bytes");
}

void AnswerBudget::exceeded(const std::string& what) const {
  throw StorageLimitError(StorageLimit::AnswerTooLarge, "answer of " + what);
}

}  // namespace zuvararu
