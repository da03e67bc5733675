#pragma once
// PgConnectFailure: why a connection to PostgreSQL failed, for the administrator, from
// where it was tried and libpq's message: nothing listening on the port, a host name that
// does not resolve, a failed TLS handshake, or what the server itself said (a password
// refused, a database that does not exist), in PostgreSQL's own words.
// libpq tells these apart only in its message, whose English words (the process runs
// under the "C" locale) are stable across its versions.
// Thread rule: a function of its arguments.

#include <string>

#include "server/ServerExport.h"

namespace zuvararu {

// `host` a name, an address or a socket folder; `message` libpq's, possibly several lines.
ZUVARARU_EXPORT std::string PgConnectFailure(const std::string& host, const std::string& port,
                                             const std::string& message);

}  // namespace zuvararu
