// The statement the base window opens its records with: confined to the company, narrowed
// by this load's extra parameters, and never widened or rewritten by them.

#include <gtest/gtest.h>

#include "platform/db/TClientDataSet.h"
#include "suite/base/FormStatement.h"
#include "tests/support/ErrorMessage.h"

namespace {

// The plans' data fields, a calculated one and a look-up one, as the plan window has them.
class FormStatementTest : public ::testing::Test {
 protected:
  void SetUp() override {
    add(u"COD_EMPR", TFieldType::ftSmallint);
    add(u"COD_CONC", TFieldType::ftSmallint);
    add(u"NRO_CONT", TFieldType::ftString, 12);
    add(u"DtfNomConce", TFieldType::ftString, 40)->setFieldKind(TFieldKind::fkCalculated);
    TField* company = add(u"DtfNmbEmpresa", TFieldType::ftString, 10);
    company->setFieldKind(TFieldKind::fkLookup);
    company->setKeyFields(u"COD_EMPR");
    company->setLookupKeyFields(u"COD_EMPR");
    company->setLookupResultField(u"INI_EMPR");
  }
  TField* add(const char16_t* name, TFieldType type, int size = 0) {
    auto* field = new TField(&owner, type, size);
    field->setFieldName(name);
    field->setDataSet(&plans);
    return field;
  }
  TComponent owner{nullptr};
  TClientDataSet plans{nullptr};
};

struct StatementCase {
  const char* name;
  const char16_t* andItem;  // null: this load brought none
  std::vector<const char16_t*> items;
  const char* text;  // the statement, or the refusal's message
  std::vector<std::pair<const char16_t*, Variant>> params;
};

TEST_F(FormStatementTest, TheCompanyComesFirstAndTheParametersOnlyNarrow) {
  const char* base = "SELECT * FROM NM_PLEDU WHERE COD_EMPR = 7";
  const std::vector<StatementCase> cases = {
      {"NoParameters", nullptr, {}, base, {}},
      {"AConditionInParentheses",
       u"AND COD_CONC = 500 OR 1 = 1",
       {},
       "SELECT * FROM NM_PLEDU WHERE COD_EMPR = 7 AND (COD_CONC = 500 OR 1 = 1)",
       {}},
      {"AQuotedParenthesisIsText",
       u"and NRO_CONT = ')'",
       {},
       "SELECT * FROM NM_PLEDU WHERE COD_EMPR = 7 AND (NRO_CONT = ')')",
       {}},
      {"FieldItemsAreBound",
       nullptr,
       {u"COD_CONC=501", u"otro", u"NADA=1", u"NRO_CONT = 1-2"},
       "SELECT * FROM NM_PLEDU WHERE COD_EMPR = 7 AND COD_CONC = :PFILTRO1 AND NRO_CONT = "
       ":PFILTRO2",
       {{u"PFILTRO1", Variant(int16_t{501})}, {u"PFILTRO2", Variant(AnsiString("1-2"))}}},
      {"CalculatedAndLookUpFieldsAreLeftOut",
       nullptr,
       {u"DtfNomConce=Auxilio educativo", u"DtfNmbEmpresa=SIETE", u"COD_CONC=501"},
       "SELECT * FROM NM_PLEDU WHERE COD_EMPR = 7 AND COD_CONC = :PFILTRO1",
       {{u"PFILTRO1", Variant(int16_t{501})}}},
      {"AnUnclosedParenthesis",
       u"AND (COD_CONC = 500",
       {},
       "Filtro de parámetros no válido: AND (COD_CONC = 500",
       {}},
      {"AParenthesisLeftOpenInside",
       u"AND ((COD_CONC = 500) OR (1 = 1)",
       {},
       "Filtro de parámetros no válido: AND ((COD_CONC = 500) OR (1 = 1)",
       {}},
      {"AClosingParenthesisCannotLeaveTheCompany",
       u"AND 1 = 1) OR (1 = 1",
       {},
       "Filtro de parámetros no válido: AND 1 = 1) OR (1 = 1",
       {}},
      {"NoSecondStatement",
       u"AND 1 = 1; DELETE FROM NM_PLEDU",
       {},
       "Filtro de parámetros no válido: AND 1 = 1; DELETE FROM NM_PLEDU",
       {}},
      {"NoComment", u"AND 1 = 1 --", {}, "Filtro de parámetros no válido: AND 1 = 1 --", {}},
      {"AnOpenQuote",
       u"AND NRO_CONT = 'x",
       {},
       "Filtro de parámetros no válido: AND NRO_CONT = 'x",
       {}},
      {"AWordThatOnlyBeginsWithAnd", u"Andes", {}, "Filtro de parámetros no válido: Andes", {}},
      {"AValueOfTheWrongType",
       nullptr,
       {u"COD_CONC=abc"},
       "Filtro de parámetros no válido: COD_CONC=abc",
       {}},
  };
  for (const StatementCase& c : cases) {
    SCOPED_TRACE(c.name);
    TStringList items;
    for (const char16_t* item : c.items) items.Add(item);
    const UnicodeString andItem(c.andItem ? c.andItem : u"");
    FormStatement statement;
    const std::string error = MessageOf([&] {
      statement = BuildFormStatement(u"SELECT * FROM NM_PLEDU", u"COD_EMPR", 7,
                                     c.andItem ? &andItem : nullptr, &items, plans);
    });
    EXPECT_EQ(error.empty() ? statement.text.toUtf8() : error, c.text);
    ASSERT_EQ(statement.params.size(), c.params.size());
    for (size_t i = 0; i < c.params.size(); ++i) {
      EXPECT_EQ(statement.params[i].first, c.params[i].first);
      EXPECT_EQ(statement.params[i].second.type(), c.params[i].second.type());
      EXPECT_EQ(statement.params[i].second.toString(), c.params[i].second.toString());
    }
  }
}

// The statement already has a WHERE, so the company is joined to it with AND instead of starting a
// second one. Null for both the condition and the items means no parameters at all.
TEST_F(FormStatementTest, AStatementWithItsOwnConditionKeepsIt) {
  const FormStatement statement = BuildFormStatement(u"SELECT * FROM NM_PLEDU WHERE NUM_CUOT > 1",
                                                     u"COD_EMPR", 2, nullptr, nullptr, plans);
  EXPECT_EQ(statement.text, u"SELECT * FROM NM_PLEDU WHERE NUM_CUOT > 1 AND COD_EMPR = 2");
}

}  // namespace
