#pragma once
// ServeDatabaseUrl: where `serve` finds its database when --database is not given, so that a
// service manager can hand over the URL (and the password in it) without putting it on the
// command line, where `ps` shows it to every user of the machine. In order:
//   1. the option's value, when given;
//   2. the credential file $CREDENTIALS_DIRECTORY/database-url (systemd's LoadCredential=),
//      its first line;
//   3. the environment variable YANUVA_DATABASE_URL (an EnvironmentFile= of the unit).
// Empty when none gives a URL. Raises EDatabaseError with the reason when the credential file
// is there but cannot be read or is empty.
// Thread rule: reads the process environment; call before starting threads that change it.

#include <string>

namespace zuvararu::http {

std::string ServeDatabaseUrl(const std::string& option);

}  // namespace zuvararu::http
