#include "server/DeviceTokens.h"

#include <sodium.h>

#include <charconv>
#include <stdexcept>

#include "server/PasswordHash.h"

namespace zuvararu {

namespace {

const char* const kKeyName = "DEVICE_TOKENS";
constexpr size_t kDeviceHexDigits = 32;

std::string Hex(const unsigned char* bytes, size_t size) {
  std::string hex(size * 2 + 1, '\0');
  sodium_bin2hex(hex.data(), hex.size(), bytes, size);
  hex.pop_back();
  return hex;
}

bool IsHex(const std::string& text, size_t digits) {
  return text.size() == digits && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

}  // namespace

std::string DeviceTokens::newDevice() { return RandomToken().substr(0, kDeviceHexDigits); }

std::string DeviceTokens::key(Connection& c) {
  std::lock_guard lock(mutex_);
  if (!key_.empty()) return key_;
  // Two processes making the key at once keep the first one stored.
  c.run("INSERT INTO ZR_SERVER_KEYS (KEY_NAME, KEY_VALUE) VALUES (" + c.placeholder(1) + ", " +
            c.placeholder(2) + ") ON CONFLICT (KEY_NAME) DO NOTHING",
        {kKeyName, RandomToken()});
  const SqlResult r = c.run(
      "SELECT KEY_VALUE FROM ZR_SERVER_KEYS WHERE KEY_NAME = " + c.placeholder(1), {kKeyName});
  const std::string hex = std::get<std::string>(r.rows.at(0).at(0));
  std::string bytes(crypto_generichash_KEYBYTES, '\0');
  size_t length = 0;
  if (sodium_hex2bin(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), hex.data(),
                     hex.size(), nullptr, &length, nullptr) != 0 ||
      length != bytes.size())
    throw std::runtime_error("the device token key in ZR_SERVER_KEYS is damaged");
  key_ = bytes;
  return key_;
}

std::string DeviceTokens::tag(Connection& c, const std::string& user, const std::string& device,
                              int64_t expires) {
  const std::string k = key(c);
  // The user code cannot hold a NUL, so the three parts never run into each other.
  const std::string message = user + '\0' + device + '\0' + std::to_string(expires);
  unsigned char digest[crypto_generichash_BYTES];
  crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(message.data()),
                     message.size(), reinterpret_cast<const unsigned char*>(k.data()), k.size());
  return Hex(digest, sizeof digest);
}

std::string DeviceTokens::issue(Connection& c, const std::string& user, const std::string& device,
                                int64_t expires) {
  return device + '.' + std::to_string(expires) + '.' + tag(c, user, device, expires);
}

std::string DeviceTokens::deviceOf(Connection& c, const std::string& token, const std::string& user,
                                   int64_t now) {
  const size_t first = token.find('.');
  const size_t second = first == std::string::npos ? first : token.find('.', first + 1);
  if (second == std::string::npos) return {};
  const std::string device = token.substr(0, first);
  const std::string expiry = token.substr(first + 1, second - first - 1);
  const std::string given = token.substr(second + 1);
  int64_t expires = 0;
  const auto [end, error] = std::from_chars(expiry.data(), expiry.data() + expiry.size(), expires);
  if (!IsHex(device, kDeviceHexDigits) || error != std::errc() ||
      end != expiry.data() + expiry.size() || expiry != std::to_string(expires) ||
      !IsHex(given, crypto_generichash_BYTES * 2) || now > expires)
    return {};
  const std::string expected = tag(c, user, device, expires);
  return sodium_memcmp(expected.data(), given.data(), expected.size()) == 0 ? device
                                                                            : std::string();
}

}  // namespace zuvararu
