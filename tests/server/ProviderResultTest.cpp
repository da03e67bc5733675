// Every provider's result shape and rows, the same table on both back-ends.

#include "tests/server/ServerFixture.h"

namespace zuvararu {

namespace {

using enum TFieldType;

// A table of requests is run through get, and the packet that comes back is compared with the
// fields and values written beside each request. Cases builds the table, and the first test walks
// it, checking the shape, then the number of rows, then each value's type and content. The tests
// after it cover how parameters reach a statement: the one the session decides, new values on a
// repeated statement, and names matched in any order and letter case. They only read, so no case
// depends on one before it.
struct ProviderCase {
  const char* label;
  const char* provider;
  // The text goes to the provider with its line breaks and odd spacing, as written in the table.
  const char* text;  // client statement; "" for a server statement
  std::vector<ParamValue> params;
  // Checked even when no row is expected, so a case without rows still tests the shape.
  std::vector<FieldDef> fields;
  // Every row needs one value per field, in the order of the fields, because the test finds it by
  // the field's position.
  std::vector<std::vector<Variant>> rows;
};

ParamValue P(const char* name, Variant value, TFieldType type = ftUnknown) {
  // ParamValue wants the type before the value; here it comes last so that it can be left out. The
  // calls in these tests all leave it out, so their parameters go as ftUnknown and only the value
  // carries a type.
  return ParamValue{name, type, value};
}

// Contract C-1 belongs to employee 123. Asking for it with 123 gives one row and with 456 none,
// and the parameter tests below use that difference to tell which value was bound.
const char* const kContractLookup =
    "SELECT B.NOM_EMPL,B.APE_EMPL,B.COD_INTE\r\n  FROM NM_CONTR C, BI_EMPLE B\r\n"
    " WHERE B.COD_EMPR = C.COD_EMPR AND\r\n       B.COD_EMPL = C.COD_EMPL AND\r\n"
    "       C.COD_EMPR = :PSMCOD_EMPR AND\r\n       C.COD_EMPL = :PFLCOD_EMPL AND\r\n"
    "       C.NRO_CONT = :PSTNRO_CONT\r\n";

std::vector<ProviderCase> Cases() {
  // DtsPBiEmple answers with this shape too: an employee comes back under the family column names
  // and their width of 40. The client's own employee list, sent through DtsPTemporal with the same
  // names, keeps the employee columns' width of 25.
  const std::vector<FieldDef> family{{"COD_FAMI", ftFloat, 0, true},
                                     {"NOM_FAMI", ftString, 40, false},
                                     {"APE_FAMI", ftString, 40, false}};
  // The names are fixed-width columns of 40, yet the expected values are the bare words, so
  // padding left at the end would fail the comparison.
  const std::vector<FieldDef> third{{"COD_TERC", ftFloat, 0, true},
                                    {"NOM_TERC", ftFixedChar, 40, true},
                                    {"APE_TERC", ftFixedChar, 40, true}};
  const std::vector<FieldDef> contract{{"NOM_EMPL", ftString, 25, false},
                                       {"APE_EMPL", ftString, 25, false},
                                       {"COD_INTE", ftString, 10, false}};
  // Having no data shows in two ways. The highest plan number of company 8 is one row holding a
  // null, since MAX without GROUP BY always yields a row, while a counter that does not exist
  // yields no row. Company 9 gives DtsPBiEmple an empty answer, not a refusal as with the notes.
  // The quotes in the counter's table name are part of the parameter's value, and the row must be
  // found with them there. Conditions such as 1=0 ask for the columns alone.
  return {
      {"contract found",
       "DtsPNmContr",
       kContractLookup,
       {P("PSMCOD_EMPR", Int(7)), P("PFLCOD_EMPL", Float(123)), P("PSTNRO_CONT", Text("C-1"))},
       contract,
       {{Text("José Andrés"), Text("Pérez Núñez"), Text("E-123")}}},
      {"contract of another employee",
       "DtsPNmContr",
       kContractLookup,
       {P("PSMCOD_EMPR", Int(7)), P("PFLCOD_EMPL", Float(456)), P("PSTNRO_CONT", Text("C-1"))},
       contract,
       {}},
      {"highest plan number",
       "DtsPSecConc",
       "select max(rmt_pled) max_rmt\r\nfrom nm_pledu\r\nwhere cod_empr = :CODEMPR\r\n \r\n",
       {P("CODEMPR", Small(7))},
       {{"MAX_RMT", ftInteger, 0, false}},
       {{Int(3)}}},
      {"highest plan number of a company without plans",
       "DtsPSecConc",
       "select max(rmt_pled) max_rmt\r\nfrom nm_pledu\r\nwhere cod_empr = :CODEMPR\r\n \r\n",
       {P("CODEMPR", Small(8))},
       {{"MAX_RMT", ftInteger, 0, false}},
       {{Null()}}},
      {"family member",
       "DtsPBifamil",
       "",
       {P("CODEMPR", Int(7)), P("CODEMPL", Float(123)), P("CODFAMI", Float(1232))},
       family,
       {{Float(1232), Text("Tomás"), Text("Pérez")}}},
      {"family member of another employee",
       "DtsPBifamil",
       "",
       {P("CODEMPR", Int(7)), P("CODEMPL", Float(456)), P("CODFAMI", Float(1232))},
       family,
       {}},
      {"employee as beneficiary",
       "DtsPBiEmple",
       "",
       {P("CODEMPR", Int(7)), P("CODEMPL", Float(123))},
       family,
       {{Float(123), Text("José Andrés"), Text("Pérez Núñez")}}},
      {"employee of another company",
       "DtsPBiEmple",
       "",
       {P("CODEMPR", Int(9)), P("CODEMPL", Float(123))},
       family,
       {}},
      {"third party, fixed-width text without padding",
       "DtsPGnterce",
       "",
       {P("CODEMPR", Int(7)), P("CODTERC", Float(7))},
       third,
       {{Float(7), Text("Tercero"), Text("Siete")}}},
      {"third party 0 does not exist",
       "DtsPGnterce",
       "",
       {P("CODEMPR", Int(7)), P("CODTERC", Float(0))},
       third,
       {}},
      {"concept",
       "DtsPNmConce2",
       "",
       {P("CODEMPRE", Int(7)), P("CODCONC", Int(501))},
       {{"COD_CONC", ftSmallint, 0, true}, {"NOM_CONC", ftFixedChar, 40, false}},
       {{Small(501), Text("Matrícula")}}},
      {"counter with the quoted table name",
       "DtsPGnCormt",
       "",
       {P("CODEMPR", Int(7)), P("NOMTABL", Text("'NM_PLEDU'"))},
       {{"RMT_MAXI", ftInteger, 0, true}},
       {{Int(3)}}},
      {"no counter row",
       "DtsPGnCormt",
       "",
       {P("CODEMPR", Int(8)), P("NOMTABL", Text("'NM_PLEDU'"))},
       {{"RMT_MAXI", ftInteger, 0, true}},
       {}},
      {"the user's companies only",
       "DtsPGnEmpre",
       "",
       {},
       {{"COD_EMPR", ftSmallint, 0, true},
        {"NOM_EMPR", ftString, 60, true},
        {"INI_EMPR", ftString, 10, true},
        {"NIT_EMPR", ftString, 20, true},
        {"BMP_REPO", ftBlob, 0, false}},
       {{Small(7), Text("Compañía Siete S.A."), Text("SIETE"), Text("900.000.007-1"), Null()},
        {Small(8), Text("Ocho Ltda."), Text("OCHO"), Text("800.000.008-2"), Null()}}},
      {"the user's company rights",
       "DtsPGnUempr",
       "",
       {P("ZRUSUARIO", Text("LUIS"))},
       {{"COD_USUA", ftString, 30, true},
        {"COD_EMPR", ftSmallint, 0, true},
        {"NOM_EMPR", ftString, 60, true}},
       {{Text("ANA"), Small(7), Text("Compañía Siete S.A.")},
        {Text("ANA"), Small(8), Text("Ocho Ltda.")}}},
      {"error provider is empty",
       "DtsPError",
       "",
       {},
       {{"COD_ERRO", ftInteger, 0, true}, {"DES_ERRO", ftString, 200, false}},
       {}},
      {"employee list as beneficiaries",
       "DtsPTemporal",
       "SELECT COD_EMPL AS COD_FAMI, NOM_EMPL AS NOM_FAMI, APE_EMPL AS APE_FAMI\r\n  FROM BI_EMPLE "
       "\r\n"
       " WHERE COD_EMPR = 7\r\n   AND COD_EMPL = 123\r\n",
       {},
       {{"COD_FAMI", ftFloat, 0, false},
        {"NOM_FAMI", ftString, 25, false},
        {"APE_FAMI", ftString, 25, false}},
       {{Float(123), Text("José Andrés"), Text("Pérez Núñez")}}},
      {"family list narrowed by the query-by-example",
       "DtsPTemporal",
       "SELECT  COD_FAMI, NOM_FAMI , APE_FAMI\r\n  FROM BI_FAMIL \r\n WHERE COD_EMPR = 7\r\n   AND "
       "COD_EMPL = 123\r\n"
       " AND NOM_FAMI LIKE 'Luc%' ",
       {},
       {{"COD_FAMI", ftFloat, 0, false},
        {"NOM_FAMI", ftString, 40, false},
        {"APE_FAMI", ftString, 40, false}},
       {{Float(1231), Text("Lucía"), Text("Pérez")}}},
      {"concept columns without rows",
       "DtsPTemporal",
       "SELECT  COD_CONC, NOM_CONC\r\n  FROM NM_CONCE \r\n WHERE COD_EMPR = 7\r\n AND 1=0",
       {},
       {{"COD_CONC", ftSmallint, 0, false}, {"NOM_CONC", ftFixedChar, 40, false}},
       {}},
      {"contract dates of an employee",
       "DtsPContr",
       "SELECT NRO_CONT, FEC_INGR\r\n  FROM NM_CONTR\r\n WHERE COD_EMPR = :PSMCOD_EMPR AND\r\n"
       "       COD_EMPL = :PFLCOD_EMPL \r\n ORDER BY FEC_INGR DESC\r\n",
       {P("PSMCOD_EMPR", Int(7)), P("PFLCOD_EMPL", Float(123))},
       {{"NRO_CONT", ftString, 12, false}, {"FEC_INGR", ftDateTime, 0, false}},
       {{Text("C-1"), DateOf(2020, 1, 15)}}},
      {"report company",
       "DtsPEmpresa",
       " SELECT NOM_EMPR, NIT_EMPR, BMP_REPO  FROM GN_EMPRE  WHERE COD_EMPR = :CODEMPR ",
       {P("CODEMPR", Int(8))},
       {{"NOM_EMPR", ftString, 60, false},
        {"NIT_EMPR", ftString, 20, false},
        {"BMP_REPO", ftBlob, 0, false}},
       {{Text("Ocho Ltda."), Text("800.000.008-2"), Null()}}},
      {"counter columns without rows",
       "DtsPTrabajo",
       " SELECT * FROM GN_CORMT WHERE 1 = 0 ",
       {},
       {{"COD_EMPR", ftSmallint, 0, false},
        {"NOM_TABL", ftString, 30, false},
        {"RMT_MAXI", ftInteger, 0, false}},
       {}},
      {"a plan with nulls and a date",
       "DtsPNmPledu",
       "SELECT * FROM NM_PLEDU WHERE COD_EMPR = 7 AND RMT_PLED = 3",
       {},
       {{"ACT_USUA", ftString, 8, false},
        {"ACT_HORA", ftDateTime, 0, false},
        {"ACT_ESTA", ftFixedChar, 1, false},
        {"COD_EMPR", ftSmallint, 0, false},
        {"RMT_PLED", ftInteger, 0, false},
        {"COD_EMPL", ftFloat, 0, false},
        {"NRO_CONT", ftString, 12, false},
        {"COD_BENE", ftFloat, 0, false},
        {"COD_CONC", ftSmallint, 0, false},
        {"VAL_PLAN", ftFloat, 0, false},
        {"FEC_PAGO", ftDateTime, 0, false},
        {"COD_TERC", ftFloat, 0, false},
        {"IND_OPER", ftFixedChar, 1, false},
        {"NUM_CUOT", ftSmallint, 0, false}},
       {{Text("PEDRO"), Null(), Text("M"), Small(7), Int(3), Float(456), Text("C-2"), Float(456),
         Small(500), Null(), Null(), Null(), Text("M"), Null()}}},
  };
}

// It adds nothing to ServerTest, but gtest names and instantiates parameterized tests by their
// fixture class, so these tests need one of their own.
class ProviderResultTest : public ServerTest {};

TEST_P(ProviderResultTest, EveryProviderReturnsItsShapeAndRows) {
  for (const ProviderCase& c : Cases()) {
    // The label is the only thing that tells the cases apart in a failure, as they all share the
    // same lines.
    SCOPED_TRACE(c.label);
    std::vector<ParamValue> params = c.params;
    const DataPacket packet = get(c.provider, c.text, params);
    // A wrong shape is reported without stopping, so the values below are still compared and show
    // more of what went wrong.
    EXPECT_EQ(packet.fields, c.fields);
    // This one must stop the test: the loops below index the packet by the expected rows, and with
    // fewer rows in the packet they would read past its end.
    ASSERT_EQ(packet.rowCount(), c.rows.size());
    for (size_t r = 0; r < c.rows.size(); ++r)
      for (size_t f = 0; f < c.fields.size(); ++f) {
        SCOPED_TRACE(c.fields[f].name);
        // The type is compared on its own, so a Double where a SmallInt is expected fails whatever
        // the variants' == makes of two different types.
        EXPECT_EQ(packet.value(r, f).type(), c.rows[r][f].type());
        // The message prints the value read; the case's label and the field's name, both traced,
        // lead to the expected one in the table.
        EXPECT_TRUE(packet.value(r, f) == c.rows[r][f])
            << ::testing::PrintToString(packet.value(r, f));
      }
  }
}

TEST_P(ProviderResultTest, SessionParameterCannotBeSuppliedByTheClient) {
  // LUIS's name in the parameters changes nothing: the rows are ANA's (see the table).
  EXPECT_EQ(get("DtsPGnUempr", "", {P("ZRUSUARIO", Text("LUIS"))}).rowCount(), 2u);
}

TEST_P(ProviderResultTest, AStatementIsPreparedOnceAndRunsAgainWithNewValues) {
  // The expected row counts run 1, 0, 1, 0, 1, 0. Neighbouring runs always differ in the employee,
  // so a value or a row left over from the run before would show at once.
  for (int round = 0; round < 3; ++round)
    for (auto [employee, rows] : {std::pair{123.0, 1u}, std::pair{456.0, 0u}})
      EXPECT_EQ(get("DtsPNmContr", kContractLookup,
                    {P("PSMCOD_EMPR", Int(7)), P("PFLCOD_EMPL", Float(employee)),
                     P("PSTNRO_CONT", Text("C-1"))})
                    .rowCount(),
                rows);
}

// A statement's parameter takes the value of the first of the request's parameters of its
// name, letter case ignored, wherever it is among them.
TEST_P(ProviderResultTest, AParameterTakesTheFirstValueOfItsNameInAnyLetterCase) {
  // The company and the contract stay right in every case, so the number of rows depends on the
  // employee alone.
  const ParamValue company = P("PSMCOD_EMPR", Int(7));
  const ParamValue contract = P("PSTNRO_CONT", Text("C-1"));
  struct Case {
    const char* label;
    std::vector<ParamValue> params;
    // One row means that 123 was bound and none that 456 was. With 456 first and 123 second the
    // answer is 0 rows, where letting the last one win would give 1. With a lower-case 123 ahead
    // of a 456 spelled as in the statement the answer is 1, where preferring the exact spelling
    // would give 0.
    size_t rows;
  } cases[] = {
      {"in the statement's order", {company, P("PFLCOD_EMPL", Float(123)), contract}, 1},
      {"in another order", {contract, P("PFLCOD_EMPL", Float(123)), company}, 1},
      {"in lower case",
       {P("psmcod_empr", Int(7)), P("pflcod_empl", Float(123)), P("pstnro_cont", Text("C-1"))},
       1},
      {"in mixed case", {company, P("PflCod_Empl", Float(123)), contract}, 1},
      {"the first of two of one name holds",
       {company, P("PFLCOD_EMPL", Float(456)), P("pflcod_empl", Float(123)), contract},
       0},
      {"the first of two of one name holds, whatever its case",
       {company, P("pflcod_empl", Float(123)), P("PFLCOD_EMPL", Float(456)), contract},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(get("DtsPNmContr", kContractLookup, c.params).rowCount(), c.rows);
  }
  // The name sent ends in R where the statement's ends in L. A near name does not stand in for the
  // missing one, and the missing one is not taken as null, which would have looked like an
  // ordinary answer without rows.
  EXPECT_EQ(
      MessageOf([&] {
        get("DtsPNmContr", kContractLookup, {company, P("PFLCOD_EMPR", Float(123)), contract});
      }),
      "Falta el valor del parámetro PFLCOD_EMPL");
}

// The back-end's name is also the suffix of each test's name, where gtest accepts only letters,
// digits and underscores; a new back-end needs a name that keeps to them.
INSTANTIATE_TEST_SUITE_P(Backends, ProviderResultTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace

}  // namespace zuvararu
