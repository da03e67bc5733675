// The change history of the current record on a real server, on both back-ends: what
// the clerk posts through the plan dataset is listed newest first with each field's
// values before and after, for the record's own table and company, and in the dialog
// with real widgets offscreen; what cannot be shown is said.

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTreeWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/TClientDataSet.h"
#include "platform/rtl/DateUtils.h"
#include "platform/vcl/Application.h"
#include "suite/controls/YDatasetLog.h"
#include "tests/controls/ModalDialog.h"
#include "tests/controls/PlanServer.h"
#include "tests/support/ColombianSettings.h"
#include "tests/support/ErrorMessage.h"

namespace {

struct Field {
  std::string name, before, after;
  friend bool operator==(const Field&, const Field&) = default;
};

void PrintTo(const Field& f, std::ostream* out) {
  *out << f.name << ": " << f.before << " -> " << f.after;
}

std::vector<Field> Fields(const YHistoryEntry& entry) {
  std::vector<Field> fields;
  for (const YFieldChange& f : entry.fields)
    fields.push_back(Field{f.field.toUtf8(), f.before.toUtf8(), f.after.toUtf8()});
  return fields;
}

class YDatasetLogTest : public PlanServerTest {
 protected:
  static void SetUpTestSuite() { App().Initialize(); }
  void SetUp() override {
    PlanServerTest::SetUp();
    log_ = std::make_unique<TYDatasetLog>(nullptr);
    log_->setName(u"DtlHistorial");
    log_->setDataSet(&openPlans(7));
    log_->setCampo(u"COD_EMPR;RMT_PLED");
    App().setExceptionDisplay([this](const UnicodeString& m) { shown_.push_back(m.toUtf8()); });
  }
  void TearDown() override {
    App().setExceptionDisplay(nullptr);
    log_.reset();
    PlanServerTest::TearDown();
  }
  // Plan 3 of company 7, posted by the clerk, then its amount changed.
  void postPlanAndChangeIt() {
    plans_->Append();
    plans_->FieldByName("ACT_USUA")->setAsString(u"ANA");
    plans_->FieldByName("COD_EMPR")->setAsInteger(7);
    plans_->FieldByName("RMT_PLED")->setAsInteger(3);
    plans_->FieldByName("COD_EMPL")->setAsFloat(456);
    plans_->FieldByName("COD_CONC")->setAsInteger(500);
    plans_->FieldByName("VAL_PLAN")->setAsFloat(1000);
    plans_->FieldByName("FEC_PAGO")->setAsDateTime(EncodeDate(2024, 4, 1));
    plans_->Post();
    plans_->Edit();
    plans_->FieldByName("VAL_PLAN")->setAsFloat(2000);
    plans_->Post();
  }

  std::unique_ptr<TYDatasetLog> log_;
  std::vector<std::string> shown_;
};

TEST_P(YDatasetLogTest, TheRecordsPostedChangesNewestFirstWithTheirValues) {
  postPlanAndChangeIt();
  ASSERT_EQ(plans_->FieldByName("RMT_PLED")->AsInteger(), 3);
  EXPECT_EQ(log_->table(), u"NM_PLEDU") << "the dataset's main table";
  const std::vector<YHistoryEntry> history = log_->history();
  ASSERT_EQ(history.size(), 2u);

  EXPECT_EQ(history[0].kind, u'M');
  EXPECT_EQ(history[0].user, u"ANA");
  EXPECT_EQ(Fields(history[0]), (std::vector<Field>{{"VAL_PLAN", "1000", "2000"}}));
  EXPECT_EQ(log_->fieldLines(history[0]), u"VAL_PLAN: 1000 → 2000");

  EXPECT_EQ(history[1].kind, u'A');
  EXPECT_LE(history[1].time, history[0].time);
  const std::vector<Field> inserted{{"ACT_USUA", "", "ANA"},
                                    {"ACT_HORA", "", "(vacío)"},
                                    {"ACT_ESTA", "", "(vacío)"},
                                    {"COD_EMPR", "", "7"},
                                    {"RMT_PLED", "", "3"},
                                    {"COD_EMPL", "", "456"},
                                    {"NRO_CONT", "", "(vacío)"},
                                    {"COD_BENE", "", "(vacío)"},
                                    {"COD_CONC", "", "500"},
                                    {"VAL_PLAN", "", "1000"},
                                    {"FEC_PAGO", "", "2024-04-01 00:00:00.000"},
                                    {"COD_TERC", "", "(vacío)"},
                                    {"IND_OPER", "", "(vacío)"},
                                    {"NUM_CUOT", "", "(vacío)"}};
  EXPECT_EQ(Fields(history[1]), inserted);
  EXPECT_TRUE(log_->fieldLines(history[1]).view().starts_with(u"COD_EMPR = 7\nRMT_PLED = 3\n"))
      << "the stamps are the columns' own";

  plans_->First();
  EXPECT_TRUE(log_->history().empty()) << "plan 1 was never changed";
  plans_->Last();
  plans_->Delete();
  EXPECT_EQ(db_->scalar("SELECT COUNT(*) FROM ZR_CHANGE_LOG WHERE CHANGE_KIND = 'B' AND "
                        "RECORD_KEY = '3'"),
            1);
}

// The fields as the clerk knows them: labelled, formatted as the grid formats the current
// record, and without the plan's stamps, whose user and moment have columns of their own.
TEST_P(YDatasetLogTest, FieldsAreShownByTheirLabelsAndValuesAsTheGridShowsThem) {
  ColombianSettings colombian;
  postPlanAndChangeIt();
  TField* amount = plans_->FieldByName("VAL_PLAN");
  TField* payment = plans_->FieldByName("FEC_PAGO");
  amount->setDisplayLabel(u"Valor Plan");
  amount->setDisplayFormat(u"$###,##0.00");
  payment->setDisplayLabel(u"Fecha de Pago");
  payment->setDisplayFormat(u"dd/mm/yyyy");
  log_->setStampFields(u"ACT_USUA;ACT_HORA;ACT_ESTA;IND_OPER");
  plans_->Edit();
  plans_->FieldByName("ACT_HORA")->setAsDateTime(EncodeDate(2024, 3, 1) + EncodeTime(8, 30, 0, 0));
  plans_->FieldByName("IND_OPER")->setAsString(u"M");
  amount->setAsFloat(3200000.5);
  payment->setAsDateTime(EncodeDate(2024, 3, 15));
  plans_->Post();
  const std::string grid = amount->DisplayText().toUtf8();
  ASSERT_EQ(grid, "$3.200.000,50");

  const std::vector<YHistoryEntry> history = log_->history();
  ASSERT_EQ(history.size(), 3u);
  EXPECT_EQ(Fields(history[0]).size(), 4u) << "as recorded, stamps included";
  YHistoryEntry shownOnly = history[0];
  shownOnly.fields = log_->shownFields(history[0]);
  EXPECT_EQ(Fields(shownOnly), (std::vector<Field>{{"Valor Plan", "$2.000,00", grid},
                                                   {"Fecha de Pago", "(vacío)", "15/03/2024"}}));
  EXPECT_EQ(log_->fieldLines(history[0]),
            u"Valor Plan: $2.000,00 → $3.200.000,50\nFecha de Pago: (vacío) → 15/03/2024");

  WithModalDialog([&] { log_->Click(); },
                  [&](QWidget& dialog) {
                    auto* list = Child<QTreeWidget>(dialog, "LvwHistorial");
                    ASSERT_EQ(list->topLevelItemCount(), 3);
                    EXPECT_EQ(list->headerItem()->text(0), "Fecha");
                    EXPECT_EQ(list->headerItem()->text(1), "Usuario");
                    EXPECT_EQ(list->topLevelItem(0)->text(1), "ANA");
                    EXPECT_EQ(list->topLevelItem(0)->text(3).toStdString(),
                              log_->fieldLines(history[0]).toUtf8());
                    EXPECT_FALSE(list->topLevelItem(2)->text(3).contains("ACT_"));
                    EXPECT_FALSE(list->topLevelItem(2)->text(3).contains("IND_OPER"));
                  });
}

// A plan deleted, and its number given to a new one: the deletion's entry keeps what the
// plan held, every field with its value before.
TEST_P(YDatasetLogTest, ADeletedPlansEntryListsEachFieldWithItsOldValue) {
  postPlanAndChangeIt();
  plans_->Delete();
  plans_->Append();
  plans_->FieldByName("COD_EMPR")->setAsInteger(7);
  plans_->FieldByName("RMT_PLED")->setAsInteger(3);
  plans_->FieldByName("COD_EMPL")->setAsFloat(789);
  plans_->Post();
  const std::vector<YHistoryEntry> history = log_->history();
  ASSERT_EQ(history.size(), 4u);
  EXPECT_EQ(history[1].kind, u'B');
  const std::vector<Field> deleted{
      {"ACT_USUA", "ANA", ""},     {"ACT_HORA", "(vacío)", ""}, {"ACT_ESTA", "(vacío)", ""},
      {"COD_EMPR", "7", ""},       {"RMT_PLED", "3", ""},       {"COD_EMPL", "456", ""},
      {"NRO_CONT", "(vacío)", ""}, {"COD_BENE", "(vacío)", ""}, {"COD_CONC", "(vacío)", ""},
      {"VAL_PLAN", "2000", ""},    {"FEC_PAGO", "(vacío)", ""}, {"COD_TERC", "(vacío)", ""},
      {"IND_OPER", "(vacío)", ""}, {"NUM_CUOT", "(vacío)", ""}};
  EXPECT_EQ(Fields(history[1]), deleted);
  EXPECT_TRUE(log_->fieldLines(history[1])
                  .view()
                  .starts_with(u"COD_EMPR = 7\nRMT_PLED = 3\n"
                               u"COD_EMPL = 456\n"));
}

TEST_P(YDatasetLogTest, TheHistoryIsTheTablesOwn) {
  postPlanAndChangeIt();
  // A table named on the control wins over the dataset's main table. The same record has two
  // changes under NM_PLEDU but none under NM_CONTR, so the list is empty and no error is raised.
  log_->setTabla(u"NM_CONTR");
  EXPECT_TRUE(log_->history().empty());
  // With the control's own table empty the dataset's main table would serve, so that one is
  // emptied as well to leave no name at all.
  log_->setTabla(u"");
  plans_->SMainTable = u"";
  EXPECT_EQ(MessageOf([&] { log_->history(); }),
            "El control DtlHistorial no tiene el nombre de la tabla");
  // Blanks around the name are dropped before the lookup: with them kept, the two changes would
  // not be found.
  log_->setTabla(u" NM_PLEDU ");
  EXPECT_EQ(log_->history().size(), 2u);
}

TEST_P(YDatasetLogTest, WhatCannotBeShownIsSaidAndNoDialogOpens) {
  // Each case spoils one condition in arrange and names the one message expected, both as the
  // error history() throws and as the text Show() displays.
  const struct {
    const char* label;
    std::function<void()> arrange;
    const char* message;
  } cases[] = {
      {"a record of a company the user may not use", [this] { holdPlanOf(9); },
       "No tiene permiso para la empresa 9"},
      {"an unreadable recorded change",
       [this] {
         // The row belongs to company 7 and record key '1', the plan that is current once the
         // plans are opened. Its values before are not JSON, so the reading fails as a whole
         // instead of listing part of the history.
         db_->exec(
             "INSERT INTO ZR_CHANGE_LOG (TABLE_NAME, COD_EMPR, RECORD_KEY, USER_CODE, "
             "CHANGE_TIME, CHANGE_KIND, BEFORE_VALUES, AFTER_VALUES) VALUES ('NM_PLEDU', 7, '1', "
             "'ANA', '2024-01-01 00:00:00.000', 'M', 'no es JSON', '[1]');");
       },
       "El historial del registro no se puede leer."},
      {"no current record", [this] { plans_->Close(); }, "Seleccione un registro primero."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Opened anew each turn, because a case may leave the dataset on another company's plan or
    // closed.
    openPlans(7);
    c.arrange();
    EXPECT_EQ(MessageOf([&] { log_->history(); }), c.message);
    shown_.clear();
    // Show() does not let the error out as history() does: it reaches the application's display
    // handler once, and no dialog is left open.
    log_->Show();
    EXPECT_EQ(shown_, std::vector<std::string>{c.message});
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  }
}

TEST_P(YDatasetLogTest, TheDialogListsTheHistory) {
  postPlanAndChangeIt();
  const std::string time = DateTimeToStr(log_->history().at(0).time).toUtf8();
  // Click() runs the dialog modally and returns only when it closes, so the second function
  // inspects it and ends by pressing BtnCerrar.
  WithModalDialog([&] { log_->Click(); },
                  [&](QWidget& dialog) {
                    EXPECT_EQ(dialog.objectName(), "DlgHistorial");
                    EXPECT_EQ(dialog.windowTitle(), "Historial de cambios");
                    auto* list = Child<QTreeWidget>(dialog, "LvwHistorial");
                    ASSERT_EQ(list->topLevelItemCount(), 2);
                    EXPECT_EQ(list->headerItem()->text(2), "Cambio");
                    EXPECT_EQ(list->topLevelItem(0)->text(0).toStdString(), time);
                    EXPECT_EQ(list->topLevelItem(0)->text(1), "ANA");
                    // The entry's kind is shown as a word: M as "Modificación" and, in the row
                    // below, A as "Adición".
                    EXPECT_EQ(list->topLevelItem(0)->text(2), "Modificación");
                    EXPECT_EQ(list->topLevelItem(0)->text(3), "VAL_PLAN: 1000 → 2000");
                    EXPECT_EQ(list->topLevelItem(1)->text(2), "Adición");
                    Child<QPushButton>(dialog, "BtnCerrar")->click();
                  });
  EXPECT_TRUE(shown_.empty());
}

// Every TEST_P above runs once for each back-end named here, and the back-end's name becomes the
// suffix of the test's name.
INSTANTIATE_TEST_SUITE_P(Backends, YDatasetLogTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return std::string(info.param); });

TEST(YDatasetLog, TheDataSetGoingAwayLeavesTheLogWithNone) {
  TYDatasetLog log(nullptr);
  log.setName(u"DtlHistorial");
  // Made on the heap so that the test can delete it while the log still refers to it. The log has
  // to drop its pointer at that moment; the later history() call then reports a missing dataset
  // instead of reading freed memory.
  auto* dataSet = new TClientDataSet(nullptr);
  log.setDataSet(dataSet);
  delete dataSet;
  EXPECT_EQ(log.DataSet(), nullptr);
  EXPECT_EQ(MessageOf([&] { log.history(); }),
            "El control DtlHistorial no tiene conjunto de datos");
}

}  // namespace
