#pragma once
// ServeProcess: `zuvararu-server` run as a real child process for the transport tests,
// its standard error kept in a file (and its standard output when asked); killed at the end if
// still running.
// The program is found in YANUVA_BIN_DIR, or else next to the test program.
// Thread rule: one test thread.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

inline std::string ServerProgram() {
  const char* dir = std::getenv("YANUVA_BIN_DIR");
  if (dir && *dir) return std::string(dir) + "/zuvararu-server";
  return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "zuvararu-server";
}

class ServeProcess {
 public:
  // Starts `zuvararu-server <args>` with standard error in `logFile` and standard output in
  // `outFile`.
  ServeProcess(const std::vector<std::string>& args, std::string logFile,
               const std::string& outFile = "/dev/null")
      : logFile_(std::move(logFile)) {
    std::vector<std::string> argv{ServerProgram()};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> raw;
    for (auto& a : argv) raw.push_back(a.data());
    raw.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, logFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    int rc = posix_spawn(&pid_, raw[0], &actions, nullptr, raw.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) throw std::runtime_error("cannot start " + argv[0]);
  }
  ~ServeProcess() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  ServeProcess(const ServeProcess&) = delete;
  ServeProcess& operator=(const ServeProcess&) = delete;

  // The port the server listens on, from its "escuchando en HOST:PORT" line (start it with
  // "--listen 127.0.0.1:0" so the system picks a free port and parallel tests never
  // meet); 0 when the process ended first or after a generous start-up allowance.
  int waitForPort() {
    const std::string marker = "serve: escuchando en ";
    for (int i = 0; i < 2000; ++i) {
      const std::string text = log();
      const size_t at = text.find(marker);
      if (at != std::string::npos) {
        const size_t end = text.find_first_of(" \n", at + marker.size());
        const size_t colon = text.rfind(':', end);
        if (end != std::string::npos && colon != std::string::npos && colon > at)
          return std::stoi(text.substr(colon + 1, end - colon - 1));
      }
      if (pid_ <= 0 || waitpid(pid_, &status_, WNOHANG) == pid_) {
        pid_ = -1;
        return 0;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return 0;
  }

  void signal(int number) { kill(pid_, number); }
  pid_t pid() const { return pid_; }  // -1 once it has ended

  // The exit code, or 128 + the signal that ended it.
  int wait() {
    if (pid_ > 0) {
      waitpid(pid_, &status_, 0);
      pid_ = -1;
    }
    return WIFEXITED(status_) ? WEXITSTATUS(status_) : 128 + WTERMSIG(status_);
  }

  std::string log() const {
    std::ifstream in(logFile_);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

 private:
  std::string logFile_;
  pid_t pid_ = -1;
  int status_ = 0;
};

// Runs `zuvararu-server <args>` to the end; its exit code.
inline int RunServerCommand(const std::vector<std::string>& args, const std::string& logFile) {
  ServeProcess process(args, logFile);
  return process.wait();
}
