// The notes button on a real server, on both back-ends: notes stored on the current
// record and stamped by the server, the record's company and key, refusals before and
// from the server that store nothing, the dialog with real widgets offscreen, and the
// button's own widget.

#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/TClientDataSet.h"
#include "platform/rtl/DateUtils.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/WidgetBinding.h"
#include "suite/controls/YNotas.h"
#include "tests/controls/ModalDialog.h"
#include "tests/controls/PlanServer.h"
#include "tests/support/CountedProtocol.h"
#include "tests/support/ErrorMessage.h"

namespace {

const char* const kLost = "Se perdió la conexión con el servidor de aplicaciones";

// Checks the notes button against the rows of ZR_NOTES and against what the user is shown. The
// fixture binds one button to the plans of company 7, and the tests drive it by addNote() and
// notes(), by Click(), or by its Qt widget. Errors take two routes: direct calls throw and
// MessageOf() catches the text, while a click hands the text to the application's exception
// display, which fills shown_. The button works on the record where plans_ stands, so moving,
// closing or reopening plans_ changes what the next call sees.
class YNotasTest : public PlanServerTest {
 protected:
  static void SetUpTestSuite() { App().Initialize(); }
  void SetUp() override {
    PlanServerTest::SetUp();
    button_ = std::make_unique<TYNotas>(nullptr);
    button_->setName(u"BtnNotas");
    button_->setDataSet(&openPlans(7));
    button_->setForma(u"YPnLibme");
    button_->setCampo(u"COD_EMPR;RMT_PLED");
    button_->setTituloForma(u"Plan educacional");
    button_->setUsuario(u"ANA");
    App().setExceptionDisplay([this](const UnicodeString& m) { shown_.push_back(m.toUtf8()); });
  }
  // Undoes SetUp() backwards. The display handler goes first because it captures this fixture and
  // writes to shown_, and the button goes before the base class takes down what it set up.
  void TearDown() override {
    App().setExceptionDisplay(nullptr);
    button_.reset();
    PlanServerTest::TearDown();
  }
  std::vector<std::string> noteTexts() const {
    std::vector<std::string> texts;
    for (const YNote& note : button_->notes()) texts.push_back(note.text.toUtf8());
    return texts;
  }
  // A count query without a result gives -1, so it can't pass for the 0 rows that the refusal
  // tests expect.
  int64_t stored() const { return db_->scalar("SELECT COUNT(*) FROM ZR_NOTES").value_or(-1); }

  std::unique_ptr<TYNotas> button_;
  std::vector<std::string> shown_;
};

TEST_P(YNotasTest, NotesAreKeptOnTheCurrentRecordAndStampedByTheServer) {
  button_->setUsuario(u"OTRO");  // shown only: the server names the signed-on user
  button_->addNote(u"Llamar al colegio");
  button_->addNote(u"El colegio confirmó la matrícula");
  const std::vector<YNote> notes = button_->notes();
  ASSERT_EQ(notes.size(), 2u);
  // The newest note comes first: the one added second is notes[0].
  EXPECT_EQ(notes[0].text, UnicodeString::fromUtf8("El colegio confirmó la matrícula"));
  EXPECT_EQ(notes[1].text, u"Llamar al colegio");
  for (const YNote& note : notes) {
    EXPECT_EQ(note.user, u"ANA");
    // Times count in days, so 1.0 / 24 allows a difference of up to one hour.
    EXPECT_LT(std::abs(note.time - Now()), 1.0 / 24) << "the server's time, not the client's";
  }
  // The company fills its own column and is left out of RECORD_KEY: with the key fields
  // COD_EMPR;RMT_PLED, plan 1 of company 7 has the key '1' and not '7;1'.
  EXPECT_EQ(db_->scalar("SELECT COUNT(*) FROM ZR_NOTES WHERE COD_EMPR = 7 AND FORM_NAME = "
                        "'YPnLibme' AND RECORD_KEY = '1'"),
            2);

  plans_->Next();
  EXPECT_TRUE(button_->notes().empty()) << "plan 2 has none";
  plans_->First();
  TYNotas otherForm(nullptr);
  otherForm.setDataSet(plans_.get());
  otherForm.setForma(u"YPnOtra");
  otherForm.setCampo(u"RMT_PLED");
  EXPECT_TRUE(otherForm.notes().empty()) << "another form's notes are apart";
  EXPECT_EQ(noteTexts().size(), 2u);
}

// One way to identify a record. currentCompany goes into the application's tag, and company is the
// one the stored row must carry; the two differ where the record has its own COD_EMPR, which shows
// which of them was used.
struct RecordCase {
  const char* label;
  const char* statement;
  const char16_t* campo;
  int currentCompany;
  int company;
  const char* key;
};

// The company is read from the record's COD_EMPR column even when Campo doesn't name it, as in the
// second case; a record without that column falls back on the application's tag, 8 in the third
// case. The other fields are joined by semicolons once spaces and empty names are dropped, so '
// COD_EMPL ; NRO_CONT ;' gives '11000000;C-1'.
TEST_P(YNotasTest, TheRecordIsItsCompanyAndTheTextOfItsOtherKeyFields) {
  const RecordCase cases[] = {
      {"the record's company", "SELECT * FROM NM_PLEDU WHERE COD_EMPR = 7", u"COD_EMPR;RMT_PLED", 8,
       7, "1"},
      {"several key fields", "SELECT * FROM NM_PLEDU WHERE COD_EMPR = 7", u" COD_EMPL ; NRO_CONT ;",
       8, 7, "11000000;C-1"},
      {"the current company without COD_EMPR",
       "SELECT RMT_PLED, VAL_PLAN FROM NM_PLEDU WHERE COD_EMPR = 7", u"RMT_PLED", 8, 8, "1"},
  };
  for (const RecordCase& c : cases) {
    SCOPED_TRACE(c.label);
    db_->exec("DELETE FROM ZR_NOTES;");
    plans_->Close();
    // The order puts plan 1 first, and the dataset stands on its first row after Open(), so the
    // expected keys are those of plan 1.
    plans_->setCommandText(
        UnicodeString::fromUtf8(std::string(c.statement) + " ORDER BY RMT_PLED"));
    plans_->Open();
    App().setTag(c.currentCompany);
    button_->setCampo(c.campo);
    button_->addNote(u"nota");
    EXPECT_EQ(db_->scalar("SELECT COUNT(*) FROM ZR_NOTES WHERE COD_EMPR = " +
                          std::to_string(c.company) + " AND RECORD_KEY = '" + c.key + "'"),
              1);
    EXPECT_EQ(noteTexts(), std::vector<std::string>{"nota"});
  }
}

// The note's answer is lost after the server stored it: adding the same note again is the
// same request under the same id, which the server does not store twice.
TEST_P(YNotasTest, ANoteAddedAgainAfterALostAnswerIsStoredOnce) {
  RegisterCountedProtocol();
  connection_->Close();
  connection_->Protocol = u"counted";
  connection_->Server = UnicodeString::fromUtf8("controls-direct|" + db_->url());
  CountedRequests().after = [](const std::string& call, const std::string&) {
    if (call == "applyChange") throw EConnectionLost(UnicodeString::fromUtf8(kLost));
  };
  EXPECT_EQ(MessageOf([&] { button_->addNote(u"Llamar al colegio"); }), kLost);
  CountedRequests().after = nullptr;
  EXPECT_EQ(stored(), 1);
  button_->addNote(u"Llamar al colegio");
  EXPECT_EQ(stored(), 1);
  button_->addNote(u"Llamar al colegio");
  EXPECT_EQ(stored(), 2) << "a note added after the answer came is another note";
}

TEST_P(YNotasTest, ARecordOfACompanyTheUserMayNotUseIsRefused) {
  holdPlanOf(9);
  EXPECT_EQ(MessageOf([&] { button_->notes(); }), "No tiene permiso para la empresa 9");
  EXPECT_EQ(MessageOf([&] { button_->addNote(u"ajena"); }), "No tiene permiso para la empresa 9");
  EXPECT_EQ(stored(), 0);
}

// The length limit is inclusive: 2001 characters are refused, and 2000 are stored and read back
// whole. Spaces and line breaks alone count as no text.
TEST_P(YNotasTest, ATextTheNotesCannotKeepIsRefusedBeforeItIsSent) {
  const struct {
    const char* label;
    UnicodeString text;
    const char* message;
  } cases[] = {
      {"empty", u"", "Escriba el texto de la nota."},
      {"blank", u"  \r\n ", "Escriba el texto de la nota."},
      {"too long", UnicodeString(std::u16string(2001, u'x')),
       "La nota no puede tener más de 2000 caracteres."},
      {"outside the code page", UnicodeString::fromUtf8("Revisado ✓"),
       "La nota contiene caracteres que no se pueden guardar."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(MessageOf([&] { button_->addNote(c.text); }), c.message);
  }
  EXPECT_EQ(stored(), 0);
  const UnicodeString longest(std::u16string(2000, u'x'));
  button_->addNote(longest);
  EXPECT_EQ(button_->notes().at(0).text, longest);
}

// arrange spoils a button that is otherwise ready. It is a std::function because some of the cases
// capture the fixture or the local dataset, which a plain function pointer can't do.
struct MissingRecordCase {
  const char* label;
  std::function<void(TYNotas&)> arrange;
  const char* message;
};

TEST_P(YNotasTest, WithoutARecordToAnnotateTheButtonSaysWhyAndOpensNoDialog) {
  // A dataset filled in memory, with one posted record and a key value, so that the missing server
  // is the only thing left to complain about.
  TClientDataSet local(nullptr);
  local.setName(u"Local");
  local.FieldDefs().Add(u"RMT_PLED", TFieldType::ftInteger);
  local.CreateDataSet();
  local.Append();
  local.FieldByName("RMT_PLED")->setAsInteger(1);
  local.Post();
  const std::vector<MissingRecordCase> cases = {
      {"no dataset", [](TYNotas& b) { b.setDataSet(nullptr); },
       "El control BtnNotas no tiene conjunto de datos"},
      {"a closed dataset", [this](TYNotas&) { plans_->Close(); },
       "Seleccione un registro primero."},
      {"an empty dataset",
       [this](TYNotas&) {
         plans_->Close();
         plans_->setCommandText(u"SELECT * FROM NM_PLEDU WHERE 1 = 0");
         plans_->Open();
       },
       "Seleccione un registro primero."},
      {"a record being inserted", [this](TYNotas&) { plans_->Insert(); },
       "Grabe el registro primero."},
      {"no key fields", [](TYNotas& b) { b.setCampo(u" ; "); },
       "El control BtnNotas no tiene campos de llave"},
      {"the company only", [](TYNotas& b) { b.setCampo(u"COD_EMPR"); },
       "El control BtnNotas no tiene campos de llave"},
      {"an unknown key field", [](TYNotas& b) { b.setCampo(u"RMT_PLED;NADA"); },
       "Campo 'NADA' no encontrado"},
      {"a key field without value",
       [this](TYNotas& b) {
         plans_->Last();
         b.setCampo(u"FEC_PAGO");
       },
       "El registro no tiene valor en el campo FEC_PAGO"},
      {"no form name", [](TYNotas& b) { b.setForma(u""); },
       "El control BtnNotas no tiene el nombre de la forma"},
      {"a dataset without a server",
       [&local](TYNotas& b) {
         b.setDataSet(&local);
         b.setCampo(u"RMT_PLED");
       },
       "El conjunto de datos Local no está conectado al servidor de aplicaciones"},
  };
  for (const MissingRecordCase& c : cases) {
    SCOPED_TRACE(c.label);
    // A new button and reopened plans for each case keep a closed dataset, an insertion or a moved
    // cursor from reaching the next one.
    TYNotas button(nullptr);
    button.setName(u"BtnNotas");
    button.setDataSet(&openPlans(7));
    button.setForma(u"YPnLibme");
    button.setCampo(u"RMT_PLED");
    c.arrange(button);
    EXPECT_EQ(MessageOf([&] { button.notes(); }), c.message);
    EXPECT_EQ(MessageOf([&] { button.addNote(u"nota"); }), c.message);
    shown_.clear();
    button.Click();
    EXPECT_EQ(shown_, std::vector<std::string>{c.message});
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  }
  EXPECT_EQ(stored(), 0);
}

std::vector<std::vector<std::string>> Rows(const QTreeWidget& list) {
  std::vector<std::vector<std::string>> rows;
  for (int i = 0; i < list.topLevelItemCount(); ++i) {
    std::vector<std::string> row;
    for (int c = 0; c < list.columnCount(); ++c)
      row.push_back(list.topLevelItem(i)->text(c).toStdString());
    rows.push_back(row);
  }
  return rows;
}

TEST_P(YNotasTest, TheDialogListsTheRecordsNotesAndAddsOne) {
  button_->addNote(u"Primera");
  // The server stamps the time, so the test can't know it beforehand and takes the expected cell
  // from the stored note.
  const std::string firstTime = DateTimeToStr(button_->notes().at(0).time).toUtf8();
  WithModalDialog(
      [&] { button_->Click(); },
      [&](QWidget& dialog) {
        EXPECT_EQ(dialog.objectName(), "DlgNotas");
        EXPECT_EQ(dialog.windowTitle(), "Plan educacional");
        EXPECT_EQ(Child<QLabel>(dialog, "LblUsuario")->text(), "Usuario: ANA");
        auto* list = Child<QTreeWidget>(dialog, "LvwNotas");
        auto* memo = Child<QPlainTextEdit>(dialog, "MemNota");
        auto* add = Child<QPushButton>(dialog, "BtnAgregar");
        EXPECT_EQ(add->text(), "Agregar");
        EXPECT_EQ(add->accessibleName(), "Agregar");
        EXPECT_EQ(Rows(*list),
                  (std::vector<std::vector<std::string>>{{"ANA", firstTime, "Primera"}}));

        memo->setPlainText(QString::fromUtf8("Segunda, con tilde: día"));
        add->click();
        // Guards the topLevelItem(0) below, which is null in an empty list. The assertion leaves
        // only this lambda, not the whole test.
        ASSERT_EQ(list->topLevelItemCount(), 2);
        EXPECT_EQ(list->topLevelItem(0)->text(2).toStdString(), "Segunda, con tilde: día");
        EXPECT_TRUE(memo->toPlainText().isEmpty());

        // A refused note is shown and stays in the box for the clerk to mend.
        memo->setPlainText(QString::fromUtf8("Revisado ✓"));
        add->click();
        EXPECT_EQ(shown_, std::vector<std::string>{
                              "La nota contiene caracteres que no se pueden guardar."});
        EXPECT_EQ(memo->toPlainText().toStdString(), "Revisado ✓");
        EXPECT_EQ(list->topLevelItemCount(), 2);
        Child<QPushButton>(dialog, "BtnCerrar")->click();
      });
  EXPECT_EQ(stored(), 2);
}

// The clerk opens the notes of plan 1 and types at once: the text lands in the new note.
TEST_P(YNotasTest, TheDialogNamesThePlanAndTakesWhatIsTypedAtOnce) {
  button_->setNombreRegistro(u"plan");
  EXPECT_EQ(button_->dialogTitle(), u"Notas del plan 1");
  WithModalDialog([&] { button_->Click(); },
                  [&](QWidget& dialog) {
                    EXPECT_EQ(dialog.windowTitle(), "Notas del plan 1");
                    auto* memo = Child<QPlainTextEdit>(dialog, "MemNota");
                    ASSERT_EQ(dialog.focusWidget(), memo);
                    QTest::keyClicks(dialog.focusWidget(), QStringLiteral("Llamar"));
                    EXPECT_EQ(memo->toPlainText(), "Llamar");
                  });
  plans_->Next();
  EXPECT_EQ(button_->dialogTitle(), u"Notas del plan 2");
  button_->setNombreRegistro(u"");
  EXPECT_EQ(button_->dialogTitle(), u"Plan educacional");
}

// Question marks are text, never parameter marks, on their way through the server.
TEST_P(YNotasTest, ANoteWithQuestionMarksIsStoredAsTyped) {
  const UnicodeString typed =
      UnicodeString::fromUtf8("¿Pagó la matrícula? ¿Sí? :CODEMPR ?1 $1 '?'");
  button_->addNote(typed);
  ASSERT_EQ(button_->notes().size(), 1u);
  EXPECT_EQ(button_->notes()[0].text.toUtf8(), typed.toUtf8());
  EXPECT_EQ(db_->scalar("SELECT COUNT(*) FROM ZR_NOTES WHERE NOTE_TEXT LIKE '%?%'"), 1);
}

TEST_P(YNotasTest, AClickOnTheButtonsWidgetOpensTheDialog) {
  TForm form(nullptr);
  form.setBounds(0, 0, 300, 200);
  button_->setParent(&form);
  // Called for its effect: the form builds its window here, and the button's widget is asked for
  // only afterwards.
  form.Handle();
  auto* widget = static_cast<QToolButton*>(button_->widget());
  ASSERT_NE(widget, nullptr);
  EXPECT_EQ(widget->objectName(), "BtnNotas");
  EXPECT_EQ(widget->accessibleName(), "Notas del registro");
  EXPECT_TRUE(widget->text().isEmpty()) << "the picture says it";
  EXPECT_FALSE(widget->icon().isNull());
  EXPECT_TRUE(widget->autoRaise()) << "a flat button";
  bool clicked = false;
  // Stays false unless the handler runs with the button itself as sender. The dialog must open as
  // well, so a handler doesn't replace it.
  button_->OnClick = [&](TComponent* sender) { clicked = sender == button_.get(); };
  WithModalDialog([&] { widget->click(); },
                  [](QWidget& dialog) { EXPECT_EQ(dialog.objectName(), "DlgNotas"); });
  EXPECT_TRUE(clicked);

  plans_->Close();
  widget->click();
  EXPECT_EQ(shown_, std::vector<std::string>{"Seleccione un registro primero."});
  // The form is local and dies before the fixture's button, so the button must let go of it first.
  button_->setParent(nullptr);
}

// Runs each YNotasTest case once per back-end. The lambda makes the back-end's name the test's
// suffix, in place of gtest's index; gtest accepts only letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(Backends, YNotasTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return std::string(info.param); });

// Needs no server, so it stands outside the fixture. Deleting the dataset clears the button's
// pointer instead of leaving it dangling, and notes() then answers as it does for a button that
// was given none.
TEST(YNotas, TheDataSetGoingAwayLeavesTheButtonWithNone) {
  TYNotas button(nullptr);
  button.setName(u"BtnNotas");
  auto* dataSet = new TClientDataSet(nullptr);
  button.setDataSet(dataSet);
  delete dataSet;
  EXPECT_EQ(button.DataSet(), nullptr);
  EXPECT_EQ(MessageOf([&] { button.notes(); }), "El control BtnNotas no tiene conjunto de datos");
}

}  // namespace
