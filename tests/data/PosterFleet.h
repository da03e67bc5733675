#pragma once
// PosterFleet: N plan_poster processes, each its own workstation with its own session,
// posting plans for one company through servers on loopback. They sign on, and start
// posting together when go() is called; wait() collects what each reported.
// The program is found in YANUVA_BIN_DIR, or else next to the running program.
// Thread rule: one thread.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

// A fleet's workstations sign on all at once. A server a test starts for many of them is
// given a password-hashing queue that holds all their sign-ons (call this before starting
// it), so that a loaded machine's slow hashing does not make a test of posting one of the
// sign-on's patience.
inline void LetTheServerQueueEveryFleetSignOn() { setenv("YANUVA_SIGNON_HASH_QUEUE", "64", 1); }

// What one workstation reported.
struct PosterReport {
  struct Posted {
    int number;   // RMT_PLED
    long amount;  // VAL_PLAN: the marker of the plan
    int retries;  // numbering tries after the first
    int reposts;  // times the clerk posted again after a lost connection
  };
  // A change made after the posts (plan_poster --then).
  struct Changed {
    std::string kind;  // "edited", "deleted" or "noted"
    int number;        // RMT_PLED
    int reposts;
  };
  std::vector<Posted> posted;
  std::vector<Changed> changed;
  std::string error;  // the message of "error <message>", empty when none
  bool done = false;
  int status = -1;  // exit status, or 128 + signal
};

class PosterFleet {
 public:
  // Starts `count` posters for `company` on `server` (HOST:PORT), `plans` each; poster i
  // marks its plans with marker i + 1. The password goes through the environment.
  PosterFleet(int count, const std::string& server, int company, int plans)
      : PosterFleet(count, std::vector<std::string>{server}, company, plans) {}
  // As above, poster i on servers[i % servers.size()], so that the posters are spread
  // evenly over several servers of one database, and with more[i % more.size()] added to
  // its arguments (e.g. {"--reposts", "3"}) when `more` is not empty.
  // Requires: `servers` is not empty.
  PosterFleet(int count, const std::vector<std::string>& servers, int company, int plans,
              const std::vector<std::vector<std::string>>& more = {}) {
    setenv("YANUVA_PASSWORD", "demo", 1);
    const std::string program = programPath();
    for (int i = 0; i < count; ++i) {
      std::vector<std::string> args{program,
                                    "--server",
                                    servers.at(static_cast<size_t>(i) % servers.size()),
                                    "--company",
                                    std::to_string(company),
                                    "--plans",
                                    std::to_string(plans),
                                    "--marker",
                                    std::to_string(i + 1)};
      if (!more.empty()) {
        const std::vector<std::string>& added = more[static_cast<size_t>(i) % more.size()];
        args.insert(args.end(), added.begin(), added.end());
      }
      posters_.push_back(start(args));
    }
  }
  ~PosterFleet() {
    for (Poster& p : posters_) {
      if (p.in) std::fclose(p.in);
      if (p.out) std::fclose(p.out);
      if (p.pid > 0) {
        kill(p.pid, SIGKILL);
        waitpid(p.pid, nullptr, 0);
      }
    }
  }
  PosterFleet(const PosterFleet&) = delete;
  PosterFleet& operator=(const PosterFleet&) = delete;

  // Waits until every poster has signed on; false when one reported something else,
  // which early() then gives.
  bool ready() {
    for (Poster& p : posters_) {
      std::string line;
      if (!readLine(p, line) || line != "ready") {
        p.early = line.empty() ? "(nothing before it ended)" : line;
        early_ = p.early;
        return false;
      }
    }
    return true;
  }
  const std::string& early() const { return early_; }

  // Lets every poster start posting.
  void go() {
    for (Poster& p : posters_) {
      std::fputs("go\n", p.in);
      std::fflush(p.in);
      std::fclose(p.in);
      p.in = nullptr;
    }
  }

  // Reads every poster's report to its end and waits for it to exit.
  std::vector<PosterReport> wait() {
    std::vector<PosterReport> reports;
    for (Poster& p : posters_) {
      PosterReport report;
      if (!p.early.empty()) report.error = p.early;
      std::string line;
      while (readLine(p, line)) {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        if (kind == "posted") {
          PosterReport::Posted posted{};
          words >> posted.number >> posted.amount >> posted.retries >> posted.reposts;
          report.posted.push_back(posted);
        } else if (kind == "edited" || kind == "deleted" || kind == "noted") {
          PosterReport::Changed changed{kind, 0, 0};
          words >> changed.number >> changed.reposts;
          report.changed.push_back(changed);
        } else if (kind == "done") {
          report.done = true;
        } else if (kind == "error") {
          report.error = line.substr(6);
        }
      }
      int status = 0;
      waitpid(p.pid, &status, 0);
      p.pid = -1;
      report.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      reports.push_back(std::move(report));
    }
    return reports;
  }

 private:
  struct Poster {
    pid_t pid = -1;
    FILE* in = nullptr;   // the poster's standard input
    FILE* out = nullptr;  // its standard output
    std::string early;    // what it said instead of "ready"
  };

  static std::string programPath() {
    const char* dir = std::getenv("YANUVA_BIN_DIR");
    if (dir && *dir) return std::string(dir) + "/plan_poster";
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "plan_poster";
  }

  static Poster start(std::vector<std::string> args) {
    // Close-on-exec, so that no poster holds another one's pipes.
    int toChild[2], fromChild[2];
    if (pipe2(toChild, O_CLOEXEC) != 0 || pipe2(fromChild, O_CLOEXEC) != 0)
      throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    Poster poster;
    const int rc = posix_spawn(&poster.pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(toChild[0]);
    close(fromChild[1]);
    if (rc != 0) throw std::runtime_error("cannot start " + args[0]);
    poster.in = fdopen(toChild[1], "w");
    poster.out = fdopen(fromChild[0], "r");
    return poster;
  }

  static bool readLine(Poster& p, std::string& line) {
    line.clear();
    int c;
    while ((c = std::fgetc(p.out)) != EOF && c != '\n') line.push_back(static_cast<char>(c));
    return c != EOF || !line.empty();
  }

  std::vector<Poster> posters_;
  std::string early_;
};
