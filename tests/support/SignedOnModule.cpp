#include "tests/support/SignedOnModule.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <stdexcept>

#include "platform/remote/http/HttpProtocols.h"
#include "platform/vcl/Create.h"
#include "server/AppServerCore.h"
#include "server/DatabaseAdmin.h"
#include "tests/support/SessionSignOn.h"

using yanuva::transport::RegisterHttpProtocols;
using zuvararu::AddUser;
using zuvararu::AppServerOptions;
using zuvararu::InitializeDatabase;
using zuvararu::OpenAppServer;

namespace {

// The in-process server ("test-direct") and the network, each reached counted.
void RegisterProtocols() {
  RegisterHttpProtocols();
  RegisterCountedProtocol();
  RegisterAppServerProtocol("test-direct",
                            [](const std::string& url) { return OpenAppServer(url); });
}

}  // namespace

SignedOnModule::SignedOnModule(const std::string& backend, int company,
                               const std::optional<ModuleClerk>& clerk) {
  const bool network = backend == "http";
  db_ = std::make_unique<TestDatabase>(network ? "sqlite" : backend);
  setenv("YANUVA_DEMO_PASSWORD", "demo", 1);
  InitializeDatabase(db_->url(), true);
  if (clerk) AddUser(db_->url(), clerk->name, clerk->type, {company}, "demo");
  RegisterProtocols();
  std::string inner = "test-direct|" + db_->url();
  if (network) {
    port_ = startServer(0);
    inner = "http|127.0.0.1:" + std::to_string(port_);
  }
  SetSessionSignOn(u"counted", UnicodeString::fromUtf8(inner),
                   UnicodeString::fromUtf8(clerk ? clerk->name : "DEMO"), u"demo", company);
  dm_.reset(Create<TDtmNmPledu>(nullptr));
  window_.reset(Create<TFrmNmPledu>(nullptr));
  requests().clear();
  requests().before = requests().after = nullptr;
}

SignedOnModule::~SignedOnModule() {
  window_.reset();
  dm_.reset();
  server_.reset();
}

int SignedOnModule::startServer(int port) {
  server_ = std::make_unique<ServeProcess>(
      std::vector<std::string>{"serve", "--database", db_->url(), "--listen",
                               "127.0.0.1:" + std::to_string(port)},
      ::testing::TempDir() + "module-serve-" + std::to_string(getpid()) + ".log");
  const int listening = server_->waitForPort();
  if (listening == 0) throw std::runtime_error("serve did not start: " + server_->log());
  return listening;
}

void SignedOnModule::stopServer() {
  if (!server_) throw std::logic_error("no serve process to stop");
  server_.reset();
}

void SignedOnModule::startServerAgain() {
  if (port_ == 0) throw std::logic_error("the module was not signed on through serve");
  startServer(port_);
}

void SignedOnModule::openPlans(const std::string& where) {
  SClientDataSet& plans = *dm_->QrzUvAraru;
  plans.Close();
  // `where` goes into the SQL as it stands, so it must be a complete condition; an empty one gives
  // invalid SQL.
  plans.setCommandText(
      UnicodeString::fromUtf8("SELECT * FROM NM_PLEDU WHERE " + where + " ORDER BY RMT_PLED"));
  plans.Open();
}
