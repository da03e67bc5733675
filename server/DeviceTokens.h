#pragma once
// DeviceTokens: the signed tokens by which a workstation that signed on before as a user
// is known again (a device cookie), so that others' failed sign-ons never hold it back.
// A token reads "<device id>.<expiry>.<tag>": the device id 32 random hex digits, the
// expiry in seconds since 1970, and the tag the keyed BLAKE2b-256 of the user code, the
// device id and the expiry, under a key kept in the database (ZR_SERVER_KEYS, made at its
// first need), so that every server process on the database issues and accepts the same
// tokens. Nothing else is stored: a token is valid for its user while its tag matches and
// the second of its expiry has not passed.
// Thread rule: safe from several threads; the key, once read, is kept under its own mutex.

#include <cstdint>
#include <mutex>
#include <string>

#include "server/ServerExport.h"
#include "server/storage/Connection.h"

namespace zuvararu {

class ZUVARARU_EXPORT DeviceTokens {
 public:
  // A token naming `device` (a device id, NewDevice()) for `user` until `expires`.
  std::string issue(Connection& connection, const std::string& user, const std::string& device,
                    int64_t expires);
  // The device id `token` names when it is valid for `user` at `now`; empty when the
  // token is empty, malformed, forged, another user's or expired (not an error).
  std::string deviceOf(Connection& connection, const std::string& token, const std::string& user,
                       int64_t now);
  // A new device id: 128 random bits in hex.
  static std::string newDevice();

 private:
  // The signing key, read or made on `connection` at the first call.
  std::string key(Connection& connection);
  std::string tag(Connection& connection, const std::string& user, const std::string& device,
                  int64_t expires);

  std::mutex mutex_;
  std::string key_;  // raw bytes; empty until read; guarded by mutex_
};

}  // namespace zuvararu
