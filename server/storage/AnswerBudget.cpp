/*
 * Raises the error for an answer past a limit; its text names the limit, not the count reached, as
 * in "answer of more than 500 rows".
 */
#include "server/storage/AnswerBudget.h"

#include "server/storage/StorageLimitError.h"

namespace zuvararu {

void AnswerBudget::tooManyRows() const {
  exceeded("more than " + std::to_string(limits_.maxAnswerRows) + " rows");
}

void AnswerBudget::tooManyBytes() const {
  exceeded("more than " + std::to_string(limits_.maxAnswerBytes) + " bytes");
}

void AnswerBudget::exceeded(const std::string& what) const {
  throw StorageLimitError(StorageLimit::AnswerTooLarge, "answer of " + what);
}

}  // namespace zuvararu
