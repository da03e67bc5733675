#include "server/http/ErrorAnswer.h"

#include <string_view>

#include "platform/protocol/AppServer.h"
#include "server/ServerErrors.h"
#include "server/ServerTexts.h"
#include "server/http/HttpTexts.h"

namespace zuvararu::http {

namespace {

// The start of the core's NoPermission text.
constexpr std::string_view kNoPermissionPrefix = server_text::kNoPermission;

enum class DriverCondition { Other, Busy, DiskFull };

// SQLite's texts for SQLITE_BUSY, SQLITE_LOCKED and SQLITE_FULL; PostgreSQL's for lock
// time-outs, deadlocks, serialisation failures (SQLSTATE 55P03, 40P01, 40001) and a full
// disk or quota (53100, and the system's ENOSPC and EDQUOT texts).
DriverCondition ConditionOf(std::string_view text) {
  constexpr std::string_view busy[] = {"database is locked",
                                       "database table is locked",
                                       "database schema is locked",
                                       "could not obtain lock",
                                       "lock timeout",
                                       "deadlock detected",
                                       "could not serialize access"};
  constexpr std::string_view full[] = {"database or disk is full", "No space left on device",
                                       "Disk quota exceeded", "could not extend file"};
  for (std::string_view t : full)
    if (text.find(t) != std::string_view::npos) return DriverCondition::DiskFull;
  for (std::string_view t : busy)
    if (text.find(t) != std::string_view::npos) return DriverCondition::Busy;
  return DriverCondition::Other;
}

ErrorAnswer answer(int status, UnicodeString message, std::string reason, std::string logged) {
  return ErrorAnswer{status, std::move(message), std::move(reason), std::move(logged)};
}

// An internal fault: the database's state when the driver says so, else the generic text.
ErrorAnswer internal(const std::string& logged, std::string_view driverText) {
  switch (ConditionOf(driverText)) {
    case DriverCondition::Busy:
      return answer(503, UnicodeString::fromUtf8(http_text::kDatabaseBusy), {}, logged);
    case DriverCondition::DiskFull:
      return answer(507, UnicodeString::fromUtf8(http_text::kDiskFull), {}, logged);
    case DriverCondition::Other:
      break;
  }
  return answer(500, UnicodeString::fromUtf8(server_text::kInternal), {}, logged);
}

int refusalStatus(const EDatabaseError& error, const std::string& message) {
  if (error.reason() == refusal_reason::kNumberTaken ||
      error.reason() == refusal_reason::kStaleRecord ||
      error.reason() == refusal_reason::kAlreadySaved)
    return 409;
  if (message == server_text::kExpired || message == server_text::kBadLogin) return 401;
  if (message == server_text::kNotSessionUser || message.starts_with(kNoPermissionPrefix))
    return 403;
  if (message == server_text::kDatabaseLost || error.reason() == refusal_reason::kServerBusy)
    return 503;
  return 422;
}

}  // namespace

ErrorAnswer ErrorAnswer::of(const EDatabaseError& error) {
  const std::string message = error.Message().toUtf8();
  std::string logged = message + (error.detail().empty() ? "" : ": " + error.detail());
  // The core turns a storage failure it has no text for into its internal error.
  if (message == server_text::kInternal) return internal(logged, error.detail());
  return answer(refusalStatus(error, message), error.Message(), error.reason(), std::move(logged));
}

ErrorAnswer ErrorAnswer::of(const std::exception& fault) {
  if (auto* error = dynamic_cast<const EDatabaseError*>(&fault)) return of(*error);
  // Any other fault; one from storage that escaped the core's mapping carries the driver's
  // text.
  return internal(fault.what(), fault.what());
}

}  // namespace zuvararu::http
