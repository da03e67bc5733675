#pragma once
// Window handles as host and module exchange them: the native window id of a widget,
// truncated to 32 bits (real X11 ids and the offscreen platform's counters both fit).
// Thread rule: plain values, any thread.

#include <cstdint>

using HWND = uint32_t;
