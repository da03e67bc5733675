#include "platform/remote/RequestId.h"

#include <sodium.h>

#include <stdexcept>

std::string NewRequestId() {
  static const bool ready = sodium_init() >= 0;
  if (!ready) throw std::runtime_error("libsodium could not be initialised");
  unsigned char bits[16];
  randombytes_buf(bits, sizeof bits);
  char hex[2 * sizeof bits + 1];
  sodium_bin2hex(hex, sizeof hex, bits, sizeof bits);
  return hex;
}
