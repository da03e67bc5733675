#include "tests/support/CountedProtocol.h"

#include <memory>

#include "platform/remote/AppServer.h"

namespace {

// Passes one request on between the hooks.
template <typename Call>
auto Hooked(const char* call, const std::string& target, Call pass) {
  // Copies: a hook may replace itself.
  const RequestCounts::Hook before = CountedRequests().before;
  const RequestCounts::Hook after = CountedRequests().after;
  if (before) before(call, target);
  auto answer = pass();
  if (after) after(call, target);
  return answer;
}

// Passes every call on to the server of the inner protocol and counts it.
class CountingAppServer : public AppServer {
 public:
  explicit CountingAppServer(std::unique_ptr<AppServer> inner) : inner_(std::move(inner)) {}

  SessionInfo signOn(const SignOnRequest& request) override { return inner_->signOn(request); }
  void signOff(const std::string& token) override { inner_->signOff(token); }
  DataPacket getRecords(const std::string& token, const std::string& provider,
                        const UnicodeString& commandText,
                        const std::vector<ParamValue>& params) override {
    ++CountedRequests().reads[provider];
    return Hooked("getRecords", provider,
                  [&] { return inner_->getRecords(token, provider, commandText, params); });
  }
  void applyChange(const std::string& token, const std::string& provider,
                   const ChangeRecord& change) override {
    ++CountedRequests().changes;
    Hooked("applyChange", provider, [&] {
      inner_->applyChange(token, provider, change);
      return 0;
    });
  }
  int execute(const std::string& token, const std::string& provider,
              const UnicodeString& commandText, const std::vector<ParamValue>& params,
              const std::string& requestId) override {
    ++CountedRequests().executes;
    return Hooked("execute", provider,
                  [&] { return inner_->execute(token, provider, commandText, params, requestId); });
  }
  MethodResult callMethod(const std::string& token, const MethodCall& call) override {
    ++CountedRequests().calls;
    return Hooked("callMethod", call.name, [&] { return inner_->callMethod(token, call); });
  }

 private:
  std::unique_ptr<AppServer> inner_;
};

}  // namespace

int RequestCounts::total() const {
  int sum = executes + changes + calls;
  for (const auto& [provider, count] : reads) sum += count;
  return sum;
}

void RegisterCountedProtocol() {
  RegisterAppServerProtocol("counted", [](const std::string& server) {
    const size_t bar = server.find('|');
    if (bar == std::string::npos)
      throw EDatabaseError(UnicodeString::fromUtf8("Servidor contado sin protocolo: " + server));
    return std::make_unique<CountingAppServer>(
        CreateAppServer(server.substr(0, bar), server.substr(bar + 1)));
  });
}

RequestCounts& CountedRequests() {
  static RequestCounts counts;
  return counts;
}
