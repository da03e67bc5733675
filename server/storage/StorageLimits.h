#pragma once
// StorageLimits: how much one statement may return and how long a client statement may
// run. Every answer, the server's own included, is held to the row and byte limits while
// its rows are read; the time limit applies to client-written statements on both back-ends
// (PostgreSQL's statement_timeout, SQLite's progress handler). Thread rule: a value type.

#include <cstdint>

namespace zuvararu {

struct StorageLimits {
  static constexpr int64_t kDefaultMaxAnswerRows = 100'000;
  static constexpr int64_t kDefaultMaxAnswerBytes = 32 * 1024 * 1024;
  static constexpr int kDefaultStatementTimeoutMs = 5000;

  int64_t maxAnswerRows = kDefaultMaxAnswerRows;
  // The bytes of the answer's texts and blobs, and eight for every other value.
  int64_t maxAnswerBytes = kDefaultMaxAnswerBytes;
  int statementTimeoutMs = kDefaultStatementTimeoutMs;
};

}  // namespace zuvararu
