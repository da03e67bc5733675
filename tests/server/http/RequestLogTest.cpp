// The log's line form through RequestLog's sink: the severity (a word, or journald's prefix
// when standard error is the journal stream JOURNAL_STREAM names), the client, the request id,
// and one event on one line.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "server/http/RequestLog.h"

namespace zuvararu::http {

namespace {

using Severity = RequestLog::Severity;

// JOURNAL_STREAM set to `value` (unset when empty) for the scope, as it was afterwards.
class JournalStream {
 public:
  explicit JournalStream(const std::string& value) {
    if (const char* before = getenv("JOURNAL_STREAM")) before_ = before;
    if (value.empty())
      unsetenv("JOURNAL_STREAM");
    else
      setenv("JOURNAL_STREAM", value.c_str(), 1);
  }
  ~JournalStream() {
    if (before_)
      setenv("JOURNAL_STREAM", before_->c_str(), 1);
    else
      unsetenv("JOURNAL_STREAM");
  }
  JournalStream(const JournalStream&) = delete;
  JournalStream& operator=(const JournalStream&) = delete;

 private:
  std::optional<std::string> before_;
};

// "DEVICE:INODE" of this process's standard error, as systemd would name it.
std::string StandardErrorStream() {
  struct stat status {};
  EXPECT_EQ(fstat(STDERR_FILENO, &status), 0);
  return std::to_string(status.st_dev) + ":" + std::to_string(status.st_ino);
}

RequestLog::Request Answered(int status, const char* result, const char* reason = "") {
  return {"getRecords", "DtsPNmPledu", "192.0.2.7", "0A1B2C3D", 1234, status, result, reason};
}

TEST(RequestLog, EachLineStartsWithItsSeverityAndCarriesClientAndId) {
  struct Case {
    const char* name;
    std::string journal;  // JOURNAL_STREAM; empty: unset
    std::function<void(RequestLog&)> event;
    std::string line;
  };
  const std::string stderrStream = StandardErrorStream();
  const std::string rest =
      "api llamada=getRecords destino=DtsPNmPledu cliente=192.0.2.7 id=0A1B2C3D us=1234 ";
  const Case cases[] = {
      {"an answer", "", [](RequestLog& log) { log.record(Answered(200, "ok")); },
       "info " + rest + "estado=200 resultado=ok"},
      {"a refusal", "", [](RequestLog& log) { log.record(Answered(422, "rechazo", "No")); },
       "aviso " + rest + "estado=422 resultado=rechazo motivo=\"No\""},
      {"a dropped connection", "",
       [](RequestLog& log) { log.record(Answered(0, "rechazo", "cuerpo")); },
       "aviso " + rest + "estado=- resultado=rechazo motivo=\"cuerpo\""},
      {"a fault", "", [](RequestLog& log) { log.record(Answered(500, "error", "x")); },
       "error " + rest + "estado=500 resultado=error motivo=\"x\""},
      {"a busy server", "", [](RequestLog& log) { log.record(Answered(503, "rechazo")); },
       "error " + rest + "estado=503 resultado=rechazo"},
      {"a request without target or client", "",
       [](RequestLog& log) {
         log.record({"/health", "", "", "00000000", 5, 200, "ok", ""});
       },
       "info api llamada=/health destino=- cliente=- id=00000000 us=5 estado=200 resultado=ok"},
      {"a reason on several lines, quoted", "",
       [](RequestLog& log) { log.record(Answered(500, "error", "a\nb \"c\"\r")); },
       "error " + rest + "estado=500 resultado=error motivo=\"a b 'c' \""},
      {"notes", "",
       [](RequestLog& log) {
         log.note(Severity::Info, "serve: detenido");
         log.note(Severity::Warning, "http: x");
         log.note(Severity::Error, "serve: y\nz");
       },
       "info serve: detenido\naviso http: x\nerror serve: y z"},
      {"the journal: an answer", stderrStream,
       [](RequestLog& log) { log.record(Answered(200, "ok")); },
       "<6>" + rest + "estado=200 resultado=ok"},
      {"the journal: a refusal", stderrStream,
       [](RequestLog& log) { log.record(Answered(401, "rechazo")); },
       "<4>" + rest + "estado=401 resultado=rechazo"},
      {"the journal: a fault", stderrStream,
       [](RequestLog& log) { log.record(Answered(500, "error")); },
       "<3>" + rest + "estado=500 resultado=error"},
      {"the journal: notes", stderrStream,
       [](RequestLog& log) {
         log.note(Severity::Info, "a");
         log.note(Severity::Warning, "b");
         log.note(Severity::Error, "c");
       },
       "<6>a\n<4>b\n<3>c"},
      // A log file took standard error's place (serve --log-file under systemd).
      {"another stream than the journal's", "1:1",
       [](RequestLog& log) { log.record(Answered(200, "ok")); },
       "info " + rest + "estado=200 resultado=ok"},
      {"a malformed JOURNAL_STREAM", "journal",
       [](RequestLog& log) { log.record(Answered(200, "ok")); },
       "info " + rest + "estado=200 resultado=ok"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    JournalStream journal(c.journal);
    std::string lines;
    RequestLog log([&](const std::string& line) {
      EXPECT_EQ(line.find('\n'), std::string::npos) << line;
      lines += (lines.empty() ? "" : "\n") + line;
    });
    c.event(log);
    EXPECT_EQ(lines, c.line);
  }
}

TEST(RequestLog, IdsAreEightHexadecimalDigitsFreshForEachRequestOnEveryThread) {
  const std::regex form("[0-9A-F]{8}");
  std::vector<std::string> ids(400);
  std::vector<std::thread> threads;
  for (size_t part = 0; part < 4; ++part)
    threads.emplace_back([&ids, part] {
      for (size_t i = part * 100; i < (part + 1) * 100; ++i) ids[i] = RequestLog::freshId();
    });
  for (auto& thread : threads) thread.join();
  for (const std::string& id : ids) EXPECT_TRUE(std::regex_match(id, form)) << id;
  EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), ids.size());
}

}  // namespace

}  // namespace zuvararu::http
