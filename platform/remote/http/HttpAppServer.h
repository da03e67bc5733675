#pragma once
// HttpAppServer: the AppServer calls made over HTTP(S) to `zuvararu-server serve`, each
// one POST /api/v1/<call> with a JSON body on one kept-alive connection (TCP_NODELAY).
//
// Failures: a refused, lost or timed-out connection raises EConnectionLost "Se perdió
// la conexión con el servidor de aplicaciones" within the time-outs, never a hang; a
// certificate that does not verify raises EDatabaseError; the server's refusals arrive
// as EDatabaseError with the server's message. A call whose connection was lost is sent
// again, the same request over a new connection, up to options.tries times in all, and only
// then raises: reads freely, and writes because each carries its request id (a change's own,
// execute's argument), which the server applies once and answers again with the first
// outcome. A write without an id, a sign-on and a sign-off are never repeated.
// Thread rule: calls are serialised by an internal lock; one connection per thread
// gives parallel requests.

#include <memory>

#include "platform/remote/AppServer.h"
#include "platform/remote/RemoteExport.h"
#include "platform/remote/http/HttpClientOptions.h"

namespace yanuva::transport {

class YREMOTE_EXPORT HttpAppServer : public AppServer {
 public:
  // Raises EDatabaseError when `options.server` is not HOST:PORT. Connects on the first call.
  explicit HttpAppServer(HttpClientOptions options);
  ~HttpAppServer() override;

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

 private:
  class Connection;
  std::unique_ptr<Connection> connection_;
};

}  // namespace yanuva::transport
