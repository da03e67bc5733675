#pragma once
// Colours as the platform stores them: 0x00BBGGRR, or clDefault for the window
// system's own colour.
// Thread rule: plain values, any thread.

#include <cstdint>

using TColor = int32_t;

constexpr TColor clDefault = 0x20000000;
constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clNavy = 0x800000;
