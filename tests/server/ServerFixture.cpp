/*
 * Prepares a database of the back-end named by the test parameter, opens a server on it and signs
 * ANA in, so that a test starts with a working session. SetUp goes from tables to rows to users to
 * server to token, each step using what the one before left. Reads made with get() carry that
 * token and therefore see what ANA may see. The server takes its time from now_, which a test
 * moves to age sessions. The small Variant makers give expected values the same type as the
 * columns they are compared with.
 */
#include "tests/server/ServerFixture.h"

#include "platform/rtl/DateUtils.h"
#include "server/DatabaseAdmin.h"

// Writes the type name with the value in brackets, so that a 16-bit 7 and a 32-bit 7 can be told
// apart in a failure. Empty values, nulls and arrays show the type and empty brackets.
void PrintTo(const Variant& value, std::ostream* out) {
  *out << Variant::typeName(value.type()) << "(";
  if (value.type() == VarType::AnsiText)
    *out << value.toAnsi().toUnicode().toUtf8();
  else if (!value.isEmptyOrNull() && value.type() != VarType::Array)
    *out << value.toString().toUtf8();
  *out << ")";
}

namespace zuvararu {

Variant Text(const char* utf8) {
  return Variant(AnsiString::fromUnicode(UnicodeString::fromUtf8(utf8)));
}
// Narrows to 16 bits, so the value must lie within -32768 to 32767. Tests expect company codes in
// this width and counters as Int.
Variant Small(int value) { return Variant(static_cast<int16_t>(value)); }
Variant Int(int value) { return Variant(static_cast<int32_t>(value)); }
Variant Float(double value) { return Variant(value); }
Variant Null() { return Variant::Null(); }
Variant DateOf(int year, int month, int day) {
  return Variant::fromDateTime(EncodeDate(year, month, day));
}

namespace {

// The inserts name no columns, so their values must follow the column order of the tables. Numbers
// here are repeated in tests: plans 1 to 3 of company 7 agree with its counter of 3, and type A is
// granted five programs but type C two. Employee 123 exists in companies 7 and 8, so the number
// alone does not identify a person.
const char* const kFixture = R"(
INSERT INTO GN_EMPRE VALUES (7, 'Compañía Siete S.A.', 'SIETE', '900.000.007-1', NULL);
INSERT INTO GN_EMPRE VALUES (8, 'Ocho Ltda.', 'OCHO', '800.000.008-2', NULL);
INSERT INTO GN_EMPRE VALUES (9, 'Nueve S.A.S.', 'NUEVE', '901.000.009-3', NULL);
INSERT INTO BI_EMPLE VALUES (7, 123, 'José Andrés', 'Pérez Núñez', 'E-123');
INSERT INTO BI_EMPLE VALUES (7, 456, 'María', 'Gómez', NULL);
INSERT INTO BI_EMPLE VALUES (8, 123, 'Otro', 'Empleado', 'E8');
INSERT INTO NM_CONTR VALUES (7, 123, 'C-1', '2020-01-15 00:00:00.000');
INSERT INTO NM_CONTR VALUES (7, 456, 'C-2', NULL);
INSERT INTO BI_FAMIL VALUES (7, 123, 1231, 'Lucía', 'Pérez');
INSERT INTO BI_FAMIL VALUES (7, 123, 1232, 'Tomás', 'Pérez');
INSERT INTO GN_TERCE VALUES (7, 101, 'Colegio Mayor', 'Bogotá');
INSERT INTO GN_TERCE VALUES (7, 7, 'Tercero', 'Siete');
INSERT INTO NM_CONCE VALUES (7, 500, 'Auxilio educativo');
INSERT INTO NM_CONCE VALUES (7, 501, 'Matrícula');
INSERT INTO NM_TPROT VALUES (7, 1, 'Protección básica');
INSERT INTO NM_MDEJA VALUES (7, 'R', 'Retiro voluntario');
INSERT INTO NM_PLEDU VALUES ('ANA', '2024-03-01 10:30:00.000', 'A', 7, 1, 123, 'C-1', 123, 500, 1500000.5,
  '2024-04-01 00:00:00.000', 0, 'A', 3);
INSERT INTO NM_PLEDU VALUES ('ANA', '2024-03-02 11:00:00.000', 'A', 7, 2, 123, 'C-1', 1231, 501, 800000,
  '2024-05-01 00:00:00.000', 101, 'A', 1);
INSERT INTO NM_PLEDU VALUES ('PEDRO', NULL, 'M', 7, 3, 456, 'C-2', 456, 500, NULL, NULL, NULL, 'M', NULL);
INSERT INTO NM_PLEDU VALUES ('ANA', NULL, 'A', 9, 1, 1, 'X', 1, 500, 1, NULL, 0, 'A', 1);
INSERT INTO GN_CORMT VALUES (7, 'NM_PLEDU', 3);
INSERT INTO ZR_PROGRAMS VALUES ('YNmContr', 'Contratos', 'ayuda/contratos.htm');
INSERT INTO ZR_PROGRAMS VALUES ('YBiEmple', 'Empleados', 'ayuda/empleados.htm');
INSERT INTO ZR_PROGRAMS VALUES ('YBiFamil', 'Familiares', 'ayuda/familiares del empleado.htm');
INSERT INTO ZR_PROGRAMS VALUES ('YGnTerce', 'Terceros', 'ayuda/terceros.htm');
INSERT INTO ZR_PROGRAMS VALUES ('YNmConce', 'Conceptos', 'ayuda/conceptos.htm');
INSERT INTO ZR_PROGRAM_GRANTS VALUES ('A', 'YNmContr');
INSERT INTO ZR_PROGRAM_GRANTS VALUES ('A', 'YBiEmple');
INSERT INTO ZR_PROGRAM_GRANTS VALUES ('A', 'YBiFamil');
INSERT INTO ZR_PROGRAM_GRANTS VALUES ('A', 'YGnTerce');
INSERT INTO ZR_PROGRAM_GRANTS VALUES ('A', 'YNmConce');
INSERT INTO ZR_PROGRAM_GRANTS VALUES ('C', 'YNmContr');
INSERT INTO ZR_PROGRAM_GRANTS VALUES ('C', 'YGnTerce');
)";

}  // namespace

void ServerTest::SetUp() {
  db_ = std::make_unique<TestDatabase>(GetParam());
  // Must come before the fixture, which holds inserts only and needs the tables to exist.
  InitializeDatabase(db_->url(), false);
  db_->exec(kFixture);
  // The name is added in lower case, yet the sign-on below uses ANA: letter case does not matter
  // there.
  AddUser(db_->url(), "ana", "A", {7, 8}, "clave secreta");
  AddUser(db_->url(), "luis", "C", {8}, "otra");
  AppServerOptions options;
  // Captures the fixture and reads now_ at each call, so a change to it takes effect at once.
  // server_ is declared after now_ and is destroyed before it.
  options.clock = [this] { return now_; };
  server_ = OpenAppServer(db_->url(), options);
  token_ = signOn("ANA", "clave secreta");
}

// Keeps just the token of the reply; a test that needs the server's identity calls the server
// itself.
std::string ServerTest::signOn(const std::string& user, const std::string& password) {
  return server_->signOn(SignOnRequest{"DBYanuva", user, password}).token;
}

DataPacket ServerTest::get(const std::string& provider, const std::string& text,
                           std::vector<ParamValue> params) {
  return server_->getRecords(token_, provider, UnicodeString::fromUtf8(text), params);
}

}  // namespace zuvararu
