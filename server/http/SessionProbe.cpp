#include "server/http/SessionProbe.h"

#include "server/http/ErrorAnswer.h"

namespace {

// A method no server offers, asked for only to have the session checked.
constexpr const char* kProbeMethod = "zuvararu.session-probe";

}  // namespace

void CheckSession(AppServer& app, const std::string& token) {
  try {
    app.callMethod(token, MethodCall{kProbeMethod, {}});
  } catch (const std::exception& e) {
    const int status = ErrorAnswer::of(e).status;
    if (status == 401 || status >= 500) throw;
    // Any other refusal is the unknown method's, given once the session passed.
  }
}
