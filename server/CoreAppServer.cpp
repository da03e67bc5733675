#include "server/CoreAppServer.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <typeinfo>

#include "platform/protocol/Messages.h"
#include "server/ClientStatement.h"
#include "server/NoteWriter.h"
#include "server/PlanWriter.h"
#include "server/ProgramLinks.h"
#include "server/ServerErrors.h"
#include "server/ServerIdentity.h"
#include "server/ServerSettings.h"
#include "server/ValueConversion.h"
#include "server/storage/Schema.h"
#include "server/storage/StorageLimitError.h"

namespace zuvararu {

namespace {

int64_t Setting(int64_t given, const char* variable) {
  return given > 0 ? given : SettingValue(variable);
}

StorageLimits StorageLimitsOf(const AppServerOptions& options) {
  StorageLimits limits;
  limits.maxAnswerRows = Setting(options.maxAnswerRows, "YANUVA_MAX_ANSWER_ROWS");
  limits.maxAnswerBytes = Setting(options.maxAnswerBytes, "YANUVA_MAX_ANSWER_BYTES");
  limits.statementTimeoutMs = static_cast<int>(
      std::min<int64_t>(Setting(options.statementTimeoutMs, "YANUVA_STATEMENT_TIMEOUT_MS"),
                        std::numeric_limits<int>::max()));
  return limits;
}

// A storage failure of a request as the user's error: a bound's own text, or FromStorage's.
EDatabaseError RequestError(const StorageError& error, const std::string& provider,
                            bool clientStatement) {
  if (const auto* limit = dynamic_cast<const StorageLimitError*>(&error))
    return UserError(limit->userText(), error.what());
  return FromStorage(error, provider, clientStatement);
}

SessionLimits LimitsOf(const AppServerOptions& options) {
  return SessionLimits{Setting(options.idleSeconds, "YANUVA_SESSION_IDLE_SECONDS"),
                       Setting(options.absoluteSeconds, "YANUVA_SESSION_MAX_SECONDS"),
                       options.clock};
}

// A parameter value by name, letter case ignored.
// `name` is upper case already. A name of its length spelt alike matches at once; others
// are compared from their ends, where the names of one statement differ (PSMCOD_EMPR,
// PSMCOD_EMPL).
const ParamValue* FindParam(const std::vector<ParamValue>& params, const std::string& name) {
  auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
  for (const ParamValue& p : params)
    if (p.name.size() == name.size() &&
        (p.name == name || std::equal(p.name.rbegin(), p.name.rend(), name.rbegin(),
                                      [&](char a, char b) { return upper(a) == b; })))
      return &p;
  return nullptr;
}

// "'NM_PLEDU'" -> "NM_PLEDU": a parameter the provider receives between quotes.
SqlValue Unquoted(SqlValue value) {
  // At least two characters are asked for, since a lone quote would match as both front and back.
  // One pair is removed, and quotes inside the text stay.
  if (auto t = std::get_if<std::string>(&value);
      t && t->size() >= 2 && t->front() == '\'' && t->back() == '\'')
    return t->substr(1, t->size() - 2);
  return value;
}

// The statement's values from the request's parameters, as the provider `def` takes them.
std::vector<SqlValue> Bind(const ClientStatement& statement, const std::vector<ParamValue>& params,
                           const std::string& user, const ProviderDef& def) {
  std::vector<SqlValue> values;
  values.reserve(statement.parameters.size());
  // One value per placeholder, in the order of statement.parameters; a name used twice is looked
  // up and bound twice.
  for (const std::string& name : statement.parameters) {
    if (name == kSessionUserParameter) {
      // The session's user is bound here, whatever the request holds under that name.
      values.emplace_back(user);
      continue;
    }
    const ParamValue* p = FindParam(params, name);
    if (!p) throw UserError(server_text::kMissingParameter + name);
    SqlValue value = ToSqlValue(p->value, p->type, name);
    const bool quoted = std::find(def.quotedParameters.begin(), def.quotedParameters.end(), name) !=
                        def.quotedParameters.end();
    values.push_back(quoted ? Unquoted(std::move(value)) : std::move(value));
  }
  return values;
}

// Refuses what the statement checker refuses, before the database: a text that is no
// statement as invalid, anything else as not allowed.
void CheckGuest(const ClientStatement& statement, ClientRequest request, const ProviderDef& def,
                const std::string& provider) {
  bool malformed = false;
  std::string refusal = GuestRefusal(statement, request, def.access, malformed);
  if (refusal.empty()) return;
  if (malformed) throw UserError(server_text::kInvalidStatement + provider, std::move(refusal));
  throw NotAllowed(provider, std::move(refusal));
}

// The value of a counter write's operand: its literal or its bound parameter.
const SqlValue& OperandValue(const GuestOperand& operand, const std::vector<SqlValue>& values) {
  return operand.parameter >= 0 ? values.at(static_cast<size_t>(operand.parameter))
                                : operand.literal;
}

// Refuses a counter write of another company's row before the database sees it, whether
// that row exists or not, so that the answer tells nothing of other companies' counters;
// and one whose counter is no whole number or whose table name is no text.
void CheckCounterWrite(const GuestShape& shape, const std::vector<SqlValue>& values,
                       const std::vector<int64_t>& permitted, const std::string& provider) {
  const SqlValue& company = OperandValue(shape.company, values);
  const auto* code = std::get_if<int64_t>(&company);
  if (!code) throw NotAllowed(provider, "counter company is no whole number");
  if (std::find(permitted.begin(), permitted.end(), *code) == permitted.end())
    throw NoPermission(static_cast<long>(*code), "counter write of another company");
  if (!std::holds_alternative<int64_t>(OperandValue(shape.counter, values)))
    throw NotAllowed(provider, "counter value is no whole number");
  if (!std::holds_alternative<std::string>(OperandValue(shape.table, values)))
    throw NotAllowed(provider, "counter table name is no text");
}

}  // namespace

std::unique_ptr<CoreAppServer> OpenCoreAppServer(const std::string& databaseUrl,
                                                 const AppServerOptions& options) {
  try {
    auto storage = OpenStorage(databaseUrl, StorageLimitsOf(options));
    {
      auto c = storage->acquire();
      RequireCurrentSchema(*c);
    }
    return std::make_unique<CoreAppServer>(std::move(storage), options);
  } catch (const StorageError& e) {
    throw AdminError(e);
  }
}

CoreAppServer::CoreAppServer(std::unique_ptr<Storage> storage, const AppServerOptions& options)
    : storage_(std::move(storage)),
      sessions_(*storage_, LimitsOf(options)),
      clock_(options.clock),
      ledger_(clock_, Setting(options.requestKeepSeconds, "YANUVA_REQUEST_KEEP_SECONDS")),
      readable_(clock_) {}

// The handlers go from special to general. A storage failure is put into the user's words, an
// Exception passes unchanged because it already has them, and anything else becomes the internal
// error with its own text as the second argument. The false says that the failed statement was not
// a client's; bodies that run a client's text translate its failures themselves, with true.
template <typename F>
auto CoreAppServer::withUserErrors(const std::string& target, F&& body) -> decltype(body()) {
  try {
    return body();
  } catch (const StorageError& e) {
    throw RequestError(e, target, false);
  } catch (const Exception&) {
    throw;
  } catch (const std::exception& e) {
    throw UserError(server_text::kInternal, e.what());
  }
}

const ProviderDef& CoreAppServer::provider(const std::string& name) const {
  const ProviderDef* def = FindProvider(name);
  if (!def) throw UserError(server_text::kUnknownProvider + name);
  return *def;
}

std::vector<int64_t> CoreAppServer::companies(Connection& c, const std::string& user) const {
  std::vector<int64_t> codes;
  for (const auto& row :
       c.run("SELECT COD_EMPR FROM ZR_USER_COMPANIES WHERE USER_CODE = " + c.placeholder(1), {user})
           .rows)
    codes.push_back(std::get<int64_t>(row.at(0)));
  return codes;
}

void CoreAppServer::checkCompanyParameter(Connection& c, const ProviderDef& def,
                                          const std::vector<ParamValue>& params,
                                          const std::string& user) const {
  // A provider without a company parameter passes here unchecked; for the others a missing, empty
  // or null value is refused before it is converted.
  if (def.companyParameter.empty()) return;
  const ParamValue* p = FindParam(params, def.companyParameter);
  if (!p || p->value.isEmptyOrNull())
    throw UserError(server_text::kMissingParameter + def.companyParameter);
  const auto company = static_cast<long>(
      std::get<int64_t>(ToSqlValue(p->value, TFieldType::ftSmallint, def.companyParameter)));
  const auto permitted = readable_.of(user, [&] { return companies(c, user); });
  if (std::find(permitted->begin(), permitted->end(), company) == permitted->end())
    throw NoPermission(company);
}

SessionInfo CoreAppServer::signOn(const SignOnRequest& request) {
  return withUserErrors("-", [&] {
    SignedOn signedOn = sessions_.signOn(request);
    return SessionInfo{std::move(signedOn.token), kServerName, kServerGuid,
                       std::move(signedOn.deviceToken)};
  });
}

// Ending a session twice ends it once: after a lost connection it is tried again once, on a
// new connection.
void CoreAppServer::signOff(const std::string& token) {
  withUserErrors("-", [&] {
    try {
      sessions_.signOff(token);
    } catch (const StorageError& e) {
      if (e.failure() != StorageFailure::Lost) throw;
      storage_->discardIdle();
      sessions_.signOff(token);
    }
  });
}

DataPacket CoreAppServer::getRecords(const std::string& token, const std::string& name,
                                     const UnicodeString& commandText,
                                     const std::vector<ParamValue>& params) {
  return withUserErrors(name, [&] {
    auto c = storage_->acquire();
    // A session already found valid in this second needs no read of its own.
    if (const std::string user = sessions_.recentUser(token); !user.empty())
      return readRecords(*c, name, commandText, params, user);
    // Both are declared outside the snapshot's block because settle and the return come after it
    // has ended.
    SessionCheck session;
    DataPacket packet;
    {
      // The session's read and the provider's share one snapshot.
      const ReadScope read(*c);
      session = sessions_.inspect(*c, token);
      // Records are read only for a known, unexpired session; otherwise the packet stays empty,
      // and settle still gets the session as it was found.
      if (!session.user.empty() && !session.expired)
        packet = readRecords(*c, name, commandText, params, session.user);
    }
    sessions_.settle(*c, session);
    return packet;
  });
}

DataPacket CoreAppServer::readRecords(Connection& c, const std::string& name,
                                      const UnicodeString& commandText,
                                      const std::vector<ParamValue>& params,
                                      const std::string& user) {
  const ProviderDef& def = provider(name);
  if (def.kind == ProviderKind::Empty) return DataPacket{def.shapes, {}};
  if (def.kind == ProviderKind::ServerStatement || def.kind == ProviderKind::Notes) {
    checkCompanyParameter(c, def, params, user);
    const auto statement = parsed_.get(def.statement, c);
    PacketReader packet(def.shapes);
    c.runQuery(statement->text, Bind(*statement, params, user, def), packet);
    return packet.take();
  }
  const auto parsed = parsed_.get(commandText, c);
  const ClientStatement& statement = *parsed;
  seen_.note(name, ClientRequest::Query, commandText);
  if (const char* refusal = ClientStatementRefusal(statement, ClientRequest::Query))
    throw NotAllowed(name, refusal);
  CheckGuest(statement, ClientRequest::Query, def, name);
  const std::vector<SqlValue> values = Bind(statement, params, user, def);
  // The database shows the client's statement the rows of the user's companies only.
  const CompanyScope scope(c, *readable_.of(user, [&] { return companies(c, user); }));
  try {
    PacketReader packet(def.shapes);
    c.runClientQuery(statement.text, values, def.access, packet);
    return packet.take();
  } catch (const StorageError& e) {
    throw RequestError(e, name, true);
  }
}

int CoreAppServer::execute(const std::string& token, const std::string& name,
                           const UnicodeString& commandText, const std::vector<ParamValue>& params,
                           const std::string& requestId) {
  return withUserErrors(name, [&] {
    const std::string user = sessions_.check(token);
    const ProviderDef& def = provider(name);
    if (def.kind != ProviderKind::Counter)
      throw NotAllowed(name, "execute through a read-only provider");
    auto c = storage_->acquire();
    const auto parsed = parsed_.get(commandText, *c);
    const ClientStatement& statement = *parsed;
    seen_.note(name, ClientRequest::Change, commandText);
    if (const char* refusal = ClientStatementRefusal(statement, ClientRequest::Change))
      throw NotAllowed(name, refusal);
    CheckGuest(statement, ClientRequest::Change, def, name);
    const std::vector<SqlValue> values = Bind(statement, params, user, def);
    const std::vector<int64_t> permitted = companies(*c, user);
    CheckCounterWrite(statement.guest, values, permitted, name);
    // The database holds the client's change to the user's companies too.
    const CompanyScope scope(*c, permitted);
    const RequestKey key{user, requestId,
                         requestId.empty()
                             ? std::string()
                             : RequestFingerprint("execute", name,
                                                  yanuva::protocol::encodeStatementRequest(
                                                      name, commandText, params))};
    try {
      return ledger_.applyOnce(
          *c, key,
          [&] {
            return static_cast<int>(
                c->runClient(statement.text, values, def.access, false).changes);
          },
          [&](const StorageError& e) { return RequestError(e, name, true); },
          1,  // a counter's write changes its one row
          Transaction::Kind::BesideClientChange);
    } catch (const StorageError& e) {
      throw RequestError(e, name, true);
    }
  });
}

void CoreAppServer::applyChange(const std::string& token, const std::string& name,
                                const ChangeRecord& change) {
  withUserErrors(name, [&] {
    const std::string user = sessions_.check(token);
    const ProviderDef& def = provider(name);
    if (def.kind != ProviderKind::Plan && def.kind != ProviderKind::Counter &&
        def.kind != ProviderKind::Notes)
      throw UserError(server_text::NoChanges(name));
    auto c = storage_->acquire();
    const std::vector<int64_t> permitted = companies(*c, user);
    auto allowed = [&](long company) {
      return std::find(permitted.begin(), permitted.end(), company) != permitted.end();
    };
    const ChangeStamp stamp{user, clock_.timestamp()};
    const RequestKey key{
        user, change.requestId,
        change.requestId.empty()
            ? std::string()
            : RequestFingerprint("applyChange", name, yanuva::protocol::encodeChange(change))};
    ledger_.applyOnce(
        *c, key,
        [&] {
          if (def.kind == ProviderKind::Plan)
            ApplyPlanChange(*c, change, allowed, stamp);
          else if (def.kind == ProviderKind::Notes)
            ApplyNoteInsert(*c, change, allowed, stamp);
          else
            ApplyCounterInsert(*c, change, allowed);
          return 0;
        },
        [&](const StorageError& e) { return RequestError(e, name, false); });
  });
}

void CoreAppServer::checkDatabase() {
  auto c = storage_->acquire();
  // The count itself is dropped: the call succeeds when the table can be read. A StorageError
  // reaches the caller untranslated.
  c->run("SELECT COUNT(*) FROM SCHEMA_VERSION", {});
}

void CoreAppServer::checkSession(const std::string& token) { sessions_.check(token); }

MethodResult CoreAppServer::callMethod(const std::string& token, const MethodCall& call) {
  return withUserErrors(call.name, [&] {
    const std::string user = sessions_.check(token);
    // The session is checked before the name, so the unknown-method error is for signed-on callers
    // only. Letter case in the name is ignored.
    if (UpperAscii(call.name) != UpperAscii(kProgramLinksMethod))
      throw UserError(server_text::kUnknownMethod + call.name);
    auto c = storage_->acquire();
    return FindProgramLinks(*c, user, call);
  });
}

}  // namespace zuvararu
