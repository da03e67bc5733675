#include "server/http/Serve.h"

#include <malloc.h>
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>

#include <cerrno>
#include <fstream>
#include <sstream>

#include "platform/rtl/SystemErrorText.h"
#include "server/CoreAppServer.h"
#include "server/DatabaseAdmin.h"
#include "server/ServerSettings.h"
#include "server/http/HttpServer.h"
#include "server/http/HttpTexts.h"
#include "server/http/ListenAddress.h"

namespace zuvararu::http {

namespace {

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in)
    throw EDatabaseError(
        UnicodeString::fromUtf8(http_text::kCannotRead + path + ": " + SystemErrorText(errno)));
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Each connection is a descriptor: the usual soft limit of 1024 would refuse clients well
// below the connection limits.
void raiseOpenFileLimit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == limit.rlim_max) return;
  limit.rlim_cur = limit.rlim_max;
  setrlimit(RLIMIT_NOFILE, &limit);
}

// Answers and their rows are built on many threads, each with its own malloc arena, which
// keeps what is freed for reuse: after a burst of large answers the process would stay as
// large as the burst, however few answers it still holds. Blocks of 256 KiB and more are
// mapped on their own instead, and given back to the system as soon as they are freed.
void returnLargeBlocksWhenFreed() { mallopt(M_MMAP_THRESHOLD, 256 * 1024); }

// Blocks SIGTERM and SIGINT in this thread and in every thread it starts afterwards,
// so that only sigwait sees them; restores the previous mask when done.
class StopSignals {
 public:
  StopSignals() {
    sigemptyset(&set_);
    sigaddset(&set_, SIGTERM);
    sigaddset(&set_, SIGINT);
    pthread_sigmask(SIG_BLOCK, &set_, &previous_);
  }
  ~StopSignals() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  int wait() {
    int signal = 0;
    sigwait(&set_, &signal);
    return signal;
  }

 private:
  sigset_t set_;
  sigset_t previous_;
};

// Other machines reach the address: their clerks' passwords travel encrypted, and the
// demo user's published password opens nothing.
void refuseUnsafeListen(const ListenAddress& address, const ServeOptions& options) {
  if (address.isLoopback()) return;
  if (options.tlsCert.empty() && !options.allowPlainHttp)
    throw EDatabaseError(UnicodeString::fromUtf8(http_text::kPlainHttpRefused + options.listen +
                                                 http_text::kPlainHttpRemedy));
  if (DemoPasswordInUse(options.databaseUrl))
    throw EDatabaseError(UnicodeString::fromUtf8(http_text::kDemoPasswordRefused + options.listen +
                                                 http_text::kDemoPasswordRemedy));
}

}  // namespace

int RunServe(const ServeOptions& options) {
  RequestLog log;
  StopSignals signals;
  try {
    ListenAddress address = ListenAddress::parse(options.listen);
    if (options.tlsCert.empty() != options.tlsKey.empty())
      throw EDatabaseError(UnicodeString::fromUtf8(http_text::kTlsFlags));
    refuseUnsafeListen(address, options);
    HttpServerOptions http;
    http.host = address.host;
    http.port = address.port;
    http.threads = options.threads;
    http.maxConnections = options.maxConnections;
    http.maxConnectionsPerAddress = options.maxConnectionsPerAddress;
    http.requestTimeoutSeconds = options.requestTimeoutSeconds;
    http.answerTimeoutSeconds = options.answerTimeoutSeconds;
    http.maxHeldAnswerBytes = size_t{options.answerMemoryMiB} * 1024 * 1024;
    raiseOpenFileLimit();
    returnLargeBlocksWhenFreed();
    if (!options.tlsCert.empty()) {
      http.tlsCertPem = readFile(options.tlsCert);
      http.tlsKeyPem = readFile(options.tlsKey);
    }
    log.note("serve: " + SettingsInForce());
    std::unique_ptr<CoreAppServer> app = OpenCoreAppServer(options.databaseUrl, AppServerOptions{});
    http.healthCheck = [&core = *app] { core.checkDatabase(); };
    HttpServer server(*app, std::move(http), log);
    log.note("serve: listening on " + address.host + ":" + std::to_string(server.port()) +
             (options.tlsCert.empty() ? " (http)" : " (https)"));
    int signal = signals.wait();
    log.note(std::string("serve: ") + (signal == SIGTERM ? "SIGTERM" : "SIGINT") +
             ", finishing the requests under way");
    server.stop();
    log.note("serve: stopped");
    return 0;
  } catch (const EDatabaseError& e) {
    log.note("serve: " + e.Message().toUtf8() +
             (e.detail().empty() ? "" : " (" + e.detail() + ")"));
  } catch (const std::exception& e) {
    log.note(std::string("serve: ") + e.what());
  }
  return 1;
}

}  // namespace zuvararu::http
