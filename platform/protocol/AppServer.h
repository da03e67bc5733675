#pragma once
// AppServer: the calls a connection makes on the application server, and the values they
// carry. The server core implements it in-process (server/), the HTTP client implements it
// over the network (platform/remote); the HTTP server exposes an in-process AppServer to the
// network. Both ends share this library and nothing else of each other.
//
// Errors: a refusal meant for the user (wrong password, a record changed by another
// user, an unknown provider) is an EDatabaseError whose Message is the user-facing text;
// internal faults reach clients only as a generic message. A lost connection is the
// transport's EConnectionLost (platform/remote/AppServer.h).
// Thread rule: an implementation says whether it may be called concurrently; the HTTP
// server calls its AppServer from several threads at once.

#include <string>
#include <vector>

#include "platform/db/DataPacket.h"
#include "platform/protocol/ProtocolExport.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Variant.h"

// Reasons (EDatabaseError::reason) of the server's refusals that a client acts on by
// itself; they travel with the message on every transport.
namespace refusal_reason {
// The plan number was taken by another workstation: the counter guard refused a write
// that does not increase the counter, or the key of GN_CORMT or NM_PLEDU refused a
// duplicate. Nothing of the refused request was stored, so allocating again is safe.
inline constexpr const char* kNumberTaken = "number-taken";
// A change whose original values no longer match the stored row.
inline constexpr const char* kStaleRecord = "stale-record";
// The server could not take the request now (its password hashing is full); nothing was
// done, so asking again a moment later is safe.
inline constexpr const char* kServerBusy = "server-busy";
// A change lacks a value its record needs. The reason is this prefix followed by the
// column's name ("missing-value:COD_EMPL"), so that a client can take the user to the
// field; nothing was stored.
inline constexpr const char* kMissingValue = "missing-value:";
// A text of a change holds a character its column cannot keep (a NUL, or one outside code
// page 1252); the prefix is followed by the column's name, as kMissingValue's; nothing was
// stored.
inline constexpr const char* kUnstorableText = "unstorable-text:";
// A request id the server already applied with success came again with another request:
// nothing was applied; the client reads the data again.
inline constexpr const char* kAlreadySaved = "already-saved";
}  // namespace refusal_reason

struct SignOnRequest {
  std::string alias;  // names the database on the server
  std::string user;
  std::string password;       // never logged, never stored in the clear
  std::string clientAddress;  // the server's transport sets it from the connection; never sent
  // The device token this workstation was given at its last sign-on as `user` on this
  // server (SessionInfo::deviceToken); empty when it has none. A secret of the workstation.
  std::string deviceToken;
};

struct SessionInfo {
  std::string token;       // opaque; 256 random bits, hex
  std::string serverName;  // "ZUvAraru.ZUvAraruDmr"
  std::string serverGuid;  // registry form, upper case
  // The device token the workstation keeps for this user and presents at its next sign-on,
  // so that others' failed sign-ons never hold it back; empty when the server gives none.
  std::string deviceToken;
};

struct ParamValue {
  std::string name;
  TFieldType type = TFieldType::ftUnknown;  // ftUnknown: take the value's own type
  Variant value;
};

struct MethodCall {
  std::string name;
  std::vector<Variant> args;  // in order; by-reference arguments are written back
};

struct MethodResult {
  std::vector<Variant> args;  // every argument after the call, in order
  Variant result;
};

class YPROTOCOL_EXPORT AppServer {
 public:
  virtual ~AppServer();
  virtual SessionInfo signOn(const SignOnRequest& request) = 0;
  virtual void signOff(const std::string& token) = 0;
  // Runs the provider's statement (or the client's `commandText` where the provider
  // takes client statements) with `params`; a query that finds nothing is an empty packet.
  virtual DataPacket getRecords(const std::string& token, const std::string& provider,
                                const UnicodeString& commandText,
                                const std::vector<ParamValue>& params) = 0;
  // Applies one change through the provider; refused changes raise, nothing half-done.
  // The change's requestId names it: the server applies an id once and answers a repeat
  // of the same request under it with the first outcome (see refusal_reason::kAlreadySaved).
  virtual void applyChange(const std::string& token, const std::string& provider,
                           const ChangeRecord& change) = 0;
  // Runs a statement that returns no rows; the number of rows affected. `requestId` names
  // the call as a change's id does (empty: a caller that never repeats it).
  virtual int execute(const std::string& token, const std::string& provider,
                      const UnicodeString& commandText, const std::vector<ParamValue>& params,
                      const std::string& requestId) = 0;
  virtual MethodResult callMethod(const std::string& token, const MethodCall& call) = 0;
  // Raises the refusal of a missing, expired or forged session, before a transport decodes
  // the rest of a request. Every call checks its session again, so a server that cannot
  // check it apart may leave this empty.
  virtual void checkSession(const std::string& token) { (void)token; }
};
