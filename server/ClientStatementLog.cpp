#include "server/ClientStatementLog.h"

#include <cstdlib>
#include <nlohmann/json.hpp>

namespace zuvararu {

ClientStatementLog::ClientStatementLog() {
  if (const char* path = std::getenv("YANUVA_CLIENT_STATEMENT_LOG"); path && *path)
    file_ = std::fopen(path, "a");
}

ClientStatementLog::~ClientStatementLog() {
  if (file_) std::fclose(file_);
}

void ClientStatementLog::note(const UnicodeString& text) {
  if (!file_) return;
  const std::string line =
      nlohmann::json(text.toUtf8()).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) +
      "\n";
  std::lock_guard lock(mutex_);
  std::fwrite(line.data(), 1, line.size(), file_);
  std::fflush(file_);
}

}  // namespace zuvararu
