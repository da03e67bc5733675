#pragma once
// EchoAppServer: the AppServer behind the request-decoding fuzz target. It answers every
// call with what the call carried, so that each value the dispatcher decoded goes back
// out through the encoder: signOn gives a session named after the user, getRecords one
// row holding the parameters' values (one field per parameter), execute the number of
// parameters, callMethod the arguments as they came with the first one as its result.
// An empty provider name is refused as an unknown provider, so that refusals are encoded
// too. Thread rule: one thread at a time (libFuzzer calls its target from one thread).

#include <string>
#include <vector>

#include "platform/protocol/AppServer.h"

class EchoAppServer : public AppServer {
 public:
  SessionInfo signOn(const SignOnRequest& request) override;
  void signOff(const std::string& token) override;
  DataPacket getRecords(const std::string& token, const std::string& provider,
                        const UnicodeString& commandText,
                        const std::vector<ParamValue>& params) override;
  // Keeps the change for lastChange().
  void applyChange(const std::string& token, const std::string& provider,
                   const ChangeRecord& change) override;
  int execute(const std::string& token, const std::string& provider,
              const UnicodeString& commandText, const std::vector<ParamValue>& params,
              const std::string& requestId) override;
  MethodResult callMethod(const std::string& token, const MethodCall& call) override;

  // The change the last applyChange call was given; valid until the next call.
  const ChangeRecord& lastChange() const noexcept { return lastChange_; }

 private:
  ChangeRecord lastChange_;
};
