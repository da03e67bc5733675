#include "server/storage/PgConnectFailure.h"

#include "server/ServerTexts.h"

namespace zuvararu {

namespace {

bool Has(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

}  // namespace

std::string PgConnectFailure(const std::string& host, const std::string& port,
                             const std::string& message) {
  // The first line names the failure; the next ones are libpq's hints.
  std::string line = message.substr(0, message.find('\n'));
  // "connection to server at "h", port p failed: <reason>": where is said already.
  if (const size_t failed = line.find(" failed: "); failed != std::string::npos)
    line = line.substr(failed + 9);
  while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
  std::string cause;
  if (Has(line, "could not translate host name"))
    cause = server_text::kNoSuchHost + host;
  else if (Has(line, "Connection refused") ||
           (host.starts_with('/') && Has(line, "No such file or directory")))
    cause = server_text::kNothingListens;
  else if (Has(line, "SSL"))
    cause = server_text::kTlsFailed + line;
  else
    cause = server_text::kPostgresSaid + line;
  return server_text::kCannotReachPostgres + host + ":" + port + ": " + cause;
}

}  // namespace zuvararu
