#pragma once
// AnswersInFlight: the bytes of answers queued for clients that have not read them in full
// yet, held to one budget for the whole server. A client that asks for large answers and
// never reads them would otherwise make the server hold each of them in memory until its
// connection is closed. Past the budget a large answer is not held (HttpServer answers 503
// instead). Small answers (sign-ons, refusals, row counts, the look-ups of a clerk at work)
// are always sent and not counted, so that the many of them cost no shared counter: they
// add at most one small answer per open connection beside the budget.
// Thread rule: every member may run from any thread at the same time.

#include <atomic>
#include <cstddef>

namespace zuvararu::http {

class AnswersInFlight {
 public:
  // Answers up to this size are always sent, uncounted.
  static constexpr size_t kSmallAnswerBytes = 64 * 1024;
  static constexpr bool small(size_t bytes) noexcept { return bytes <= kSmallAnswerBytes; }

  // Requires: `budgetBytes` is positive.
  explicit AnswersInFlight(size_t budgetBytes) : budget_(budgetBytes) {}

  // True for a small answer, uncounted; for a larger one, counts `bytes` as held and says
  // true when they fit in the budget beside what is held already, else false, nothing
  // counted.
  bool hold(size_t bytes) noexcept;
  // Bytes `hold` took before: their client has read them, or its connection is gone.
  void release(size_t bytes) noexcept {
    if (!small(bytes)) held_ -= bytes;
  }

 private:
  const size_t budget_;
  std::atomic<size_t> held_{0};
};

}  // namespace zuvararu::http
