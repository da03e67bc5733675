/*
 * Hashes and checks passwords, and makes random tokens and two kinds of token digest, with
 * libsodium. CheckPassword ties the password functions together: it verifies first and, on
 * success, replaces a hash whose parameters differ from the current ones. Public functions that
 * call the library go through EnsureSodium before doing so.
 */
#include "server/PasswordHash.h"

#include <sodium.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace zuvararu {

namespace {

void EnsureSodium() {
  // sodium_init returns 1 when already started and -1 on failure. The static keeps the first
  // outcome, so after a failure later calls throw too.
  static const bool ready = sodium_init() >= 0;
  if (!ready) throw std::runtime_error("libsodium could not start");
}

std::string Hex(const unsigned char* bytes, size_t size) {
  // sodium_bin2hex also writes a closing zero: 32 bytes need 65 characters, and pop_back leaves
  // 64.
  std::string hex(size * 2 + 1, '\0');
  sodium_bin2hex(hex.data(), hex.size(), bytes, size);
  hex.pop_back();
  return hex;
}

}  // namespace

std::string HashPassword(const std::string& password) {
  EnsureSodium();
  char hash[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(hash, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                        crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
    throw std::runtime_error("out of memory while hashing a password");
  return hash;
}

bool VerifyPassword(const std::string& hash, const std::string& password) {
  EnsureSodium();
  return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

bool PasswordNeedsRehash(const std::string& hash) {
  EnsureSodium();
  return crypto_pwhash_str_needs_rehash(hash.c_str(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                        crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0;
}

PasswordCheck CheckPassword(const std::string& stored, const std::string& password,
                            const std::string& decoy) {
  PasswordCheck check;
  // The verification must stay the first operand: with the test for an empty `stored` in front, &&
  // would skip the decoy's slow hash.
  check.valid = VerifyPassword(stored.empty() ? decoy : stored, password) && !stored.empty();
  if (check.valid && PasswordNeedsRehash(stored)) check.upgradedHash = HashPassword(password);
  return check;
}

std::string RandomToken() {
  EnsureSodium();
  unsigned char bytes[32];
  randombytes_buf(bytes, sizeof bytes);
  return Hex(bytes, sizeof bytes);
}

std::string TokenHash(const std::string& token) {
  EnsureSodium();
  unsigned char digest[32];
  // No key is given, so a token has the same digest in every process, unlike RecentTokenTag.
  crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(token.data()),
                     token.size(), nullptr, 0);
  return Hex(digest, sizeof digest);
}

TokenTag RecentTokenTag(const std::string& token) {
  static const std::array<unsigned char, crypto_shorthash_siphashx24_KEYBYTES> key = [] {
    EnsureSodium();
    std::array<unsigned char, crypto_shorthash_siphashx24_KEYBYTES> bytes;
    randombytes_buf(bytes.data(), bytes.size());
    return bytes;
  }();
  static_assert(std::tuple_size_v<TokenTag> == crypto_shorthash_siphashx24_BYTES);
  TokenTag tag;
  crypto_shorthash_siphashx24(tag.data(), reinterpret_cast<const unsigned char*>(token.data()),
                              token.size(), key.data());
  return tag;
}

bool SameTokenTag(const TokenTag& a, const TokenTag& b) noexcept {
  // Both words of both tags are read and folded whatever their first difference.
  static_assert(std::tuple_size_v<TokenTag> == 2 * sizeof(uint64_t));
  uint64_t a0, a1, b0, b1;
  std::memcpy(&a0, a.data(), sizeof a0);
  std::memcpy(&a1, a.data() + sizeof a0, sizeof a1);
  std::memcpy(&b0, b.data(), sizeof b0);
  std::memcpy(&b1, b.data() + sizeof b0, sizeof b1);
  // Equal words XOR to 0, so the OR is 0 exactly when both pairs match.
  return ((a0 ^ b0) | (a1 ^ b1)) == 0;
}

}  // namespace zuvararu
