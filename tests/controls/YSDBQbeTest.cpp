// The query-by-example button: where a condition goes in a statement, the conditions and
// typed parameters the criteria make (and the entries they refuse), and queries against a
// real embedded server on a fresh demo database (company 1 has 340 plans), through the
// button's calls and through its dialog shown offscreen.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/rtl/DateUtils.h"
#include "platform/vcl/Application.h"
#include "server/embedded/EmbeddedProtocol.h"
#include "suite/controls/QbeStatement.h"
#include "suite/controls/SDCOMConnection.h"
#include "suite/controls/YSDBQbe.h"
#include "tests/controls/ModalDialog.h"
#include "tests/support/ErrorMessage.h"

namespace {

// Follows a query-by-example from the typed entry to the rows it finds.
// TYQbeCriteria::buildCondition() turns the filled criteria into a condition with parameters named
// QBE1, QBE2 and so on, or throws a message for the user; AddQbeCondition() puts a condition into
// a statement; and TYSDBQbe queries its dataset with the result. The first tests check the two
// text steps alone, from tables of cases. The fixture QbeOnTheServer then runs the button on a
// live dataset and compares row counts and CommandText, because the button starts again from a
// base statement at each query.
struct StatementCase {
  const char* name;
  const char16_t* statement;
  const char16_t* expected;
};

// Only a WHERE that is a word of its own, outside parentheses and quotes, belongs to the
// statement. The old condition and the new one are then each put in parentheses: without them, A =
// 1 OR B = 2 AND C = :QBE1 would let in rows with A = 1 whatever C holds, since AND binds tighter
// than OR. Without a WHERE, one is inserted before a GROUP BY or the final semicolon.
TEST(QbeStatement, TheConditionJoinsTheStatementsOwnWhere) {
  const StatementCase cases[] = {
      {"no where", u"SELECT * FROM NM_PLEDU", u"SELECT * FROM NM_PLEDU WHERE C = :QBE1"},
      {"its own where, kept together", u"SELECT * FROM T WHERE A = 1 OR B = 2",
       u"SELECT * FROM T WHERE (A = 1 OR B = 2) AND (C = :QBE1)"},
      {"lower case where", u"select * from t where a = 1",
       u"select * from t WHERE (a = 1) AND (C = :QBE1)"},
      {"before its order", u"SELECT * FROM T WHERE A = 1 ORDER BY RMT_PLED",
       u"SELECT * FROM T WHERE (A = 1) AND (C = :QBE1) ORDER BY RMT_PLED"},
      {"before a group without where", u"SELECT A, COUNT(*) FROM T GROUP BY A",
       u"SELECT A, COUNT(*) FROM T WHERE C = :QBE1 GROUP BY A"},
      {"a where inside parentheses is not its own",
       u"SELECT * FROM (SELECT * FROM T WHERE A = 1) Q",
       u"SELECT * FROM (SELECT * FROM T WHERE A = 1) Q WHERE C = :QBE1"},
      {"nor one inside quotes", u"SELECT 'WHERE' AS \"ORDER\" FROM T",
       u"SELECT 'WHERE' AS \"ORDER\" FROM T WHERE C = :QBE1"},
      {"nor in a comment", u"SELECT * FROM T -- WHERE A = 1\n",
       u"SELECT * FROM T -- WHERE A = 1 WHERE C = :QBE1"},
      {"nor a longer word", u"SELECT NOWHERE FROM T", u"SELECT NOWHERE FROM T WHERE C = :QBE1"},
      {"lines of a statement", u"SELECT *\r\n  FROM T\r\n WHERE A = 1\r\n",
       u"SELECT *\r\n  FROM T\r\n WHERE (A = 1) AND (C = :QBE1)"},
      {"a final semicolon stays last", u"SELECT * FROM T;", u"SELECT * FROM T WHERE C = :QBE1 ;"},
  };
  for (const StatementCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(AddQbeCondition(c.statement, u"C = :QBE1").toUtf8(),
              UnicodeString(c.expected).toUtf8());
  }
  // A blank condition must leave the statement as it was, with no empty WHERE.
  EXPECT_EQ(AddQbeCondition(u"SELECT * FROM T", u"  "), u"SELECT * FROM T");
}

// The label differs from the field name, so the expected messages show which of the two is quoted
// to the user.
TQbeCriterion Criterion(const char16_t* field, TFieldType type, TQbeOperator op,
                        const char* value) {
  return {field, UnicodeString(u"Etiqueta ") + field, type, op, UnicodeString::fromUtf8(value)};
}

struct ConditionCase {
  const char* name;
  TQbeCriterion criterion;
  bool upperCase;
  const char16_t* text;  // null: refused
  Variant value;         // the parameter, or the refusal's message as text
};

TEST(QbeCriteria, EachCriterionComparesItsColumnWithATypedParameter) {
  using enum TFieldType;
  using enum TQbeOperator;
  const ConditionCase cases[] = {
      {"text", Criterion(u"NRO_CONT", ftString, Equal, "1-5-1"), false, u"NRO_CONT = :QBE1",
       Variant(u"1-5-1")},
      {"a quote is a character", Criterion(u"NRO_CONT", ftString, Equal, "O'Brien"), false,
       u"NRO_CONT = :QBE1", Variant(u"O'Brien")},
      {"text ignoring case", Criterion(u"NRO_CONT", ftString, NotEqual, "ab"), true,
       u"UPPER(NRO_CONT) <> UPPER(:QBE1)", Variant(u"ab")},
      {"contains, wildcards literal", Criterion(u"NRO_CONT", ftString, Contains, "5%_!"), false,
       u"NRO_CONT LIKE :QBE1 ESCAPE '!'", Variant(u"%5!%!_!!%")},
      {"starts with, ignoring case", Criterion(u"IND_OPER", ftFixedChar, StartsWith, "a"), true,
       u"UPPER(IND_OPER) LIKE UPPER(:QBE1) ESCAPE '!'", Variant(u"a%")},
      {"integer", Criterion(u"RMT_PLED", ftInteger, GreaterOrEqual, " 12 "), true,
       u"RMT_PLED >= :QBE1", Variant(int32_t(12))},
      {"small integer", Criterion(u"COD_CONC", ftSmallint, Less, "-7"), false, u"COD_CONC < :QBE1",
       Variant(int16_t(-7))},
      {"float with a comma", Criterion(u"VAL_PLAN", ftFloat, Greater, "1,5"), false,
       u"VAL_PLAN > :QBE1", Variant(1.5)},
      {"float with a point", Criterion(u"VAL_PLAN", ftFloat, LessOrEqual, "2.25"), false,
       u"VAL_PLAN <= :QBE1", Variant(2.25)},
      {"date", Criterion(u"FEC_PAGO", ftDateTime, Equal, "15/03/2024"), false, u"FEC_PAGO = :QBE1",
       Variant::fromDateTime(EncodeDate(2024, 3, 15))},
      {"date, two-digit year 49: this century", Criterion(u"FEC_PAGO", ftDateTime, Equal, "1-2-49"),
       false, u"FEC_PAGO = :QBE1", Variant::fromDateTime(EncodeDate(2049, 2, 1))},
      {"date, two-digit year 50: the last", Criterion(u"FEC_PAGO", ftDateTime, Equal, "1-2-50"),
       false, u"FEC_PAGO = :QBE1", Variant::fromDateTime(EncodeDate(1950, 2, 1))},
      {"date, four-digit year 0050", Criterion(u"FEC_PAGO", ftDateTime, Equal, "1-2-0050"), false,
       u"FEC_PAGO = :QBE1", Variant::fromDateTime(EncodeDate(50, 2, 1))},
      {"boolean", Criterion(u"ACTIVO", ftBoolean, Equal, "Sí"), false, u"ACTIVO = :QBE1",
       Variant(true)},
      {"a letter for a number", Criterion(u"RMT_PLED", ftInteger, Equal, "1a"), false, nullptr,
       Variant(u"'1a' no es un valor válido para el campo 'Etiqueta RMT_PLED'")},
      {"beyond a small integer", Criterion(u"COD_CONC", ftSmallint, Equal, "40000"), false, nullptr,
       Variant(u"'40000' no es un valor válido para el campo 'Etiqueta COD_CONC'")},
      {"a bad date", Criterion(u"FEC_PAGO", ftDateTime, Equal, "31/02/2024"), false, nullptr,
       Variant(u"'31/02/2024' no es una fecha válida para el campo 'Etiqueta FEC_PAGO' "
               u"(formato dd/mm/yyyy)")},
      {"a date with letters", Criterion(u"FEC_PAGO", ftDateTime, Equal, "ayer"), false, nullptr,
       Variant(u"'ayer' no es una fecha válida para el campo 'Etiqueta FEC_PAGO' "
               u"(formato dd/mm/yyyy)")},
      {"contains on a number", Criterion(u"RMT_PLED", ftInteger, Contains, "1"), false, nullptr,
       Variant(u"El operador 'contiene' solo se aplica a campos de texto ('Etiqueta RMT_PLED')")},
      {"a name that is no column", Criterion(u"A B", ftString, Equal, "x"), false, nullptr,
       Variant(u"El campo 'A B' no se puede usar en una consulta")},
  };
  for (const ConditionCase& c : cases) {
    SCOPED_TRACE(c.name);
    TYQbeCriteria criteria;
    criteria.setUpperCase(c.upperCase);
    criteria.Items().push_back(c.criterion);
    if (!c.text) {
      EXPECT_EQ(MessageOf([&] { criteria.buildCondition(); }), c.value.toString().toUtf8());
      continue;
    }
    const TQbeCondition condition = criteria.buildCondition();
    EXPECT_EQ(condition.text.toUtf8(), UnicodeString(c.text).toUtf8());
    ASSERT_EQ(condition.params.size(), 1u);
    EXPECT_EQ(condition.params[0].name, u"QBE1");
    EXPECT_EQ(condition.params[0].type, c.criterion.type);
    EXPECT_EQ(condition.params[0].value.type(), c.value.type());
    EXPECT_TRUE(condition.params[0].value == c.value)
        << condition.params[0].value.toString().toUtf8();
  }
}

// The blank NRO_CONT entry adds no condition and uses up no number, so FEC_PAGO takes :QBE2 and
// not :QBE3.
TEST(QbeCriteria, CriteriaWithAValueAreJoinedByAndInTheirOrder) {
  TYQbeCriteria criteria;
  criteria.setDateFormat(u"yyyy-mm-dd");
  criteria.Items() = {
      Criterion(u"RMT_PLED", TFieldType::ftInteger, TQbeOperator::Greater, "5"),
      Criterion(u"NRO_CONT", TFieldType::ftString, TQbeOperator::Equal, "  "),
      Criterion(u"FEC_PAGO", TFieldType::ftDateTime, TQbeOperator::Less, "2024-06-30")};
  const TQbeCondition condition = criteria.buildCondition();
  EXPECT_EQ(condition.text, u"RMT_PLED > :QBE1 AND FEC_PAGO < :QBE2");
  ASSERT_EQ(condition.params.size(), 2u);
  EXPECT_EQ(condition.params[1].name, u"QBE2");
  EXPECT_EQ(condition.params[1].value.toDateTime(), EncodeDate(2024, 6, 30));
  criteria.Items() = {};
  EXPECT_TRUE(criteria.buildCondition().text.isEmpty());
}

// The plans of company 1 on a fresh embedded demo database, bound to a button.
class QbeOnTheServer : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { App().Initialize(); }
  void SetUp() override {
    setenv("YANUVA_DEMO_PASSWORD", "demo", 1);
    zuvararu::embedded::RegisterEmbeddedProtocol();
    // The process id keeps test programs running at the same time from sharing one database file.
    path_ = ::testing::TempDir() + "qbe-" + std::to_string(getpid()) + ".sqlite";
    connection_.Protocol = u"local";
    connection_.Server = UnicodeString::fromUtf8(path_);
    connection_.User = u"DEMO";
    connection_.Password = u"demo";
    connection_.Open();
    plans_.setProviderName(u"DtsPNmPledu");
    plans_.setRemoteServer(&connection_);
    plans_.setCommandText(kBase);
    plans_.Open();
    qbe_.setName(u"QbePlanes");
    qbe_.SetDataset(&plans_);
    // Set after the first Open(), so opened_ counts only what the tests cause.
    plans_.AfterOpen = [this](TDataSet&) { ++opened_; };
    Application->setExceptionDisplay(
        [this](const UnicodeString& message) { messages_.push_back(message.toUtf8()); });
  }
  // The handler captures this fixture, so it is removed first. The dataset lets go of the
  // connection before that closes, and the files are deleted last; SQLite keeps -wal and -shm
  // files beside a database in WAL mode, and remove() returns false, without an error, for a file
  // that isn't there.
  void TearDown() override {
    Application->setExceptionDisplay({});
    plans_.Close();
    plans_.setRemoteServer(nullptr);
    connection_.Close();
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path_ + suffix);
  }
  // The number of plans the `entries` (field, operator, value) find, alone.
  int found(std::vector<std::tuple<const char16_t*, TQbeOperator, const char*>> entries) {
    TYQbeCriteria criteria = qbe_.Criteria();
    // The button remembers the last criteria, so the values are blanked to let the entries stand
    // alone. A field can be given once: a second entry for it would overwrite the first.
    for (TQbeCriterion& c : criteria.Items()) c.value = UnicodeString();
    for (auto [field, op, value] : entries) {
      TQbeCriterion* c = criteria.Find(field);
      c->op = op;
      c->value = UnicodeString::fromUtf8(value);
    }
    qbe_.QueryByCriteria(criteria);
    return plans_.RecordCount();
  }
  // Every value of `field` among the rows, as text.
  std::vector<std::string> column(const char* field) {
    std::vector<std::string> values;
    for (plans_.First(); !plans_.Eof(); plans_.Next())
      values.push_back(plans_.FieldByName(field)->AsString().toUtf8());
    return values;
  }

  static constexpr const char16_t* kBase = u"SELECT * FROM NM_PLEDU WHERE COD_EMPR = 1";
  std::string path_;
  // Members are destroyed in reverse order, so the button goes before the dataset, and the dataset
  // before the connection it uses.
  SDCOMConnection connection_{nullptr};
  SClientDataSet plans_{nullptr};
  TYSDBQbe qbe_{nullptr};
  int opened_ = 0;
  std::vector<std::string> messages_;
};

TEST_F(QbeOnTheServer, ACriterionNarrowsTheRowsAndQueriesNeverPileUp) {
  using enum TQbeOperator;
  ASSERT_EQ(plans_.RecordCount(), 340);
  const int edited = found({{u"ACT_USUA", Equal, "ANALISTA"}});
  // Both bounds are needed: a criterion that was ignored would find all 340, and one that matched
  // nothing would make the loop below pass without checking a row.
  EXPECT_GT(edited, 0);
  EXPECT_LT(edited, 340);
  for (const std::string& user : column("ACT_USUA")) EXPECT_EQ(user, "ANALISTA");
  const std::vector<std::string> numbers = column("RMT_PLED");
  // Counted here from the rows of ANALISTA alone, so the query with both criteria further down has
  // a result found in another way to agree with.
  const auto early = std::count_if(numbers.begin(), numbers.end(),
                                   [](const std::string& n) { return std::stoi(n) <= 100; });

  EXPECT_EQ(found({{u"RMT_PLED", LessOrEqual, "10"}}), 10);
  // The text is the base statement with one condition: nothing of the ACT_USUA query before it
  // remains.
  EXPECT_EQ(plans_.CommandText().toUtf8(),
            "SELECT * FROM NM_PLEDU WHERE (COD_EMPR = 1) AND (RMT_PLED <= :QBE1)");
  EXPECT_EQ(found({{u"ACT_USUA", Equal, "ANALISTA"}, {u"RMT_PLED", LessOrEqual, "100"}}), early)
      << "both criteria hold";
  for (const std::string& user : column("ACT_USUA")) EXPECT_EQ(user, "ANALISTA");
  qbe_.Yquery(u"");
  EXPECT_EQ(plans_.RecordCount(), 340);
  EXPECT_EQ(plans_.CommandText().toUtf8(), UnicodeString(kBase).toUtf8());
}

TEST_F(QbeOnTheServer, TheFilterIsKnownWithTheWholeListsSizeUntilItIsTakenAway) {
  using enum TQbeOperator;
  int changes = 0;
  qbe_.OnFilterChange = [&changes](TComponent*) { ++changes; };
  EXPECT_FALSE(qbe_.Filtered());
  EXPECT_EQ(qbe_.WholeCount(), 340);
  const int ten = found({{u"RMT_PLED", LessOrEqual, "10"}});
  EXPECT_TRUE(qbe_.Filtered());
  EXPECT_EQ(qbe_.WholeCount(), 340);
  EXPECT_EQ(found({{u"RMT_PLED", LessOrEqual, "5"}}), 5);
  EXPECT_EQ(qbe_.WholeCount(), 340) << "narrowed again: still the whole list's size";
  plans_.First();
  plans_.Delete();
  EXPECT_EQ(qbe_.WholeCount(), 339) << "a plan deleted while filtered leaves the whole list";
  EXPECT_EQ(changes, 2);

  qbe_.QuitarFiltro();
  EXPECT_FALSE(qbe_.Filtered());
  EXPECT_EQ(plans_.RecordCount(), 339);
  EXPECT_EQ(changes, 3);
  EXPECT_TRUE(qbe_.Criteria().Find(u"RMT_PLED")->value.isEmpty());
  qbe_.QuitarFiltro();
  EXPECT_EQ(changes, 3) << "nothing to take away";

  EXPECT_EQ(found({{u"RMT_PLED", LessOrEqual, "10"}}), ten - 1);
  EXPECT_EQ(found({}), 339);
  EXPECT_FALSE(qbe_.Filtered()) << "no criteria: every plan";
  found({{u"RMT_PLED", LessOrEqual, "10"}});
  qbe_.Yquery(u"");
  EXPECT_FALSE(qbe_.Filtered()) << "the program's own query";
  found({{u"RMT_PLED", LessOrEqual, "10"}});
  plans_.Close();
  plans_.setCommandText(u"SELECT * FROM NM_PLEDU WHERE COD_EMPR = 1 AND RMT_PLED > 300");
  plans_.Open();
  EXPECT_FALSE(qbe_.Filtered()) << "a statement written by someone else";
}

TEST_F(QbeOnTheServer, PatternsAndDatesReachTheServerAsTypedParameters) {
  using enum TQbeOperator;
  const int started = found({{u"NRO_CONT", StartsWith, "1-1-"}});
  EXPECT_GT(started, 0);
  for (const std::string& contract : column("NRO_CONT")) EXPECT_EQ(contract.rfind("1-1-", 0), 0u);

  // Unescaped, the pattern would match any contract number; escaped, it looks for a real % and
  // finds none.
  EXPECT_EQ(found({{u"NRO_CONT", Contains, "%"}}), 0) << "a wildcard typed is a character";

  qbe_.setFormatoFecha(u"dd/mm/yyyy");
  const int late = found({{u"FEC_PAGO", GreaterOrEqual, "01/12/2024"}});
  EXPECT_GT(late, 0);
  EXPECT_LT(late, 340);
  for (plans_.First(); !plans_.Eof(); plans_.Next())
    EXPECT_GE(plans_.FieldByName("FEC_PAGO")->AsDateTime(), EncodeDate(2024, 12, 1));
}

// The value travels as a parameter, so its quotes aren't part of the SQL text. Zero rows with the
// dataset still active tell a query that ran from one that failed.
TEST_F(QbeOnTheServer, AQuoteInAValueIsTextAndFindsNothing) {
  using enum TQbeOperator;
  EXPECT_EQ(found({{u"NRO_CONT", Equal, "O'Brien"}}), 0);
  EXPECT_EQ(found({{u"NRO_CONT", Contains, "' OR '1'='1"}}), 0);
  EXPECT_TRUE(plans_.Active());
}

// The criteria are checked before the dataset is touched. opened_ at 0 rules out a close and
// reopen with the same rows, which the count and the statement alone wouldn't show.
TEST_F(QbeOnTheServer, ABadNumberIsRefusedWithoutQuerying) {
  TYQbeCriteria criteria = qbe_.Criteria();
  criteria.Find(u"RMT_PLED")->value = u"12x";
  EXPECT_EQ(MessageOf([&] { qbe_.QueryByCriteria(criteria); }),
            "'12x' no es un valor válido para el campo 'RMT_PLED'");
  EXPECT_EQ(opened_, 0);
  EXPECT_TRUE(plans_.Active());
  EXPECT_EQ(plans_.RecordCount(), 340);
  EXPECT_EQ(plans_.CommandText().toUtf8(), UnicodeString(kBase).toUtf8());
}

struct CaseCase {
  const char* name;
  bool upperCase;
  bool finds;
};

TEST_F(QbeOnTheServer, SQLUpperCaseMatchesRegardlessOfCase) {
  using enum TQbeOperator;
  const int expected = found({{u"ACT_USUA", Equal, "ANALISTA"}});
  const CaseCase cases[] = {{"as the database compares", false, false},
                            {"ignoring case", true, true}};
  for (const CaseCase& c : cases) {
    SCOPED_TRACE(c.name);
    qbe_.setSQLUpperCase(c.upperCase);
    EXPECT_EQ(found({{u"ACT_USUA", Equal, "analista"}}), c.finds ? expected : 0);
  }
  // SQLUpperCase is still on from the last case, so this shows that patterns ignore case too.
  EXPECT_EQ(found({{u"ACT_USUA", StartsWith, "aNAl"}}), expected);
}

TEST_F(QbeOnTheServer, YqueryAppendsToTheBaseStatementAndAForeignStatementIsTheNewBase) {
  // Yquery() appends its text as it is, so the text must begin with a space and a connective that
  // suits the base; this base already has a WHERE.
  qbe_.Yquery(u" AND 1=0");
  EXPECT_EQ(plans_.RecordCount(), 0);
  EXPECT_GT(plans_.FieldCount(), 0) << "the columns without rows";
  // Starts again from the base: had AND 1=0 stayed, no row could come back. Plans 1, 2 and 3 do.
  qbe_.Yquery(u" AND RMT_PLED < 4");
  EXPECT_EQ(plans_.RecordCount(), 3);
  EXPECT_EQ(plans_.CommandText().toUtf8(),
            "SELECT * FROM NM_PLEDU WHERE COD_EMPR = 1 AND RMT_PLED < 4");

  plans_.Close();
  // A statement that the button didn't write becomes its base at the next Yquery().
  plans_.setCommandText(u"SELECT * FROM NM_PLEDU WHERE COD_EMPR = 2");
  qbe_.Yquery(u"");
  EXPECT_EQ(qbe_.BaseStatement().toUtf8(), "SELECT * FROM NM_PLEDU WHERE COD_EMPR = 2");
  EXPECT_EQ(plans_.RecordCount(), 330);

  TYSDBQbe unbound(nullptr);
  unbound.setName(u"QbeSuelto");
  EXPECT_EQ(MessageOf([&] { unbound.Yquery(u""); }),
            "El botón de consulta 'QbeSuelto' no tiene conjunto de datos");
}

TEST_F(QbeOnTheServer, TheDialogKeepsARefusedEntryAndQueriesWhenAccepted) {
  WithModalDialog(
      [this] { qbe_.Click(); },
      [this](QWidget& dialog) {
        EXPECT_EQ(dialog.objectName(), "QbeCriteriaDialog");
        auto* op = Child<QComboBox>(dialog, "operador_RMT_PLED");
        EXPECT_EQ(op->findText("contiene"), -1) << "no text operators for a number";
        op->setCurrentIndex(op->findText("<="));
        auto* value = Child<QLineEdit>(dialog, "valor_RMT_PLED");
        value->setText("cinco");
        Child<QPushButton>(dialog, "aceptar")->click();
        EXPECT_EQ(messages_, std::vector<std::string>{"'cinco' no es un valor válido para el campo "
                                                      "'RMT_PLED'"});
        EXPECT_TRUE(dialog.isVisible()) << "a refused entry keeps the dialog open";
        EXPECT_EQ(value->text(), "cinco");
        value->setText("5");
        // Accepted this time, so the query runs with RMT_PLED <= 5 and finds plans 1 to 5.
        Child<QPushButton>(dialog, "aceptar")->click();
      });
  EXPECT_EQ(plans_.RecordCount(), 5);
  EXPECT_EQ(messages_.size(), 1u);

  WithModalDialog([this] { qbe_.Click(); },
                  [](QWidget& dialog) {
                    auto* value = Child<QLineEdit>(dialog, "valor_RMT_PLED");
                    EXPECT_EQ(value->text(), "5") << "the last criteria, to refine";
                    // Cancelling must drop this value: a query with <= 1 would leave one row, not
                    // 5.
                    value->setText("1");
                    Child<QPushButton>(dialog, "cancelar")->click();
                  });
  EXPECT_EQ(plans_.RecordCount(), 5) << "cancelled: nothing queried";
}

}  // namespace
