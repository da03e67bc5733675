/*
 * Builds a signed-on data module and window over a fresh database, with a counting layer between
 * them and the server. The constructor registers the "counted" protocol, names it in the sign-on
 * globals and then creates the data module, whose requests pass through CountingAppServer. That
 * wrapper raises the counters, runs the before hook, calls the inner server and runs the after
 * hook. Counters and hooks are one static object for the process, so each construction resets
 * them.
 */
#include "tests/data/SignedOnModule.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <stdexcept>

#include "platform/remote/http/HttpProtocols.h"
#include "platform/rtl/StringUtils.h"
#include "platform/vcl/Create.h"
#include "server/AppServerCore.h"
#include "server/DatabaseAdmin.h"
#include "suite/base/SessionGlobals.h"

namespace {

// Passes one request on between the test's hooks.
template <typename Call>
auto Hooked(const char* call, const std::string& provider, Call pass) {
  // Copies: a hook may replace itself.
  const RequestCounts::Hook before = SignedOnModule::requests().before;
  const RequestCounts::Hook after = SignedOnModule::requests().after;
  // If this hook throws, neither the server nor the after hook is reached. If the after hook
  // throws, the server has already done its work.
  if (before) before(call, provider);
  auto answer = pass();
  if (after) after(call, provider);
  return answer;
}

// Passes every call on to the real server and counts it.
class CountingAppServer : public AppServer {
 public:
  explicit CountingAppServer(std::unique_ptr<AppServer> inner) : inner_(std::move(inner)) {}

  // Sign-on, sign-off and callMethod() pass straight through: they are not counted and run no
  // hooks.
  SessionInfo signOn(const SignOnRequest& request) override { return inner_->signOn(request); }
  void signOff(const std::string& token) override { inner_->signOff(token); }
  DataPacket getRecords(const std::string& token, const std::string& provider,
                        const UnicodeString& commandText,
                        const std::vector<ParamValue>& params) override {
    // Counted before the hooks run, so a request that a hook loses is included.
    ++SignedOnModule::requests().reads[provider];
    return Hooked("getRecords", provider,
                  [&] { return inner_->getRecords(token, provider, commandText, params); });
  }
  void applyChange(const std::string& token, const std::string& provider,
                   const ChangeRecord& change) override {
    ++SignedOnModule::requests().changes;
    // Hooked() keeps the answer in a variable, which a void call cannot supply, so the lambda
    // returns a 0 that is not used.
    Hooked("applyChange", provider, [&] {
      inner_->applyChange(token, provider, change);
      return 0;
    });
  }
  int execute(const std::string& token, const std::string& provider,
              const UnicodeString& commandText, const std::vector<ParamValue>& params) override {
    ++SignedOnModule::requests().executes;
    return Hooked("execute", provider,
                  [&] { return inner_->execute(token, provider, commandText, params); });
  }
  MethodResult callMethod(const std::string& token, const MethodCall& call) override {
    return inner_->callMethod(token, call);
  }

 private:
  std::unique_ptr<AppServer> inner_;
};

// Protocol "counted", server "PROTOCOL|SERVER": the server of that protocol, counted.
void RegisterCountedProtocol() {
  RegisterHttpProtocols();
  RegisterAppServerProtocol("test-direct", [](const std::string& url) {
    AppServerOptions options;
    options.logRequests = false;
    return OpenAppServer(url, options);
  });
  RegisterAppServerProtocol("counted", [](const std::string& server) {
    const size_t bar = server.find('|');
    return std::make_unique<CountingAppServer>(
        CreateAppServer(server.substr(0, bar), server.substr(bar + 1)));
  });
}

}  // namespace

int RequestCounts::total() const {
  int sum = executes + changes;
  for (const auto& [provider, count] : reads) sum += count;
  return sum;
}

RequestCounts& SignedOnModule::requests() {
  static RequestCounts counts;
  return counts;
}

SignedOnModule::SignedOnModule(const std::string& backend, int company) {
  const bool network = backend == "http";
  // The "http" backend also works on SQLite; only the way to the server differs.
  db_ = std::make_unique<TestDatabase>(network ? "sqlite" : backend);
  setenv("YANUVA_DEMO_PASSWORD", "demo", 1);
  InitializeDatabase(db_->url(), true);
  RegisterCountedProtocol();
  std::string inner = "test-direct|" + db_->url();
  if (network) {
    // Port 0 lets the system pick a free port, which waitForPort() then reports. The process id
    // keeps the logs of parallel test runs apart.
    server_ = std::make_unique<ServeProcess>(
        std::vector<std::string>{"serve", "--database", db_->url(), "--listen", "127.0.0.1:0"},
        ::testing::TempDir() + "module-serve-" + std::to_string(getpid()) + ".log");
    const int port = server_->waitForPort();
    if (port == 0) throw std::runtime_error("serve did not start: " + server_->log());
    inner = "http|127.0.0.1:" + std::to_string(port);
  }
  // These globals must be filled before the data module is created, because it signs on with them.
  gStProtocolo = u"counted";
  gStParSrv = UnicodeString::fromUtf8(inner);
  gStAliasCnx = u"YANUVA";
  gStParUsu = u"DEMO";
  gStParPas = u"demo";
  gStParEmp = IntToStr(company);
  gStCodiUsua = UnicodeString();
  gStPassUsua = UnicodeString();
  gStCodiEmpr = UnicodeString();
  dm_.reset(Create<TDtmNmPledu>(nullptr));
  window_.reset(Create<TFrmNmPledu>(nullptr));
  requests().clear();
  // clear() leaves the hooks alone, so they are removed separately.
  requests().before = requests().after = nullptr;
}

// Users go before what they use: window, data module, server process. The database, declared
// first, is destroyed last.
SignedOnModule::~SignedOnModule() {
  window_.reset();
  dm_.reset();
  server_.reset();
}

void SignedOnModule::openPlans(const std::string& where) {
  SClientDataSet& plans = *dm_->QrzUvAraru;
  plans.Close();
  // The order by number makes row positions predictable for CalcRowWindow().
  plans.setCommandText(
      UnicodeString::fromUtf8("SELECT * FROM NM_PLEDU WHERE " + where + " ORDER BY RMT_PLED"));
  plans.Open();
}
