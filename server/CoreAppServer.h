#pragma once
// The in-process application server on one database: resolves providers, binds
// parameters by name, confines client statements, applies changes and answers methods.
// Every request checks the session first. All state is in the database; what this process
// found valid (a session, a user's readable companies) it trusts for the rest of that second.
// Thread rule: safe from several threads at once (pooled connections).

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/protocol/AppServer.h"
#include "server/AppServerCore.h"
#include "server/ClientStatementLog.h"
#include "server/ParsedStatements.h"
#include "server/ProviderCatalog.h"
#include "server/RecentCompanies.h"
#include "server/RequestLedger.h"
#include "server/ServerClock.h"
#include "server/ServerExport.h"
#include "server/SessionStore.h"
#include "server/storage/Storage.h"

namespace zuvararu {

class ZUVARARU_EXPORT CoreAppServer : public AppServer {
 public:
  CoreAppServer(std::unique_ptr<Storage> storage, const AppServerOptions& options);

  SessionInfo signOn(const SignOnRequest& request) override;
  void signOff(const std::string& token) override;
  DataPacket getRecords(const std::string& token, const std::string& provider,
                        const UnicodeString& commandText,
                        const std::vector<ParamValue>& params) override;
  void applyChange(const std::string& token, const std::string& provider,
                   const ChangeRecord& change) override;
  int execute(const std::string& token, const std::string& provider,
              const UnicodeString& commandText, const std::vector<ParamValue>& params,
              const std::string& requestId) override;
  MethodResult callMethod(const std::string& token, const MethodCall& call) override;
  void checkSession(const std::string& token) override;

  // A trivial read of the server's own table on a pooled connection, for monitors; waits
  // while every connection is in use. Raises StorageError when the database does not answer.
  void checkDatabase();

 private:
  // Runs a request's `body`: a storage failure becomes the user's error for `target`
  // (FromStorage), any fault that is no Exception the internal error, its text the detail.
  template <typename F>
  auto withUserErrors(const std::string& target, F&& body) -> decltype(body());
  const ProviderDef& provider(const std::string& name) const;
  DataPacket readRecords(Connection& connection, const std::string& name,
                         const UnicodeString& commandText, const std::vector<ParamValue>& params,
                         const std::string& user);
  // The companies the user may write (ZR_USER_COMPANIES).
  std::vector<int64_t> companies(Connection& connection, const std::string& user) const;
  // Raises NoPermission unless the provider's company parameter is one of the user's.
  void checkCompanyParameter(Connection& connection, const ProviderDef& def,
                             const std::vector<ParamValue>& params, const std::string& user) const;

  std::unique_ptr<Storage> storage_;
  SessionStore sessions_;
  ParsedStatements parsed_;
  ClientStatementLog seen_;  // for tests: the client statements asked for
  ServerClock clock_;
  RequestLedger ledger_;
  mutable RecentCompanies readable_;  // what readRecords() confines to, read once a second
};

// OpenAppServer (AppServerCore.h) for a caller that also checks the database.
ZUVARARU_EXPORT std::unique_ptr<CoreAppServer> OpenCoreAppServer(const std::string& databaseUrl,
                                                                 const AppServerOptions& options);

}  // namespace zuvararu
