#pragma once
// What the module file (ZIrIrida) offers to its hosts: its twelve entry points and nothing
// else. Its symbols are hidden unless their declaration carries this mark, and its version
// script (ZIrIrida.map; win32/ZIrIrida.def on Windows) lists the same twelve names.
#define YOP_EXPORT __attribute__((visibility("default")))
