#pragma once
// Deterministic demo data (a fixed seed): three companies with name, NIT, initials and
// logo; a few hundred employees with Spanish names, their contracts and family
// members; third parties (none numbered 0), payroll concepts, about a thousand plans;
// counters for companies 1 and 2 (company 7 has none, so it numbers from its plans);
// the suite's programs for the help links; the demo user.
// Thread rule: call inside a write transaction of one connection.

#include <string>

#include "server/storage/Connection.h"

namespace zuvararu {

// The demo user, of type "A" with every company, and its password when none is given.
inline constexpr const char* kDemoUser = "DEMO";
inline constexpr const char* kDemoPassword = "demo";

void LoadDemoData(Connection& connection, const std::string& demoPassword);

}  // namespace zuvararu
