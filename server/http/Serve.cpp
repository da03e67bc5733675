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
#include "server/http/LogFile.h"
#include "server/http/ServeDatabaseUrl.h"
#include "server/http/ServiceNotifier.h"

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
  // The limit is raised as far as a process may without privileges; if either call fails, serving
  // goes on with the limit in force.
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

// Blocks SIGTERM, SIGINT and SIGHUP in this thread and in every thread it starts afterwards,
// so that only sigwait sees them (one that comes while the server starts waits for it);
// restores the previous mask when done.
class ServeSignals {
 public:
  ServeSignals() {
    sigemptyset(&set_);
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&set_, signal);
    pthread_sigmask(SIG_BLOCK, &set_, &previous_);
  }
  ~ServeSignals() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
  ServeSignals(const ServeSignals&) = delete;
  ServeSignals& operator=(const ServeSignals&) = delete;

  // Returns the signal that ended the wait; one that arrived earlier, during the start, is still
  // pending and ends it at once.
  int wait() {
    int signal = 0;
    sigwait(&set_, &signal);
    return signal;
  }

 private:
  sigset_t set_;
  sigset_t previous_;
};

std::string failure(const EDatabaseError& e) {
  return e.Message().toUtf8() + (e.detail().empty() ? "" : " (" + e.detail() + ")");
}

// SIGHUP: the log file opened again, or the reason it could not be, in the log.
void reopenLog(LogFile& file, RequestLog& log) {
  try {
    file.reopen();
    log.note(RequestLog::Severity::Info,
             log_text::kLogReopened + (file.path().empty() ? "" : " (" + file.path() + ")"));
  } catch (const EDatabaseError& e) {
    log.note(RequestLog::Severity::Error, log_text::kSighup + failure(e));
  }
}

// Other machines reach the address: their clerks' passwords travel encrypted, and the
// demo user's published password opens nothing.
void refuseUnsafeListen(const ListenAddress& address, const ServeOptions& options,
                        const std::string& databaseUrl) {
  if (address.isLoopback()) return;
  if (options.tlsCert.empty() && !options.allowPlainHttp)
    throw EDatabaseError(UnicodeString::fromUtf8(http_text::kPlainHttpRefused + options.listen +
                                                 http_text::kPlainHttpRemedy));
  if (DemoPasswordInUse(databaseUrl))
    throw EDatabaseError(UnicodeString::fromUtf8(http_text::kDemoPasswordRefused + options.listen +
                                                 http_text::kDemoPasswordRemedy));
}

}  // namespace

int RunServe(const ServeOptions& options) {
  RequestLog log;
  ServeSignals signals;
  ServiceNotifier service;
  try {
    LogFile logFile(options.logFile);
    const std::string databaseUrl = ServeDatabaseUrl(options.databaseUrl);
    if (databaseUrl.empty()) {
      log.note(RequestLog::Severity::Error, std::string("serve: ") + http_text::kNoDatabase);
      service.status(http_text::kNoDatabase);
      return 2;
    }
    ListenAddress address = ListenAddress::parse(options.listen);
    if (options.tlsCert.empty() != options.tlsKey.empty())
      throw EDatabaseError(UnicodeString::fromUtf8(http_text::kTlsFlags));
    refuseUnsafeListen(address, options, databaseUrl);
    HttpServerOptions http;
    http.host = address.host;
    http.port = address.port;
    http.threads = options.threads;
    http.maxConnections = options.maxConnections;
    http.maxConnectionsPerAddress = options.maxConnectionsPerAddress;
    http.requestTimeoutSeconds = options.requestTimeoutSeconds;
    http.answerTimeoutSeconds = options.answerTimeoutSeconds;
    http.maxHeldAnswerBytes = size_t{options.answerMemoryMiB} * 1024 * 1024;
    http.stopGraceSeconds = options.stopGraceSeconds;
    raiseOpenFileLimit();
    returnLargeBlocksWhenFreed();
    if (!options.tlsCert.empty()) {
      http.tlsCertPem = readFile(options.tlsCert);
      http.tlsKeyPem = readFile(options.tlsKey);
    }
    log.note(RequestLog::Severity::Info, "serve: " + SettingsInForce());
    service.status(http_text::kStatusOpening);
    std::unique_ptr<CoreAppServer> app = OpenCoreAppServer(databaseUrl, AppServerOptions{});
    http.healthCheck = [&core = *app] { core.checkDatabase(); };
    HttpServer server(*app, std::move(http), log);
    app->checkDatabase();  // ready once the database has answered a query, not before
    const std::string where = address.host + ":" + std::to_string(server.port()) +
                              (options.tlsCert.empty() ? " (http)" : " (https)");
    log.note(RequestLog::Severity::Info, log_text::kListening + where);
    service.ready(http_text::kStatusServing + where);
    int signal = 0;
    while ((signal = signals.wait()) == SIGHUP) reopenLog(logFile, log);
    service.stopping(http_text::kStatusStopping);
    log.note(RequestLog::Severity::Info,
             std::string("serve: ") + (signal == SIGTERM ? "SIGTERM" : "SIGINT") +
                 log_text::kDraining + std::to_string(options.stopGraceSeconds) +
                 log_text::kDrainLimit);
    server.stop();
    log.note(RequestLog::Severity::Info, log_text::kStopped);
    return 0;
  } catch (const EDatabaseError& e) {
    log.note(RequestLog::Severity::Error, "serve: " + failure(e));
    service.status(e.Message().toUtf8());
  } catch (const std::exception& e) {
    log.note(RequestLog::Severity::Error, std::string("serve: ") + e.what());
    service.status(e.what());
  }
  return 1;
}

}  // namespace zuvararu::http
