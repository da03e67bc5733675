/*
 * Holds the catalogue of dataset providers: for each name its kind, its access rule, the server's
 * SQL where it has one, and field definitions. Build makes the list on the first call of
 * AllProviders, and later calls share it. FindProvider searches that list and returns a pointer
 * into it. Entries of kind ClientQuery carry no SQL here, while those of kind ServerStatement
 * carry theirs with named parameters such as :CODEMPR.
 */
#include "server/ProviderCatalog.h"

namespace zuvararu {

namespace {

using enum TFieldType;

// Shortens the field lists below. Types without a length pass size 0 when they need to reach
// `required`, as in F("COD_FAMI", ftFloat, 0, true).
FieldDef F(const char* name, TFieldType type, int size = 0, bool required = false) {
  return FieldDef{name, type, size, required};
}

// `own` starts with " AND", so it fits behind a statement that already has a WHERE and has nothing
// after it, such as an ORDER BY. Its COD_EMPR has no table prefix and would be ambiguous in a join
// of two tables that both have that column. DtsPGnEmpre and DtsPGnUempr are such joins, and filter
// on U.USER_CODE = :ZRUSUARIO instead.
std::vector<ProviderDef> Build() {
  // Holds a server statement on one company's rows to the session user's companies:
  // another company's rows are not there, as for client statements.
  const std::string own =
      " AND COD_EMPR IN (SELECT COD_EMPR FROM ZR_USER_COMPANIES WHERE USER_CODE = :ZRUSUARIO)";
  // Shared by DtsPBifamil and DtsPBiEmple. The second reads the employee table, so its SQL renames
  // the columns with AS to these names; a change here must be made in both statements.
  const std::vector<FieldDef> family{F("COD_FAMI", ftFloat, 0, true), F("NOM_FAMI", ftString, 40),
                                     F("APE_FAMI", ftString, 40)};
  // Members are filled by position, so an entry that needs a late one must also give those before
  // it: DtsPTrabajo passes an empty text to reach its list with NOMTABL. Where an entry has both
  // SQL and fields, the fields follow the order of the selected columns, so keep the two in step.
  // DtsPNotas and DtsPHistorial do not use `own`; they name CODEMPR in the member after the
  // fields. Both sort by time and then by ID, newest first, so rows with the same time still come
  // in a fixed order.
  return {
      {"DtsPNmPledu", ProviderKind::Plan, Access::Plan, "", {}},
      {"DtsPNmContr",
       ProviderKind::ClientQuery,
       Access::Lookup,
       "",
       {F("NOM_EMPL", ftString, 25), F("APE_EMPL", ftString, 25), F("COD_INTE", ftString, 10)}},
      {"DtsPSecConc", ProviderKind::ClientQuery, Access::Plan, "", {F("MAX_RMT", ftInteger)}},
      {"DtsPNmTprot", ProviderKind::ClientQuery, Access::Lookup, "", {F("NOM_PROT", ftString, 40)}},
      {"DtsPContr",
       ProviderKind::ClientQuery,
       Access::Lookup,
       "",
       {F("NRO_CONT", ftString, 12), F("FEC_INGR", ftDateTime)}},
      {"DtsPNmMdeja", ProviderKind::ClientQuery, Access::Lookup, "", {F("NOM_MDEJ", ftString, 40)}},
      {"DtsPNmConce", ProviderKind::ClientQuery, Access::Lookup, "", {F("NOM_CONC", ftString, 40)}},
      {"DtsPTemporal", ProviderKind::ClientQuery, Access::Lookup, "", {}},
      {"DtsPEmpresa", ProviderKind::ClientQuery, Access::Company, "", {}},
      {"DtsPTrabajo", ProviderKind::Counter, Access::Counter, "", {}, "", {"NOMTABL"}},
      {"DtsPBifamil", ProviderKind::ServerStatement, Access::Server,
       "SELECT COD_FAMI, NOM_FAMI, APE_FAMI FROM BI_FAMIL"
       " WHERE COD_EMPR = :CODEMPR AND COD_EMPL = :CODEMPL AND COD_FAMI = :CODFAMI" +
           own,
       family},
      {"DtsPBiEmple", ProviderKind::ServerStatement, Access::Server,
       "SELECT COD_EMPL AS COD_FAMI, NOM_EMPL AS NOM_FAMI, APE_EMPL AS APE_FAMI FROM BI_EMPLE"
       " WHERE COD_EMPR = :CODEMPR AND COD_EMPL = :CODEMPL" +
           own,
       family},
      {"DtsPGnterce",
       ProviderKind::ServerStatement,
       Access::Server,
       "SELECT COD_TERC, NOM_TERC, APE_TERC FROM GN_TERCE WHERE COD_EMPR = :CODEMPR AND COD_TERC = "
       ":CODTERC" +
           own,
       {F("COD_TERC", ftFloat, 0, true), F("NOM_TERC", ftFixedChar, 40, true),
        F("APE_TERC", ftFixedChar, 40, true)}},
      {"DtsPNmConce2",
       ProviderKind::ServerStatement,
       Access::Server,
       "SELECT COD_CONC, NOM_CONC FROM NM_CONCE WHERE COD_EMPR = :CODEMPRE AND COD_CONC = "
       ":CODCONC" +
           own,
       {F("COD_CONC", ftSmallint, 0, true), F("NOM_CONC", ftFixedChar, 40)}},
      {"DtsPGnCormt",
       ProviderKind::ServerStatement,
       Access::Server,
       "SELECT RMT_MAXI FROM GN_CORMT WHERE COD_EMPR = :CODEMPR AND NOM_TABL = :NOMTABL" + own,
       {F("RMT_MAXI", ftInteger, 0, true)},
       "",
       {"NOMTABL"}},
      {"DtsPGnEmpre",
       ProviderKind::ServerStatement,
       Access::Server,
       "SELECT E.COD_EMPR, E.NOM_EMPR, E.INI_EMPR, E.NIT_EMPR, E.BMP_REPO FROM GN_EMPRE E"
       " JOIN ZR_USER_COMPANIES U ON U.COD_EMPR = E.COD_EMPR WHERE U.USER_CODE = :ZRUSUARIO ORDER "
       "BY E.COD_EMPR",
       {F("COD_EMPR", ftSmallint, 0, true), F("NOM_EMPR", ftString, 60, true),
        F("INI_EMPR", ftString, 10, true), F("NIT_EMPR", ftString, 20, true),
        F("BMP_REPO", ftBlob)}},
      {"DtsPGnUempr",
       ProviderKind::ServerStatement,
       Access::Server,
       "SELECT U.USER_CODE AS COD_USUA, U.COD_EMPR, E.NOM_EMPR FROM ZR_USER_COMPANIES U"
       " JOIN GN_EMPRE E ON E.COD_EMPR = U.COD_EMPR WHERE U.USER_CODE = :ZRUSUARIO ORDER BY "
       "U.COD_EMPR",
       {F("COD_USUA", ftString, 30, true), F("COD_EMPR", ftSmallint, 0, true),
        F("NOM_EMPR", ftString, 60, true)}},
      {"DtsPNotas",
       ProviderKind::Notes,
       Access::Server,
       "SELECT ID, COD_EMPR, FORM_NAME, RECORD_KEY, USER_CODE, NOTE_TIME, NOTE_TEXT FROM ZR_NOTES"
       " WHERE COD_EMPR = :CODEMPR AND FORM_NAME = :FORMA AND RECORD_KEY = :LLAVE"
       " ORDER BY NOTE_TIME DESC, ID DESC",
       {F("ID", ftInteger, 0, true), F("COD_EMPR", ftSmallint, 0, true),
        F("FORM_NAME", ftString, 60, true), F("RECORD_KEY", ftString, 200, true),
        F("USER_CODE", ftString, 30, true), F("NOTE_TIME", ftDateTime, 0, true),
        F("NOTE_TEXT", ftString, 2000, true)},
       "CODEMPR"},
      // BEFORE_VALUES and AFTER_VALUES are as wide as their longest text.
      {"DtsPHistorial",
       ProviderKind::ServerStatement,
       Access::Server,
       "SELECT ID, TABLE_NAME, COD_EMPR, RECORD_KEY, USER_CODE, CHANGE_TIME, CHANGE_KIND,"
       " BEFORE_VALUES, AFTER_VALUES FROM ZR_CHANGE_LOG"
       " WHERE COD_EMPR = :CODEMPR AND TABLE_NAME = :TABLA AND RECORD_KEY = :LLAVE"
       " ORDER BY CHANGE_TIME DESC, ID DESC",
       {F("ID", ftInteger, 0, true), F("TABLE_NAME", ftString, 30, true),
        F("COD_EMPR", ftSmallint, 0, true), F("RECORD_KEY", ftString, 200, true),
        F("USER_CODE", ftString, 30, true), F("CHANGE_TIME", ftDateTime, 0, true),
        F("CHANGE_KIND", ftFixedChar, 1, true)},
       "CODEMPR"},
      {"DtsPError",
       ProviderKind::Empty,
       Access::Server,
       "",
       {F("COD_ERRO", ftInteger, 0, true), F("DES_ERRO", ftString, 200)}},
  };
}

}  // namespace

const std::vector<ProviderDef>& AllProviders() {
  // Initialising a local static is thread-safe and happens once. The list is const and does not
  // change afterwards, so pointers to its elements stay valid while the process runs.
  static const std::vector<ProviderDef> providers = Build();
  return providers;
}

// The name must match exactly, capitals included: "dtspnotas" does not find DtsPNotas. An unknown
// name gives null, which the caller has to test for. The entry belongs to the catalogue and must
// not be deleted.
const ProviderDef* FindProvider(const std::string& name) {
  for (const ProviderDef& p : AllProviders())
    if (p.name == name) return &p;
  return nullptr;
}

}  // namespace zuvararu
