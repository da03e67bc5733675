#include "server/RequestLedger.h"

#include <sodium.h>

#include <optional>

#include "platform/protocol/AppServer.h"
#include "server/ServerErrors.h"
#include "server/storage/StorageLimitError.h"

namespace zuvararu {

namespace {

constexpr int64_t kCleanUpEverySeconds = 60;
constexpr size_t kMaxIdLength = 64;

bool ValidId(const std::string& id) {
  if (id.size() > kMaxIdLength) return false;
  for (char ch : id)
    if (!((ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') ||
          ch == '-' || ch == '_'))
      return false;
  return true;
}

// Whether a storage failure comes from the change itself, so that sending it again would
// meet it again; a busy, full or lost database, or a statement past its time, may not.
bool FromTheChange(const StorageError& error) {
  if (dynamic_cast<const StorageLimitError*>(&error)) return false;
  switch (error.failure()) {
    case StorageFailure::Refused:
    case StorageFailure::Syntax:
    case StorageFailure::UniqueViolation:
    case StorageFailure::CounterNotIncreased:
    case StorageFailure::CompanyNotPermitted:
    case StorageFailure::ValueOutOfBounds:
      return true;
    case StorageFailure::Lost:
    case StorageFailure::CannotOpen:
    case StorageFailure::Other:
      break;
  }
  return false;
}

std::string Text(const SqlValue& value) {
  const auto* text = std::get_if<std::string>(&value);
  return text ? *text : std::string();
}

}  // namespace

std::string RequestFingerprint(const char* call, const std::string& provider,
                               const std::string& body) {
  crypto_generichash_state state;
  crypto_generichash_init(&state, nullptr, 0, crypto_generichash_BYTES);
  auto add = [&](std::string_view part) {
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(part.data()),
                              part.size());
    const unsigned char end = 0;
    crypto_generichash_update(&state, &end, 1);
  };
  add(call);
  add(provider);
  add(body);
  unsigned char digest[crypto_generichash_BYTES];
  crypto_generichash_final(&state, digest, sizeof digest);
  char hex[2 * crypto_generichash_BYTES + 1];
  sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
  return hex;
}

struct RequestLedger::Stored {
  std::string fingerprint;
  bool refused = false;
  int rows = 0;
  std::string message;
  std::string reason;
};

RequestLedger::RequestLedger(const ServerClock& clock, int64_t keepSeconds)
    : clock_(clock), keepSeconds_(keepSeconds) {
  if (sodium_init() < 0) throw std::runtime_error("libsodium could not be initialised");
}

int RequestLedger::applyOnce(Connection& c, const RequestKey& key,
                             const std::function<int()>& apply, const RefusalOf& refusalOf,
                             int likelyRows, Transaction::Kind kind) {
  if (key.id.empty()) {
    Transaction transaction(c, kind);
    const int rows = apply();
    transaction.commit();
    return rows;
  }
  if (!ValidId(key.id)) throw UserError(server_text::kBadRequestId);
  std::optional<EDatabaseError> refusal;
  {
    Transaction transaction(c, kind);
    cleanUp(c);
    const bool claimed = claim(c, key, likelyRows);
    if (!claimed) {
      const Stored first = stored(c, key);
      if (first.fingerprint == key.fingerprint) {
        if (first.refused)
          throw EDatabaseError(UnicodeString::fromUtf8(first.message), "repeated request",
                               first.reason);
        return first.rows;
      }
      if (!first.refused)
        throw EDatabaseError(UnicodeString::fromUtf8(server_text::kAlreadySaved),
                             "another request under an applied id", refusal_reason::kAlreadySaved);
    }
    try {
      const int rows = apply();
      if (!claimed || rows != likelyRows) recordSuccess(c, key, rows);
      transaction.commit();
      return rows;
    } catch (const StorageError& e) {
      if (!FromTheChange(e)) throw;
      refusal.emplace(refusalOf(e));
    } catch (const EDatabaseError& e) {
      if (e.reason() == refusal_reason::kServerBusy) throw;
      refusal.emplace(e);
    }
  }
  recordRefusal(c, key, *refusal);
  throw *refusal;
}

bool RequestLedger::claim(Connection& c, const RequestKey& key, int rows) {
  return c.run(
              "INSERT INTO ZR_REQUESTS (USER_CODE, REQUEST_ID, FINGERPRINT, OUTCOME, "
              "ROWS_AFFECTED, CREATED_AT) VALUES (" +
                  c.placeholder(1) + ", " + c.placeholder(2) + ", " + c.placeholder(3) + ", 'S', " +
                  c.placeholder(4) + ", " + c.placeholder(5) +
                  ") ON CONFLICT (USER_CODE, REQUEST_ID) DO NOTHING",
              {key.user, key.id, key.fingerprint, static_cast<int64_t>(rows), clock_.seconds()})
             .changes == 1;
}

RequestLedger::Stored RequestLedger::stored(Connection& c, const RequestKey& key) {
  // Held until the transaction ends, so that two other requests under a refused id are
  // not both applied.
  c.run("UPDATE ZR_REQUESTS SET OUTCOME = OUTCOME WHERE USER_CODE = " + c.placeholder(1) +
            " AND REQUEST_ID = " + c.placeholder(2),
        {key.user, key.id});
  const SqlResult r = c.run(
      "SELECT FINGERPRINT, OUTCOME, ROWS_AFFECTED, MESSAGE, REASON FROM ZR_REQUESTS"
      " WHERE USER_CODE = " +
          c.placeholder(1) + " AND REQUEST_ID = " + c.placeholder(2),
      {key.user, key.id});
  // Cleaned up between the claim and this read: the request may be sent again.
  if (r.rows.empty()) throw StorageError(StorageFailure::Other, "request record cleaned up");
  const auto& row = r.rows[0];
  const auto* rows = std::get_if<int64_t>(&row.at(2));
  return Stored{Text(row.at(0)), Text(row.at(1)) == "R", rows ? static_cast<int>(*rows) : 0,
                Text(row.at(3)), Text(row.at(4))};
}

void RequestLedger::recordSuccess(Connection& c, const RequestKey& key, int rows) {
  c.run("UPDATE ZR_REQUESTS SET FINGERPRINT = " + c.placeholder(1) +
            ", OUTCOME = 'S', ROWS_AFFECTED = " + c.placeholder(2) +
            ", MESSAGE = NULL, REASON = NULL, CREATED_AT = " + c.placeholder(3) +
            " WHERE USER_CODE = " + c.placeholder(4) + " AND REQUEST_ID = " + c.placeholder(5),
        {key.fingerprint, static_cast<int64_t>(rows), clock_.seconds(), key.user, key.id});
}

void RequestLedger::recordRefusal(Connection& c, const RequestKey& key,
                                  const EDatabaseError& refusal) noexcept {
  try {
    Transaction transaction(c);
    // A success recorded meanwhile by a copy of the request stays.
    c.run(
        "INSERT INTO ZR_REQUESTS (USER_CODE, REQUEST_ID, FINGERPRINT, OUTCOME, ROWS_AFFECTED,"
        " MESSAGE, REASON, CREATED_AT) VALUES (" +
            c.placeholder(1) + ", " + c.placeholder(2) + ", " + c.placeholder(3) + ", 'R', 0, " +
            c.placeholder(4) + ", " + c.placeholder(5) + ", " + c.placeholder(6) +
            ") ON CONFLICT (USER_CODE, REQUEST_ID) DO UPDATE SET FINGERPRINT ="
            " excluded.FINGERPRINT, MESSAGE = excluded.MESSAGE, REASON = excluded.REASON,"
            " CREATED_AT = excluded.CREATED_AT WHERE ZR_REQUESTS.OUTCOME = 'R'",
        {key.user, key.id, key.fingerprint, std::string(refusal.what()), refusal.reason(),
         clock_.seconds()});
    transaction.commit();
  } catch (const std::exception&) {
    // Unrecorded, a repeat is applied again and meets the same refusal.
  }
}

void RequestLedger::cleanUp(Connection& c) {
  const int64_t now = clock_.seconds();
  int64_t last = lastCleanUp_.load();
  if (now - last < kCleanUpEverySeconds && now >= last) return;
  if (!lastCleanUp_.compare_exchange_strong(last, now)) return;
  c.run("DELETE FROM ZR_REQUESTS WHERE CREATED_AT < " + c.placeholder(1), {now - keepSeconds_});
}

}  // namespace zuvararu
