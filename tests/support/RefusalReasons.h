#pragma once
// The refusals a client tells apart by their reason (refusal_reason in AppServer.h), as
// one table run on any AppServer: in-process on both back-ends and through a real
// `serve` process on both. Each case is refused with its exact message and reason, and
// stores nothing; every other refusal has no reason.

#include <string>

#include "platform/remote/AppServer.h"
#include "tests/support/Refusal.h"

namespace zuvararu {

// Where the cases write. Requires: the session's user may write `company`, whose NM_PLEDU
// counter in GN_CORMT holds `counter`, and plan `counter` of `company` is stored.
struct NumberedCompany {
  int company;
  int counter;
};

// Runs every case on `app` in the session `token` (gtest expectations, each case named),
// then expects the counter, the company's plans and plan `counter` as they were.
void ExpectEachRefusalWithItsReason(AppServer& app, const std::string& token,
                                    NumberedCompany where);

}  // namespace zuvararu
