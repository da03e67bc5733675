// The echoing AppServer of the request-decoding fuzz target.
#include "fuzz/EchoAppServer.h"

namespace {

// getRecords, applyChange and execute call this before anything else, so a refused applyChange
// leaves the earlier lastChange() in place.
void requireProvider(const std::string& provider) {
  if (provider.empty())
    throw EDatabaseError(UnicodeString::fromUtf8("Proveedor desconocido: "), "empty provider",
                         refusal_reason::kStaleRecord);
}

}  // namespace

SessionInfo EchoAppServer::signOn(const SignOnRequest& request) {
  return SessionInfo{request.user, request.alias, request.password};
}

void EchoAppServer::signOff(const std::string&) {}

DataPacket EchoAppServer::getRecords(const std::string&, const std::string& provider,
                                     const UnicodeString&, const std::vector<ParamValue>& params) {
  requireProvider(provider);
  DataPacket packet;
  // Fields and values grow in step, which makes the flat value list exactly one row: three
  // parameters give three fields and three values, none gives an empty packet.
  for (const ParamValue& param : params) {
    // Only the declared type is replaced; the value goes out unconverted, so a number of unknown
    // type travels under ftString.
    const TFieldType type = param.type == TFieldType::ftUnknown ? TFieldType::ftString : param.type;
    packet.fields.push_back(FieldDef{param.name, type, 0, false});
    packet.values.push_back(param.value);
  }
  return packet;
}

void EchoAppServer::applyChange(const std::string&, const std::string& provider,
                                const ChangeRecord& change) {
  requireProvider(provider);
  lastChange_ = change;
}

int EchoAppServer::execute(const std::string&, const std::string& provider, const UnicodeString&,
                           const std::vector<ParamValue>& params, const std::string&) {
  requireProvider(provider);
  return static_cast<int>(params.size());
}

MethodResult EchoAppServer::callMethod(const std::string&, const MethodCall& call) {
  // front() is undefined on an empty vector, hence the default Variant for a call without
  // arguments.
  return MethodResult{call.args, call.args.empty() ? Variant() : call.args.front()};
}
