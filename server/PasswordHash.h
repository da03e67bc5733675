#pragma once
// Passwords are stored only as Argon2id hashes (libsodium, interactive limits).
// Thread rule: pure functions; libsodium is initialised on first use.

#include <string>

std::string HashPassword(const std::string& password);
bool VerifyPassword(const std::string& hash, const std::string& password);
bool PasswordNeedsRehash(const std::string& hash);
// 32 random bytes as 64 hex digits, and the BLAKE2b-256 hash of a text as hex.
std::string RandomToken();
std::string TokenHash(const std::string& token);
