#pragma once
// What the report engine's library (yreport) offers to other libraries, the host and the tests: its
// symbols are hidden unless their declaration carries this mark. A class whose type information or
// vtable is used elsewhere (caught, cast with dynamic_cast, derived from) is marked as a whole, so
// that every user shares the library's one copy.
#define YREPORT_EXPORT __attribute__((visibility("default")))
