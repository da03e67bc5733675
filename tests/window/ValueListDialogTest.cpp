// The value-list dialog on a real server, on the demo concepts: how each way of closing it
// and each parametrisation of a request ends (the messages shown, the plan record, the
// button's values, the result), the empty first opening, the destination field's raised
// Tag, the two searches, and the keys that move the list from the search edits.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include "module/valuelist/Captura.h"
#include "module/valuelist/ValueListRequest.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Create.h"
#include "platform/vcl/Dialogs.h"

#include "tests/support/SignedOnModule.h"

namespace {

// The order of the two columns matters: the search tests pick them by index, 0 for the code and 1
// for the name. Their number decides which title lists mismatch, here those with one or three
// lines.
constexpr const char16_t* kCompanyConcepts =
    u"SELECT COD_CONC, NOM_CONC FROM NM_CONCE WHERE COD_EMPR = 1";
constexpr const char* kTitlesMismatch = "[Error en TITULOS][Falta definicion de titulos]";

std::vector<std::string> Lines(const TStringList& list) {
  std::vector<std::string> lines;
  for (int i = 0; i < list.Count(); ++i) lines.push_back(list[i].toUtf8());
  return lines;
}

// Replaces the whole list, so an empty vector leaves it without lines and nothing stays from the
// previous case.
void SetLines(TStringList& list, const std::vector<std::string>& lines) {
  list.Clear();
  for (const std::string& line : lines) list.Add(UnicodeString::fromUtf8(line));
}

// Runs what the user's action does, its error going to the standard error display.
template <class F>
void AsUser(F&& action) {
  // The tests call handlers from inside a timer callback. An error left to escape would skip the
  // checks after the action and the step of request() that closes the dialog.
  try {
    action();
  } catch (const std::exception& error) {
    Application->HandleException(error);
  }
}

// Holds a signed-on module, the value-list dialog and a button that describes a request. A test
// sets the button's lists, puts the plan record in the state it needs and calls request(), whose
// callback works on the dialog while it is modal. Afterwards it compares the button's values, the
// plan's field and the two message lists. Dialog messages go to `shown_` and errors that reach the
// application's handler to `errors_`, so the two kinds can be checked apart.
class ValueListDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    module_ = std::make_unique<SignedOnModule>("sqlite");
    // EjecutarLupa() is given the button alone, yet the tests act on this instance, so it has to
    // be the dialog that a request shows.
    dialog_ = Create<TCaptura>(&App());
    button_ = new TYPField(&window());
    button_->setName(u"YPFPrueba");
    button_->setRemoteServer(window().DCOMCnction());
    button_->SQL().Add(kCompanyConcepts);
    button_->setTitulo(u"Conceptos");
    // A marker: finding it afterwards shows that a request kept the old values.
    button_->Valores().Add(u"previous");
    SetDialogResponder([this](const UnicodeString& text) {
      shown_.push_back(text.toUtf8());
      return false;
    });
    Application->setExceptionDisplay(
        [this](const UnicodeString& text) { errors_.push_back(text.toUtf8()); });
    plans().First();
  }
  void TearDown() override {
    SetDialogResponder({});
    Application->setExceptionDisplay({});
    // A test that stopped halfway may have left the plan in edit state. The button and dialog go
    // before the module, because the button was created on the module's window and may point at
    // its plans.
    if (plans().State() != TDataSetState::dsBrowse) plans().Cancel();
    delete button_;
    delete dialog_;
    module_.reset();
  }

  TFrmNmPledu& window() { return module_->window(); }
  SClientDataSet& plans() { return *module_->dm().QrzUvAraru; }
  SClientDataSet& list() { return *dialog_->CdsTmp; }
  std::string planConcept() { return module_->dm().QrzUvAraruCOD_CONC->AsString().toUtf8(); }

  // Runs the button's request; `inside` acts on the shown dialog, which is then closed
  // unless `inside` closed it. Returns the request's result.
  bool request(const std::function<void()>& inside) {
    // Shows that the callback ran; without it, a request that never opened the dialog would skip
    // the checks in `inside` and could still pass.
    bool ran = false;
    // Queued before the blocking call below, the timer fires once the dialog's modal loop handles
    // events. The lambda refers to locals, so it has to run before this method returns.
    QTimer::singleShot(0, [&] {
      ran = true;
      inside();
      // An action that leaves the dialog open would otherwise keep the modal loop, and so the
      // test, waiting forever.
      if (dialog_->ModalResult() == mrNone) dialog_->Close();
    });
    const bool result = EjecutarLupa(*button_);
    EXPECT_TRUE(ran) << "the dialog was not shown";
    return result;
  }

  std::unique_ptr<SignedOnModule> module_;
  TCaptura* dialog_ = nullptr;
  TYPField* button_ = nullptr;
  std::vector<std::string> shown_;
  std::vector<std::string> errors_;
};

enum class Target { Editing, Inserting, Browsing, None };
enum class Ending { Ok, Cancel, DoubleClick };

struct AcceptCase {
  const char* name;
  Ending close;
  Target target;
  std::vector<std::string> variables;
  std::vector<std::string> destinations;
  std::vector<std::string> titles;
  std::vector<std::string> messages;  // shown by the dialog, in order
  std::string error;                  // reached the standard error display
  bool closes;                        // the dialog closes on the action itself
  // The result of EjecutarLupa(), kept apart from `closes`: the cancel button closes the dialog
  // without accepting.
  bool accepted;
  bool conceptWritten;  // the plan's COD_CONC holds the chosen row's code afterwards
  // The button's values afterwards, each a column of the chosen row; empty: kept.
  std::vector<std::string> values;
};

TEST_F(ValueListDialog, EachWayOfAcceptingEndsAsTheClerkExpects) {
  const std::vector<std::string> both = {"cod_conc ", " Nom_Conc"};
  const std::vector<std::string> code = {" cod_conc"};
  const std::vector<std::string> toConcept = {"cod_conc"};
  const std::vector<std::string> none;
  const std::string emptyLine2 = "[Error en VARIABLES][Linea (2) vacia ]";
  const std::string missingColumn = "[Error en VARIABLES][no existe variable <NOM_TERC> en Query ]";
  const std::string emptyDestination2 = "[Error en DESTINO][Linea (2) vacia ]";
  // clang-format off
  const std::vector<AcceptCase> cases = {
      {"accept button", Ending::Ok, Target::Editing, code, toConcept, none,
       none, "", true, true, true, {"COD_CONC"}},
      {"cancel button", Ending::Cancel, Target::Editing, code, toConcept, none,
       none, "", true, false, false, none},
      {"double-click", Ending::DoubleClick, Target::Editing, code, toConcept, none,
       none, "", true, true, true, {"COD_CONC"}},
      {"accept button, plan being inserted", Ending::Ok, Target::Inserting, code, toConcept, none,
       none, "", true, true, true, {"COD_CONC"}},
      {"double-click, plan being inserted", Ending::DoubleClick, Target::Inserting, code, toConcept, none,
       none, "", true, true, true, {"COD_CONC"}},
      {"target in browse state", Ending::Ok, Target::Browsing, both, {"COD_CONC", "COD_BENE"}, none,
       none, "", true, true, false, {"COD_CONC", "NOM_CONC"}},
      {"no target", Ending::Ok, Target::None, {"cod_conc", "nom_conc"}, none, none,
       none, "", true, true, false, {"COD_CONC", "NOM_CONC"}},
      {"empty variables", Ending::Ok, Target::Editing, none, none, none,
       none, "", true, true, false, none},
      {"missing column", Ending::Ok, Target::Editing, {"COD_CONC", "NOM_TERC"}, {"COD_CONC", "COD_TERC"}, none,
       {missingColumn}, "", true, true, true, {"COD_CONC"}},
      {"empty variable line", Ending::Ok, Target::Editing, {"COD_CONC", "  ", "NOM_CONC"}, {"COD_CONC", "COD_TERC", "COD_BENE"}, none,
       {emptyLine2}, "", true, true, true, {"COD_CONC"}},
      {"empty destination line", Ending::Ok, Target::Editing, both, {"COD_CONC", " "}, none,
       {emptyDestination2}, "", true, true, true, {"COD_CONC", "NOM_CONC"}},
      {"fewer titles than columns", Ending::Ok, Target::Editing, code, toConcept, {"Código"},
       {kTitlesMismatch, kTitlesMismatch}, "", true, true, true, {"COD_CONC"}},
      {"more titles than columns", Ending::Ok, Target::Editing, code, toConcept, {"Código", "Nombre", "x"},
       {kTitlesMismatch, kTitlesMismatch}, "", true, true, true, {"COD_CONC"}},
      {"missing destination field", Ending::Ok, Target::Editing, both, {"COD_CONC", "NO_HAY"}, none,
       none, "Campo 'NO_HAY' no encontrado", true, true, true, {"COD_CONC", "NOM_CONC"}},
      {"missing destination field, double-click", Ending::DoubleClick, Target::Editing, both, {"COD_CONC", "NO_HAY"}, none,
       none, "Campo 'NO_HAY' no encontrado", false, false, true, {"COD_CONC", "NOM_CONC"}},
  };
  // clang-format on
  for (const AcceptCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetLines(button_->Variables(), c.variables);
    SetLines(button_->Destino(), c.destinations);
    SetLines(button_->Titulos(), c.titles);
    SetLines(button_->Valores(), {"previous"});
    button_->setDataSet(c.target == Target::None ? nullptr : &plans());
    plans().First();
    if (c.target == Target::Editing) plans().Edit();
    if (c.target == Target::Inserting) plans().Insert();
    const std::string before = planConcept();
    shown_.clear();
    errors_.clear();

    std::vector<std::string> row;
    const bool accepted = request([&] {
      list().Last();
      if (list().FieldByName(u"COD_CONC")->AsString().toUtf8() == before) list().First();
      row = {list().FieldByName(u"COD_CONC")->AsString().toUtf8(),
             list().FieldByName(u"NOM_CONC")->AsString().toUtf8()};
      switch (c.close) {
        case Ending::Ok:
          AsUser([&] { dialog_->BitBtnAceptar->Click(); });
          break;
        case Ending::Cancel:
          AsUser([&] { dialog_->BitBtn2->Click(); });
          break;
        case Ending::DoubleClick:
          AsUser([&] { dialog_->DBGrid1->OnDblClick(dialog_->DBGrid1); });
          break;
      }
      EXPECT_EQ(dialog_->ModalResult() != mrNone, c.closes);
    });

    ASSERT_EQ(row.size(), 2u);
    EXPECT_NE(row[0], before) << "the chosen row should differ from the plan's concept";
    EXPECT_EQ(shown_, c.messages);
    EXPECT_EQ(errors_, c.error.empty() ? none : std::vector<std::string>{c.error});
    EXPECT_EQ(accepted, c.accepted);
    EXPECT_EQ(planConcept(), c.conceptWritten ? row[0] : before);
    std::vector<std::string> values;
    for (const std::string& column : c.values)
      values.push_back(column == "COD_CONC" ? row[0] : row[1]);
    if (values.empty()) values = {"previous"};
    EXPECT_EQ(Lines(button_->Valores()), values);
    if (plans().State() != TDataSetState::dsBrowse) plans().Cancel();
  }
}

TEST_F(ValueListDialog, ADoubleClickOnAnEmptyListDoesNothing) {
  SetLines(button_->Variables(), {"COD_CONC"});
  button_->SQL().Clear();
  // No company has the code -5, so the list opens with its columns and no rows.
  button_->SQL().Add(u"SELECT COD_CONC, NOM_CONC FROM NM_CONCE WHERE COD_EMPR = -5");
  const bool accepted = request([&] {
    EXPECT_FALSE(dialog_->BitBtnAceptar->Enabled());
    // The double-click does not go through the accept button, so the button being disabled does
    // not stop it; the handler itself has to do nothing.
    AsUser([&] { dialog_->DBGrid1->OnDblClick(dialog_->DBGrid1); });
    EXPECT_EQ(dialog_->ModalResult(), mrNone) << "the dialog closes";
  });
  EXPECT_FALSE(accepted);
  EXPECT_EQ(Lines(button_->Valores()), std::vector<std::string>{"previous"});
}

// A condition that is never true is added to the query, so the server returns the columns and no
// rows. It is joined with WHERE, or with AND when the text already contains those letters in
// either case. NOWHERE_CODE contains them too, so that statement ends in FROM NM_CONCE AND 1=0,
// which the server refuses.
TEST_F(ValueListDialog, AskingForCriteriaFirstOpensTheColumnsWithoutRows) {
  const struct {
    const char* name;
    std::vector<std::string> query;
    const char* opened;  // how the statement of the first opening ends
    bool refused;        // by the server, before the dialog shows
  } cases[] = {
      {"no WHERE", {"SELECT COD_CONC, NOM_CONC FROM NM_CONCE"}, "NM_CONCE\r\n WHERE 1=0", false},
      {"a WHERE",
       {"SELECT COD_CONC, NOM_CONC FROM NM_CONCE WHERE COD_EMPR = 1"},
       "= 1\r\n AND 1=0",
       false},
      {"a lower-case where on a later line",
       {"SELECT COD_CONC, NOM_CONC", "  FROM NM_CONCE", " where cod_empr = 1"},
       "cod_empr = 1\r\n AND 1=0",
       false},
      {"where inside a longer word only",
       {"SELECT COD_CONC AS NOWHERE_CODE, NOM_CONC FROM NM_CONCE"},
       "NM_CONCE\r\n AND 1=0",
       true},
  };
  // Tag 1 makes the button ask for criteria first; the other tests leave the Tag alone and get
  // their rows at once.
  button_->setTag(1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetLines(button_->SQL(), c.query);
    int criteria = 0;
    // Tells a dialog that was never seen, -1, from one seen with an empty list, 0.
    int listedWhileShown = -1;
    QTimer closer;
    // Two modal windows appear during one request, so the single shot of request() would not do.
    // This timer repeats and deals with whichever window is active: it notes the row count and
    // closes the value list, or counts and closes the criteria window.
    QObject::connect(&closer, &QTimer::timeout, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal) return;
      if (modal == dialog_->widget()) {
        listedWhileShown = list().RecordCount();
        dialog_->Close();
      } else {
        ++criteria;
        modal->close();  // no criteria given: no query is run
      }
    });
    closer.start(20);
    bool refused = false;
    try {
      EXPECT_FALSE(EjecutarLupa(*button_));
    } catch (const Exception&) {
      refused = true;
    }
    closer.stop();
    EXPECT_EQ(refused, c.refused);
    // Checked for the refused query as well, since the command text stays set after the server's
    // error.
    EXPECT_TRUE(list().CommandText().toUtf8().ends_with(c.opened)) << list().CommandText().toUtf8();
    // A refused request fails before the dialog shows, so there is nothing to have counted.
    if (!c.refused) {
      EXPECT_EQ(criteria, 1);
      EXPECT_EQ(listedWhileShown, 0);
    }
  }
}

TEST_F(ValueListDialog, TheDestinationFieldsTagIsRaisedDuringItsWriteOnly) {
  TField& conceptField = *module_->dm().QrzUvAraruCOD_CONC;
  // Kept so that the replacement below can still call the field's own rule, and so that it can be
  // put back.
  const auto rule = conceptField.OnValidate;
  const struct {
    const char* name;
    bool refuse;
    std::vector<std::string> errors;
  } cases[] = {
      {"the write succeeds", false, {}},
      {"the write is refused", true, {"refused"}},
  };
  SetLines(button_->Variables(), {"COD_CONC"});
  SetLines(button_->Destino(), {"COD_CONC"});
  button_->setDataSet(&plans());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    conceptField.setTag(5);
    std::vector<intptr_t> seen;
    conceptField.OnValidate = [&](TField& field) {
      // Records the Tag at the moment of the write, which cannot be seen from outside once the
      // request has ended.
      seen.push_back(field.Tag());
      if (c.refuse) throw Exception(u"refused");
      rule(field);
    };
    errors_.clear();
    plans().First();
    plans().Edit();
    request([&] { AsUser([&] { dialog_->BitBtnAceptar->Click(); }); });
    // Restored before the pass ends, because the replacement refers to `seen` and `c`, which go
    // out of scope with it.
    conceptField.OnValidate = rule;
    // 5 + 1000 while writing. The single entry also shows that the field was validated once.
    EXPECT_EQ(seen, std::vector<intptr_t>{1005});
    // Back to 5 in both cases, so the raised value does not outlast a write that throws.
    EXPECT_EQ(conceptField.Tag(), 5);
    EXPECT_EQ(errors_, c.errors);
    plans().Cancel();
  }
}

TEST_F(ValueListDialog, TheButtonsLookUpFieldTakesItsColumnOrReportsItOncePerWrittenLine) {
  const std::string missing =
      " Error de parametrización de componente [YPFPrueba] campo LookUpField [ NO_ESTA ] no"
      " encontrado en query de consulta ";
  const struct {
    const char* name;
    const char16_t* lookUpField;
    bool editing;
    std::vector<std::string> errors;
    const char* lookUpValue;  // "name": the chosen row's NOM_CONC
  } cases[] = {
      {"a column, blanks and letter case aside", u" nom_Conc ", true, {}, "name"},
      {"no such column, reported at each of the two lines",
       u" NO_ESTA ",
       true,
       {missing, missing},
       "earlier"},
      {"none named", u"", true, {}, ""},
      {"target not being edited", u"NOM_CONC", false, {}, "earlier"},
  };
  // Two variables with two destinations make two written lines. The look-up column is handled at
  // each of them, hence two equal errors when it does not exist.
  SetLines(button_->Variables(), {"COD_CONC", "NOM_CONC"});
  SetLines(button_->Destino(), {"COD_CONC", "DtfNomConce"});
  button_->setDataSet(&plans());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    button_->setLookUpField(c.lookUpField);
    // Separates a value that was kept, "earlier", from one that was cleared: naming no column
    // empties it, while an unknown column or a plan not being edited leaves it.
    button_->setLookUpValue(u"earlier");
    errors_.clear();
    plans().First();
    if (c.editing) plans().Edit();
    std::string name;
    request([&] {
      // Taken before accepting, from the row on which the dialog opened.
      name = list().FieldByName(u"NOM_CONC")->AsString().toUtf8();
      AsUser([&] { dialog_->BitBtnAceptar->Click(); });
    });
    EXPECT_EQ(errors_, c.errors);
    // The row's name is known only at run time, so "name" in the table selects it; other entries
    // are compared as they stand.
    EXPECT_EQ(button_->LookUpValue().toUtf8(),
              std::string(c.lookUpValue) == "name" ? name : c.lookUpValue);
    if (plans().State() != TDataSetState::dsBrowse) plans().Cancel();
  }
}

// The cases share one open dialog and their order matters: "zz" matches nothing and must stay on
// 510, the row that "Maes" reached just before.
TEST_F(ValueListDialog, TheSearchesMoveToTheFirstMatchingRow) {
  const struct {
    const char* name;
    int column;  // of CmbCampos
    const char16_t* typed;
    const char* code;  // of the row reached
  } cases[] = {
      {"a name's beginning, letter case ignored", 1, u"mAT", "501"},
      {"a longer beginning", 1, u"Maes", "510"},
      {"no match keeps the row", 1, u"zz", "510"},
      {"a code", 0, u"507", "507"},
  };
  request([&] {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      dialog_->CmbCampos->setItemIndex(c.column);
      // Setting the text is enough to search; no button is pressed.
      dialog_->edtBusqueda->setText(c.typed);
      EXPECT_EQ(list().FieldByName(u"COD_CONC")->AsString().toUtf8(), c.code);
    }
  });
  EXPECT_TRUE(shown_.empty());
  EXPECT_TRUE(errors_.empty());
}

TEST_F(ValueListDialog, AKeyTheColumnCannotTakeIsUndoneSilently) {
  request([&] {
    dialog_->CmbCampos->setItemIndex(0);
    char16_t key = u'5';
    dialog_->edtBusqueda->setText(u"503");
    // Called while the box holds 503, the text to which the refused change below must return.
    dialog_->edtBusquedaKeyPress(dialog_->edtBusqueda, key);
    // Filled so that its being emptied by the refused change can be seen.
    dialog_->edtValor->setText(u"9");
    // The code column cannot take "503x": the box goes back to 503 and the list stays on that row.
    dialog_->edtBusqueda->setText(u"503x");
    EXPECT_EQ(dialog_->edtBusqueda->Text(), u"503");
    EXPECT_EQ(dialog_->edtValor->Text(), u"");
    EXPECT_EQ(list().FieldByName(u"COD_CONC")->AsString().toUtf8(), "503");
  });
  EXPECT_TRUE(shown_.empty());
  EXPECT_TRUE(errors_.empty());
}

TEST_F(ValueListDialog, TheSearchByValueSearchesForTheValueTyped) {
  request([&] {
    dialog_->CmbCampos->setItemIndex(1);
    dialog_->edtBusqueda->setText(u"Pos");
    // The two boxes hold different texts, so the row reached tells which of them was searched for.
    dialog_->edtValor->setText(u"libros");
    dialog_->SpeedButton1->Click();
    // The text that was in the search box is kept here, while the box itself takes over the typed
    // value.
    EXPECT_EQ(gStBusqueda, u"Pos");
    EXPECT_EQ(dialog_->edtBusqueda->Text(), u"libros");
    EXPECT_EQ(list().FieldByName(u"COD_CONC")->AsString().toUtf8(), "509");
  });
}

TEST_F(ValueListDialog, TheListOpensWithTheCursorInTheIncrementalSearch) {
  request([&] {
    ASSERT_TRUE(QTest::qWaitFor([&] {
      return QApplication::focusWidget() == dialog_->edtBusqueda->widget();
    })) << "the focus is on "
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString()
                                        : std::string("nothing"));
  });
}

TEST_F(ValueListDialog, TheKeysInTheSearchEditsMoveTheListAndLeaveTheTextsAlone) {
  struct Move {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int row;  // 1-based; kPage: one page down from the first; kLast: the last
  };
  constexpr int kPage = -1, kLast = -2, kLastPageUp = -3;
  const Move moves[] = {
      {"Down", Qt::Key_Down, Qt::NoModifier, 2},
      {"Down again", Qt::Key_Down, Qt::NoModifier, 3},
      {"Up", Qt::Key_Up, Qt::NoModifier, 2},
      {"Ctrl+End", Qt::Key_End, Qt::ControlModifier, kLast},
      {"Down past the last", Qt::Key_Down, Qt::NoModifier, kLast},
      {"Page Up", Qt::Key_PageUp, Qt::NoModifier, kLastPageUp},
      {"Ctrl+Home", Qt::Key_Home, Qt::ControlModifier, 1},
      {"Up before the first", Qt::Key_Up, Qt::NoModifier, 1},
      {"Page Down", Qt::Key_PageDown, Qt::NoModifier, kPage},
      {"Home moves in the text only", Qt::Key_Home, Qt::NoModifier, kPage},
      {"Shift+Down selects in the text only", Qt::Key_Down, Qt::ShiftModifier, kPage},
  };
  request([&] {
    const int count = list().RecordCount();
    const int page = std::max(dialog_->DBGrid1->VisibleRowCount() - 1, 1);
    ASSERT_GT(count, 3);
    for (TEdit* edit : {dialog_->edtBusqueda, dialog_->edtValor}) {
      SCOPED_TRACE(edit->Name().toUtf8());
      list().First();
      edit->setText(u"5");
      list().First();
      for (const Move& m : moves) {
        SCOPED_TRACE(m.name);
        QTest::keyClick(edit->widget(), m.key, m.modifiers);
        const int expected = m.row == kLast         ? count
                             : m.row == kPage       ? std::min(1 + page, count)
                             : m.row == kLastPageUp ? std::max(count - page, 1)
                                                    : m.row;
        EXPECT_EQ(list().RecNo(), expected);
        EXPECT_EQ(edit->Text(), u"5");
      }
      edit->setText(u"");
    }
  });
  EXPECT_TRUE(shown_.empty());
  EXPECT_TRUE(errors_.empty());
}

TEST_F(ValueListDialog, EnterInTheSearchEditTakesTheRowTheArrowsReachedAndEscapeTakesNone) {
  SetLines(button_->Variables(), {"COD_CONC"});
  SetLines(button_->Destino(), {"COD_CONC"});
  button_->setDataSet(&plans());
  for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
    SCOPED_TRACE(key == Qt::Key_Return ? "Enter" : "Escape");
    plans().First();
    plans().Edit();
    const std::string before = planConcept();
    std::string reached;
    const bool accepted = request([&] {
      QWidget* search = dialog_->edtBusqueda->widget();
      QTest::keyClick(search, Qt::Key_End, Qt::ControlModifier);
      if (list().FieldByName(u"COD_CONC")->AsString().toUtf8() == before)
        QTest::keyClick(search, Qt::Key_Up);
      QTest::keyClick(search, Qt::Key_Up);
      EXPECT_GT(list().RecNo(), 1) << "the arrows moved the list";
      reached = list().FieldByName(u"COD_CONC")->AsString().toUtf8();
      QTest::keyClick(search, key);
      EXPECT_NE(dialog_->ModalResult(), mrNone) << "the key closes the list";
    });
    EXPECT_EQ(accepted, key == Qt::Key_Return);
    EXPECT_EQ(planConcept(), key == Qt::Key_Return ? reached : before);
    plans().Cancel();
  }
  EXPECT_TRUE(shown_.empty());
  EXPECT_TRUE(errors_.empty());
}

}  // namespace
