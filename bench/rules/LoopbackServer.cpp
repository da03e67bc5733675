/*
 * Starts the server on port 0, waits to learn the port it got, and removes the log once the
 * process is gone.
 */
#include "bench/rules/LoopbackServer.h"

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <stdexcept>

namespace {

std::string NewLogFile() {
  static std::atomic<int> count{0};
  // The process id and the counter keep names apart: process 4711 gets "-4711-0.log", then
  // "-4711-1.log".
  const std::string name =
      "yanuva-bench-rules-" + std::to_string(getpid()) + "-" + std::to_string(count++) + ".log";
  return (std::filesystem::temp_directory_path() / name).string();
}

}  // namespace

LoopbackServer::LoopbackServer(const std::string& databaseUrl, std::vector<std::string> extra)
    : logFile_(NewLogFile()) {
  std::vector<std::string> args{"serve", "--database", databaseUrl, "--listen", "127.0.0.1:0"};
  args.insert(args.end(), extra.begin(), extra.end());
  process_ = std::make_unique<ServeProcess>(args, logFile_);
  port_ = process_->waitForPort();
  if (port_ == 0) {
    // The log is read before its file goes. The cleanup is done here because a throwing
    // constructor never reaches the destructor.
    const std::string log = process_->log();
    process_.reset();
    std::filesystem::remove(logFile_);
    throw std::runtime_error("serve did not start: " + log);
  }
}

LoopbackServer::~LoopbackServer() {
  process_.reset();
  std::error_code ignored;
  std::filesystem::remove(logFile_, ignored);
}
