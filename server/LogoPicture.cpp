/*
 * Writes the bitmap's headers and then its pixels, byte by byte, into a string.
 */
#include "server/LogoPicture.h"

namespace zuvararu {

namespace {

// Low byte first, as the format requires on any host.
void Put16(std::string& out, uint32_t v) {
  out += static_cast<char>(v & 0xff);
  out += static_cast<char>((v >> 8) & 0xff);
}
void Put32(std::string& out, uint32_t v) {
  Put16(out, v & 0xffff);
  Put16(out, v >> 16);
}

}  // namespace

std::string LogoBitmap(int width, int height, uint8_t red, uint8_t green, uint8_t blue) {
  // Rows are padded to a multiple of 4 bytes: width 5 needs 15 and takes 16, width 96 fills 288
  // exactly.
  const uint32_t rowBytes = (static_cast<uint32_t>(width) * 3 + 3) & ~3u;
  const uint32_t pixelBytes = rowBytes * static_cast<uint32_t>(height);
  std::string out;
  out += "BM";
  Put32(out, 54 + pixelBytes);
  Put32(out, 0);
  Put32(out, 54);
  Put32(out, 40);
  Put32(out, static_cast<uint32_t>(width));
  Put32(out, static_cast<uint32_t>(height));
  Put16(out, 1);
  Put16(out, 24);
  Put32(out, 0);
  Put32(out, pixelBytes);
  Put32(out, 2835);
  Put32(out, 2835);
  Put32(out, 0);
  Put32(out, 0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Six of every 18 diagonals are light, moving each channel halfway to 255: 31 becomes 143.
      const bool stripe = ((x + y) / 6) % 3 == 0;
      auto light = [&](uint8_t c) { return static_cast<char>(stripe ? c + (255 - c) / 2 : c); };
      out += light(blue);
      out += light(green);
      out += light(red);
    }
    out.append(rowBytes - static_cast<uint32_t>(width) * 3, '\0');
  }
  return out;
}

}  // namespace zuvararu
