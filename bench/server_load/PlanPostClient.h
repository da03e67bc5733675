#pragma once
// PlanPostClient: one workstation posting new plans as the module does, through the real
// HTTP client (HttpAppServer) on a connection of its own with a session token already
// signed on. A post takes the company's next number from its counter row (DtsPGnCormt),
// writes the counter (DtsPTrabajo), then inserts the plan (DtsPNmPledu); when another
// workstation took the number first (refusal_reason::kNumberTaken) it pauses briefly and
// numbers again, within the same budget as the module's posts. The field rules' look-ups
// that a clerk's typing causes are left out: the look-up clients stand for those.
// Ownership: owns its HttpAppServer and so its connection.
// Thread rule: one thread at a time.

#include <cstdint>
#include <random>
#include <string>

#include "platform/remote/http/HttpAppServer.h"

class PlanPostClient {
 public:
  // `address`: HOST:PORT of the server; `token`: a session of a user of `company`, which
  // has a counter row; `marker` tells this client's plans apart (VAL_PLAN).
  PlanPostClient(const std::string& address, std::string token, int company, long marker);

  // Posts one plan. Raises the client's error when a request fails for any reason other
  // than a taken number, or when the numbering budget is spent.
  void post();

  int64_t retries() const noexcept { return retries_; }  // numberings after the first, all posts

 private:
  // The number the counter row gives next.
  int nextNumber();
  // Whether the counter took `number`; false when another workstation took it first.
  bool writeCounter(int number);
  // Whether the plan was stored as `number`; false when that number was taken.
  bool insertPlan(int number);
  // Pauses before try `attempt` (2 onwards), the pause growing with the tries.
  void pause(int attempt);

  yanuva::transport::HttpAppServer server_;
  std::string token_;
  int company_;
  long marker_;
  long posted_ = 0;
  int64_t retries_ = 0;
  std::minstd_rand random_;
};
