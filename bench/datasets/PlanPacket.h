#pragma once
// The packet the dataset cases and their plain references share: 100,000 rows of the plan
// table's shape (14 columns: texts, small integers, integers, floats, dates), built once.
// Thread rule: built on first use from one thread; read-only afterwards.

#include "platform/db/DataPacket.h"

constexpr int kPlanRows = 100000;

// Valid for the life of the process.
const DataPacket& PlanPacket();
