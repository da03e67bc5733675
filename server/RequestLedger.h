#pragma once
// RequestLedger: the outcome of every change request by its client-made id, kept in
// ZR_REQUESTS (one row per session user and id) for a bounded time, so that a change sent
// twice (a transport's re-send, a retry after a lost answer, a clerk posting again) is
// applied once and each copy gets the first one's answer.
//
// A request runs in a write transaction that first claims its id (inserts its row); a copy
// arriving at once on another connection or server process waits on that row's key and then
// reads the outcome committed before it. A repeat of the same request (same fingerprint)
// answers the stored outcome: its rows affected, or its refusal raised again. Another
// request under an id already applied with success is refused (server_text::kAlreadySaved,
// refusal_reason::kAlreadySaved) and nothing is applied; under an id that was refused it is
// applied, and its outcome takes the old one's place. Refusals of the change itself (its
// rules, a stale record, a taken number, a refused statement) are recorded after the
// rollback in a short transaction of their own; transient failures (a busy, full or lost
// database, a statement past its time limit, an internal fault) are not, so that the
// request can be sent again.
// On PostgreSQL a client statement runs on its own low-privilege connection and commits
// just before the outcome is recorded: a server that stops between the two leaves that
// change without its id.
// Thread rule: safe from several threads at once; each call uses the connection it is given.

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/rtl/Exceptions.h"
#include "server/ServerClock.h"
#include "server/storage/Connection.h"
#include "server/storage/StorageError.h"

namespace zuvararu {

// What names one request: its user, its id, and the hash of what it asks for.
struct RequestKey {
  std::string user;
  std::string id;           // empty: applied without being recorded
  std::string fingerprint;  // RequestFingerprint() of the request
};

// The hex BLAKE2b hash of a request: its call, its provider and its encoded body.
std::string RequestFingerprint(const char* call, const std::string& provider,
                               const std::string& body);

class RequestLedger {
 public:
  // The user's error for a storage failure of the change (a refused statement, a duplicate).
  using RefusalOf = std::function<EDatabaseError(const StorageError&)>;

  // Ids are kept `keepSeconds` by `clock`; older ones are deleted at most once a minute.
  RequestLedger(const ServerClock& clock, int64_t keepSeconds);

  // Runs `apply` (which returns the rows it affected) once for `key`, in a write transaction
  // on `connection`, as the header says; returns the rows affected, the stored ones for a
  // repeat. Raises the refusal of the change (refusalOf() of a storage failure), the stored
  // refusal of a repeat, or the already-saved refusal; transient failures as they came.
  // Raises EDatabaseError "Identificador de solicitud no válido" for an id longer than 64
  // characters or holding anything but letters, digits, '-' and '_'.
  int applyOnce(Connection& connection, const RequestKey& key, const std::function<int()>& apply,
                const RefusalOf& refusalOf);

 private:
  struct Stored;
  bool claim(Connection& c, const RequestKey& key);
  Stored stored(Connection& c, const RequestKey& key);
  void recordSuccess(Connection& c, const RequestKey& key, int rows, bool claimed);
  void recordRefusal(Connection& c, const RequestKey& key, const EDatabaseError& refusal) noexcept;
  void cleanUp(Connection& c);

  const ServerClock& clock_;
  int64_t keepSeconds_;
  std::atomic<int64_t> lastCleanUp_{0};
};

}  // namespace zuvararu
