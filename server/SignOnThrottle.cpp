#include "server/SignOnThrottle.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "server/PasswordHash.h"
#include "server/ServerErrors.h"
#include "server/ServerTexts.h"

namespace zuvararu {

namespace {

const char* const kUser = "U";
const char* const kAddress = "A";
const char* const kBlock = "B";
const char* const kDevice = "D";

// The row of a user, of an address: keyed by a hash so that any text a client sends fits.
std::string KeyOf(const std::string& subject) { return TokenHash(subject); }

// An address's own subject (`block` false) or its block's: an IPv4 address as it is, also
// when written as an IPv4-mapped IPv6 address, and its block as its /24; an IPv6 address
// as its /64 network, and its block as its /48; any other text as it is, with no block.
std::string AddressSubject(const std::string& address, bool block) {
  static const unsigned char kMapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
  unsigned char bytes[16];
  if (inet_pton(AF_INET6, address.c_str(), bytes) != 1) {
    std::memcpy(bytes, kMapped, sizeof kMapped);
    if (inet_pton(AF_INET, address.c_str(), bytes + 12) != 1) return block ? "" : address;
  }
  char text[INET6_ADDRSTRLEN];
  if (std::memcmp(bytes, kMapped, sizeof kMapped) == 0) {
    if (block) bytes[15] = 0;
    if (!inet_ntop(AF_INET, bytes + 12, text, sizeof text)) return address;
    return block ? std::string(text) + "/24" : std::string(text);
  }
  std::fill(bytes + (block ? 6 : 8), bytes + 16, 0);
  return inet_ntop(AF_INET6, bytes, text, sizeof text) ? std::string(text) + (block ? "/48" : "/64")
                                                       : address;
}

struct Failures {
  std::string kind;
  int64_t count = 0;
  int64_t first = 0;
  int64_t last = 0;
  int64_t lockedUntil = 0;
};

// The condition, in SQL on the stored row, under which a row's failures count no more:
// its lock-out has ended, or, unlocked, its first failure is older than the window.
// Placeholder `now` is the time, `staleBefore` the time less the window.
std::string StaleCondition(const std::string& now, const std::string& staleBefore) {
  const std::string t = "ZR_SIGNON_FAILURES.";
  return "((" + t + "LOCKED_UNTIL > 0 AND " + t + "LOCKED_UNTIL <= " + now + ") OR (" + t +
         "LOCKED_UNTIL = 0 AND " + t + "FIRST_FAILED_AT < " + staleBefore + "))";
}

}  // namespace

int64_t SignOnThrottle::delayAfter(int64_t failures, int64_t freeFailures) const {
  if (failures < freeFailures) return 0;
  int64_t delay = settings_.firstDelaySeconds;
  for (int64_t i = freeFailures; i < failures && delay < settings_.maxDelaySeconds; ++i) delay *= 2;
  return std::min(delay, settings_.maxDelaySeconds);
}

int64_t SignOnThrottle::freeFailures(const std::string& kind) const {
  if (kind == kAddress) return settings_.addressFreeFailures;
  if (kind == kBlock) return settings_.blockFreeFailures;
  return settings_.userFreeFailures;
}

std::vector<SignOnThrottle::Subject> SignOnThrottle::subjectsOf(const std::string& user,
                                                                const std::string& address) {
  std::vector<Subject> subjects{{kUser, KeyOf(user)}};
  if (address.empty()) return subjects;
  subjects.push_back({kAddress, KeyOf(AddressSubject(address, false))});
  if (const std::string block = AddressSubject(address, true); !block.empty())
    subjects.push_back({kBlock, KeyOf(block)});
  return subjects;
}

void SignOnThrottle::admit(Connection& c, const std::string& user, const std::string& address,
                           int64_t now) const {
  admit(c, subjectsOf(user, address), now);
}

void SignOnThrottle::admitDevice(Connection& c, const std::string& device, int64_t now) const {
  admit(c, {{kDevice, KeyOf(device)}}, now);
}

void SignOnThrottle::admit(Connection& c, const std::vector<Subject>& subjects, int64_t now) const {
  std::string sql =
      "SELECT SUBJECT_KIND, FAILURES, FIRST_FAILED_AT, LAST_FAILED_AT, LOCKED_UNTIL FROM "
      "ZR_SIGNON_FAILURES WHERE ";
  std::vector<SqlValue> values;
  for (const Subject& subject : subjects) {
    if (!values.empty()) sql += " OR ";
    sql += "(SUBJECT_KIND = " + c.placeholder(static_cast<int>(values.size()) + 1) +
           " AND SUBJECT_KEY = " + c.placeholder(static_cast<int>(values.size()) + 2) + ")";
    values.emplace_back(std::string(subject.kind));
    values.emplace_back(subject.key);
  }
  std::vector<Failures> rows;
  for (const auto& row : c.run(sql, values).rows) {
    Failures f{std::get<std::string>(row.at(0)), std::get<int64_t>(row.at(1)),
               std::get<int64_t>(row.at(2)), std::get<int64_t>(row.at(3)),
               std::get<int64_t>(row.at(4))};
    const bool stale =
        f.lockedUntil > 0 ? now >= f.lockedUntil : now - f.first > settings_.windowSeconds;
    if (stale) continue;
    if (f.lockedUntil > now) throw UserError(server_text::kUserLocked, "the user is locked");
    rows.push_back(std::move(f));
  }
  for (const Failures& f : rows)
    if (now < f.last + delayAfter(f.count, freeFailures(f.kind)))
      throw UserError(server_text::kSignOnThrottled,
                      "the failures of " + f.kind + " ask for a wait");
}

void SignOnThrottle::recordFailure(Connection& c, const std::string& user,
                                   const std::string& address, int64_t now) const {
  recordFailure(c, subjectsOf(user, address), now);
}

void SignOnThrottle::recordDeviceFailure(Connection& c, const std::string& device,
                                         int64_t now) const {
  recordFailure(c, {{kDevice, KeyOf(device)}}, now);
}

void SignOnThrottle::recordFailure(Connection& c, const std::vector<Subject>& subjects,
                                   int64_t now) const {
  const std::string p1 = c.placeholder(1), p2 = c.placeholder(2), p3 = c.placeholder(3),
                    p4 = c.placeholder(4);
  const std::string stale = StaleCondition(p3, p4);
  const std::string count =
      "INSERT INTO ZR_SIGNON_FAILURES (SUBJECT_KIND, SUBJECT_KEY, FAILURES, FIRST_FAILED_AT, "
      "LAST_FAILED_AT, LOCKED_UNTIL) VALUES (" +
      p1 + ", " + p2 + ", 1, " + p3 + ", " + p3 +
      ", 0) ON CONFLICT (SUBJECT_KIND, SUBJECT_KEY) DO UPDATE SET FAILURES = CASE WHEN " + stale +
      " THEN 1 ELSE ZR_SIGNON_FAILURES.FAILURES + 1 END, FIRST_FAILED_AT = CASE WHEN " + stale +
      " THEN " + p3 + " ELSE ZR_SIGNON_FAILURES.FIRST_FAILED_AT END, LAST_FAILED_AT = " + p3 +
      ", LOCKED_UNTIL = CASE WHEN " + stale + " THEN 0 ELSE ZR_SIGNON_FAILURES.LOCKED_UNTIL END";
  const int64_t staleBefore = now - settings_.windowSeconds;
  Transaction transaction(c);
  // Rows whose failures count no more, so that names typed once do not pile up.
  c.run("DELETE FROM ZR_SIGNON_FAILURES WHERE " + StaleCondition(p1, p2), {now, staleBefore});
  for (const Subject& subject : subjects)
    c.run(count, {std::string(subject.kind), subject.key, now, staleBefore});
  const Subject& locked = subjects.front();
  c.run(
      "UPDATE ZR_SIGNON_FAILURES SET LOCKED_UNTIL = " + p1 + " WHERE SUBJECT_KIND = " + p2 +
          " AND SUBJECT_KEY = " + p3 + " AND FAILURES >= " + p4 + " AND LOCKED_UNTIL = 0",
      {now + settings_.lockSeconds, std::string(locked.kind), locked.key, settings_.lockFailures});
  transaction.commit();
}

void SignOnThrottle::clear(Connection& c, const std::string& user) const { unlock(c, user); }

void SignOnThrottle::clearDevice(Connection& c, const std::string& device) const {
  forget(c, {kDevice, KeyOf(device)});
}

bool SignOnThrottle::unlock(Connection& c, const std::string& user) {
  return forget(c, {kUser, KeyOf(user)});
}

bool SignOnThrottle::isLocked(Connection& c, const std::string& user, int64_t now) {
  return !c.run("SELECT 1 FROM ZR_SIGNON_FAILURES WHERE SUBJECT_KIND = " + c.placeholder(1) +
                    " AND SUBJECT_KEY = " + c.placeholder(2) + " AND LOCKED_UNTIL > " +
                    c.placeholder(3),
                {std::string(kUser), KeyOf(user), now})
              .rows.empty();
}

bool SignOnThrottle::forget(Connection& c, const Subject& subject) {
  return c.run("DELETE FROM ZR_SIGNON_FAILURES WHERE SUBJECT_KIND = " + c.placeholder(1) +
                   " AND SUBJECT_KEY = " + c.placeholder(2),
               {std::string(subject.kind), subject.key})
             .changes > 0;
}

}  // namespace zuvararu
