#pragma once
// What the report engine's library offers: its symbols are hidden unless marked so.
#define YREPORT_EXPORT __attribute__((visibility("default")))
