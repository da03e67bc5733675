#pragma once
// The providers of the application server by name: what kind each is, the statement
// it supplies (`:NAME` placeholders) or the client statements it takes, and the result
// shapes it declares. DtsPError is a fixed empty result (COD_ERRO, DES_ERRO) with no
// table behind it. Parameters the server binds itself (the session's user,
// kSessionUserParameter) cannot be supplied by a client. A provider with a
// `companyParameter` answers only for one of the user's companies: another company is
// refused with "No tiene permiso para la empresa <n>". The other server statements on a
// company's rows keep to the user's companies themselves (another company's rows are not
// there), and client statements see only the rows of the user's companies (the database
// holds them: Connection::permitCompanies()).
//
// DtsPNotas: the notes of one record, newest first. Parameters CODEMPR (company), FORMA
// (program or form name) and LLAVE (the record's key text); columns ID, COD_EMPR,
// FORM_NAME, RECORD_KEY, USER_CODE, NOTE_TIME, NOTE_TEXT. Takes new notes (NoteWriter.h).
// DtsPHistorial: the change history of one record, newest first, read-only. Parameters
// CODEMPR, TABLA (table name) and LLAVE; columns ID, TABLE_NAME, COD_EMPR, RECORD_KEY,
// USER_CODE, CHANGE_TIME, CHANGE_KIND, BEFORE_VALUES, AFTER_VALUES (ChangeLog.h).
// Thread rule: immutable after start.

#include <string>
#include <vector>

#include "platform/db/DataPacket.h"
#include "server/ServerExport.h"
#include "server/storage/Access.h"

namespace zuvararu {

enum class ProviderKind {
  ServerStatement,  // the statement below; client text is ignored
  ClientQuery,      // client-written reads confined to `access`
  Plan,             // client reads of NM_PLEDU; changes applied to NM_PLEDU by key
  Counter,          // client reads of GN_CORMT; updates and inserts of the user's companies
  Empty,            // fixed shape, no rows
  Notes,            // reads as ServerStatement; takes inserts of new notes (ZR_NOTES)
};

struct ProviderDef {
  std::string name;
  ProviderKind kind;
  Access access = Access::Server;
  std::string statement;
  std::vector<FieldDef> shapes;
  std::string companyParameter;  // empty: any company's rows
  // Parameters whose text arrives between single quotes ("'NM_PLEDU'", the counter's table
  // name); the quotes are stripped before the value is bound.
  std::vector<std::string> quotedParameters;
};

// Null when no provider has that name.
ZUVARARU_EXPORT const ProviderDef* FindProvider(const std::string& name);
const std::vector<ProviderDef>& AllProviders();

// Parameters bound from the session, never from the client.
inline constexpr const char* kSessionUserParameter = "ZRUSUARIO";

}  // namespace zuvararu
