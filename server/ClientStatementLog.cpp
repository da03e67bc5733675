#include "server/ClientStatementLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

namespace zuvararu {

namespace {

const char* RequestName(ClientRequest request) noexcept {
  return request == ClientRequest::Query ? "query" : "change";
}

}  // namespace

ClientStatementLog::ClientStatementLog() {
  if (const char* path = std::getenv("YANUVA_CLIENT_STATEMENT_LOG"); path && *path)
    file_ = ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
}

ClientStatementLog::~ClientStatementLog() {
  if (file_ >= 0) ::close(file_);
}

void ClientStatementLog::note(const std::string& provider, ClientRequest request,
                              const UnicodeString& text) {
  if (file_ < 0) return;
  const nlohmann::json entry{
      {"provider", provider}, {"request", RequestName(request)}, {"text", text.toUtf8()}};
  const std::string line =
      entry.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  // One write, so that the line lands whole at the end of the file; a short write (a full
  // disk) loses the line, which the test reading the log then misses.
  [[maybe_unused]] const ssize_t written = ::write(file_, line.data(), line.size());
}

}  // namespace zuvararu
