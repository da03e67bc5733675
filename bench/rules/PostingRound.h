#pragma once
// One round of concurrent posting: `posters` plan_poster processes (PosterFleet) sign on
// to the server at `address`, then post `plans` plans each for `company`, all starting
// together. Only the posting is timed, from the start signal to the last report.
// Thread rule: one thread.

#include <string>

struct PostingRound {
  double seconds = 0;  // from go() to the end of wait()
  int plans = 0;       // plans acknowledged
  int retries = 0;     // numbering tries after the first, over all plans
  std::string error;   // the first error a poster reported; empty when none did
};

PostingRound PostPlans(const std::string& address, int company, int posters, int plans);
