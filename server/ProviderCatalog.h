#pragma once
// The providers of the application server by name: what kind each is, the statement
// it supplies (`:NAME` placeholders) or the client statements it takes, and the result
// shapes it declares. DtsPError is a fixed empty result (COD_ERRO, DES_ERRO) with no
// table behind it. Parameters the server binds itself (the session's user) are named
// in `serverParameters` and cannot be supplied by a client.
// Thread rule: immutable after start.

#include <string>
#include <vector>

#include "platform/db/DataPacket.h"
#include "server/storage/Access.h"

enum class ProviderKind {
  ServerStatement,  // the statement below; client text is ignored
  ClientQuery,      // client-written reads confined to `access`
  Plan,             // client reads of NM_PLEDU; changes applied to NM_PLEDU by key
  Counter,          // client reads of GN_CORMT; updates and inserts of the user's companies
  Empty,            // fixed shape, no rows
};

struct ProviderDef {
  std::string name;
  ProviderKind kind;
  Access access = Access::Server;
  std::string statement;
  std::vector<FieldDef> shapes;
};

// Null when no provider has that name.
const ProviderDef* FindProvider(const std::string& name);
const std::vector<ProviderDef>& AllProviders();

// Parameters bound from the session, never from the client.
inline constexpr const char* kSessionUserParameter = "ZRUSUARIO";
