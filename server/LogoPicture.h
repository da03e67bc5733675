#pragma once
// A small company logo for the demo data: a 24-bit Windows bitmap (BMP) drawn in code,
// a band of the company's colour with a lighter diagonal stripe.
// Thread rule: a pure function.

#include <cstdint>
#include <string>

namespace zuvararu {

std::string LogoBitmap(int width, int height, uint8_t red, uint8_t green, uint8_t blue);

}  // namespace zuvararu
