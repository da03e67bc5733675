#pragma once
// Passwords are stored only as Argon2id hashes (libsodium, interactive limits).
// Thread rule: pure functions; libsodium is initialised on first use.

#include <array>
#include <string>

#include "server/ServerExport.h"

namespace zuvararu {

ZUVARARU_EXPORT std::string HashPassword(const std::string& password);
ZUVARARU_EXPORT bool VerifyPassword(const std::string& hash, const std::string& password);
ZUVARARU_EXPORT bool PasswordNeedsRehash(const std::string& hash);

// What checking a typed password found.
struct PasswordCheck {
  bool valid = false;
  std::string upgradedHash;  // when valid and `stored` has older parameters: its replacement
};
// Verifies `password` against the user's `stored` hash, or, for a user who does not exist
// (`stored` empty), against `decoy`, so that both cost the same. A user who does not exist
// is never valid, whatever is typed.
ZUVARARU_EXPORT PasswordCheck CheckPassword(const std::string& stored, const std::string& password,
                                            const std::string& decoy);

// 32 random bytes as 64 hex digits, and the BLAKE2b-256 hash of a text as hex.
std::string RandomToken();
std::string TokenHash(const std::string& token);

// A token's tag for this process's own memory of recent sessions: SipHash-2-4 (128 bits)
// under a random key made when the process first asks, so that nobody outside can choose
// tokens whose tags collide; far cheaper than TokenHash, and never stored or sent.
using TokenTag = std::array<unsigned char, 16>;
ZUVARARU_EXPORT TokenTag RecentTokenTag(const std::string& token);
// Compares two tags in constant time.
ZUVARARU_EXPORT bool SameTokenTag(const TokenTag& a, const TokenTag& b) noexcept;

}  // namespace zuvararu
