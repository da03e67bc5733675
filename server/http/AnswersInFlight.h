#pragma once
// AnswersInFlight: the bytes of answers queued for clients that have not read them in full
// yet, held to one budget for the whole server. A client that asks for large answers and
// never reads them would otherwise make the server hold each of them in memory until its
// connection is closed. Past the budget a large answer is not held (HttpServer answers 503
// instead); small answers (sign-ons, refusals, row counts, the look-ups of a clerk at work)
// are always held, so the budget may be passed by at most one small answer per open
// connection.
// Thread rule: every member may run from any thread at the same time.

#include <atomic>
#include <cstddef>

namespace zuvararu::http {

class AnswersInFlight {
 public:
  // Answers up to this size are always held.
  static constexpr size_t kSmallAnswerBytes = 64 * 1024;

  // Requires: `budgetBytes` is positive.
  explicit AnswersInFlight(size_t budgetBytes) : budget_(budgetBytes) {}

  // Counts `bytes` as held and says true, unless they are more than a small answer and do
  // not fit in the budget beside what is held already: then false, and nothing counted.
  bool hold(size_t bytes) noexcept;
  // Bytes held before: their client has read them, or its connection is gone.
  void release(size_t bytes) noexcept { held_ -= bytes; }

 private:
  const size_t budget_;
  std::atomic<size_t> held_{0};
};

}  // namespace zuvararu::http
