#pragma once
// RecordingAppServer: a small in-process AppServer for the transport tests. It keeps
// what each call received and answers from it, so a test sees exactly what crossed the
// network. Providers with special names misbehave on purpose:
//   "Refuse" raises a user refusal, "Taken" the taken plan number's refusal with its
//   reason, "Boom" an internal fault with a secret text, "Hold" blocks until release()
//   (to keep a request under way).
// Thread rule: safe from several threads at once, as the HTTP server calls it.

#include <condition_variable>
#include <mutex>
#include <stdexcept>

#include "platform/remote/AppServer.h"

class RecordingAppServer : public AppServer {
 public:
  static constexpr const char* kToken = "0123456789abcdef";
  static constexpr const char* kSecret = "driver said: password=hunter2";
  static constexpr const char* kTakenMessage =
      "Otro usuario tomó el mismo número de plan; grabe el registro de nuevo.";

  SessionInfo signOn(const SignOnRequest& request) override {
    if (request.user != "DEMO" || request.password != "demo")
      throw EDatabaseError(UnicodeString::fromUtf8("Usuario o contraseña no válidos"));
    return SessionInfo{kToken, "ZUvAraru.ZUvAraruDmr", "{4F2A9C1E-7B3D-4E8A-9C61-2D5B8E0F3A17}"};
  }

  void signOff(const std::string& token) override {
    check(token);
    std::lock_guard lock(mutex_);
    ++signOffs_;
  }

  // One row per parameter: its name, the value as received, and the command text.
  DataPacket getRecords(const std::string& token, const std::string& provider,
                        const UnicodeString& commandText,
                        const std::vector<ParamValue>& params) override {
    check(token);
    misbehave(provider);
    DataPacket packet;
    packet.fields = {{"NAME", TFieldType::ftString, 30, true},
                     {"VALUE", TFieldType::ftUnknown, 0, false},
                     {"TEXT", TFieldType::ftString, 200, false}};
    for (const ParamValue& p : params) {
      packet.values.push_back(Variant(AnsiString(p.name)));
      packet.values.push_back(p.value);
      packet.values.push_back(Variant(AnsiString::fromUnicode(commandText)));
    }
    return packet;
  }

  void applyChange(const std::string& token, const std::string& provider,
                   const ChangeRecord& change) override {
    check(token);
    misbehave(provider);
    std::lock_guard lock(mutex_);
    lastChange_ = change;
    lastProvider_ = provider;
  }

  int execute(const std::string& token, const std::string& provider,
              const UnicodeString& commandText, const std::vector<ParamValue>& params,
              const std::string&) override {
    check(token);
    misbehave(provider);
    return commandText.length() * 100 + static_cast<int>(params.size());
  }

  // Writes the arguments back in reverse order; the result is the method's name.
  MethodResult callMethod(const std::string& token, const MethodCall& call) override {
    check(token);
    misbehave(call.name);
    MethodResult result;
    result.args.assign(call.args.rbegin(), call.args.rend());
    result.result = Variant(UnicodeString::fromUtf8(call.name));
    return result;
  }

  void release() {
    std::lock_guard lock(mutex_);
    released_ = true;
    changed_.notify_all();
  }
  void waitUntilHeld() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return held_ > 0; });
  }
  int signOffs() {
    std::lock_guard lock(mutex_);
    return signOffs_;
  }
  ChangeRecord lastChange() {
    std::lock_guard lock(mutex_);
    return lastChange_;
  }
  std::string lastProvider() {
    std::lock_guard lock(mutex_);
    return lastProvider_;
  }

 private:
  static void check(const std::string& token) {
    if (token != kToken)
      throw EDatabaseError(UnicodeString::fromUtf8("La sesión expiró; vuelva a ingresar"));
  }
  void misbehave(const std::string& name) {
    if (name == "Refuse")
      throw EDatabaseError(
          UnicodeString::fromUtf8("Sentencia no permitida para el proveedor Refuse"),
          "authorizer denied");
    if (name == "Taken")
      throw EDatabaseError(UnicodeString::fromUtf8(kTakenMessage), "duplicate key",
                           refusal_reason::kNumberTaken);
    if (name == "Boom") throw std::runtime_error(kSecret);
    if (name == "Hold") {
      std::unique_lock lock(mutex_);
      ++held_;
      changed_.notify_all();
      changed_.wait(lock, [this] { return released_; });
    }
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  bool released_ = false;
  int held_ = 0;
  int signOffs_ = 0;
  ChangeRecord lastChange_;
  std::string lastProvider_;
};
