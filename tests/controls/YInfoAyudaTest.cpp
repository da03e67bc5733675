// Help links on labels: which label gets which program for the shapes the items come
// in (the server's own answer among them), links replaced by every call, the information
// text with the current record's keys, labels and datasets going away, the links' look
// on real widgets and the dialog a click opens, offscreen.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>

#include <memory>
#include <string>
#include <vector>

#include "platform/db/TClientDataSet.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Label.h"
#include "server/DatabaseAdmin.h"
#include "suite/controls/YInfoAyuda.h"
#include "tests/controls/ModalDialog.h"
#include "tests/controls/PlanServer.h"
#include "tests/support/ErrorMessage.h"

using zuvararu::AddUser;

namespace {

// Builds a zero-based variant array of UTF-8 texts. The upper bound is inclusive, so two items
// give the bounds 0 to 1 and no items would give 0 to -1, the empty array.
Variant Texts(std::initializer_list<const char*> items) {
  Variant array = Variant::array(0, static_cast<int>(items.size()) - 1);
  int i = 0;
  for (const char* item : items) array.at(i++) = Variant(UnicodeString::fromUtf8(item));
  return array;
}

// Three labels on a form, and the component that links them.
class YInfoAyudaTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { App().Initialize(); }
  void SetUp() override {
    form_ = std::make_unique<TForm>(nullptr);
    form_->setName(u"FrmPrueba");
    form_->setBounds(0, 0, 300, 200);
    for (const char16_t* name : {u"LblEmpleado", u"LblFamiliar", u"LblConcepto"}) {
      // The form owns the labels and frees them; labels_ keeps plain pointers in the order in
      // which items are matched to them.
      auto* label = new TLabel(form_.get());
      label->setName(name);
      label->setCaption(name);
      label->setParent(form_.get());
      labels_.push_back(label);
    }
    info_ = std::make_unique<TYInfoAyuda>(nullptr);
    App().setExceptionDisplay([this](const UnicodeString& m) { shown_.push_back(m.toUtf8()); });
  }
  void TearDown() override {
    App().setExceptionDisplay(nullptr);
    // The component goes before the form, because on its way out it gives the labels their own
    // handlers back and they should still exist then.
    info_.reset();
    form_.reset();
  }
  // The program code each label is linked to ("" when none).
  std::vector<std::string> codes() const {
    // One entry per label, in order, such as "A|1". A linked label without a help path gives
    // "YBiEmple|", so the bar tells it from an unlinked label, which gives an empty text.
    std::vector<std::string> codes;
    for (const TLabel* label : labels_)
      codes.push_back(info_->isLinked(label) ? info_->programCode(label).toUtf8() + "|" +
                                                   info_->helpPath(label).toUtf8()
                                             : "");
    return codes;
  }

  std::unique_ptr<TForm> form_;
  std::vector<TLabel*> labels_;
  std::unique_ptr<TYInfoAyuda> info_;
  std::vector<std::string> shown_;
};

// One shape of the items argument, with the result expected from codes() for the three labels.
struct ItemsCase {
  const char* label;
  Variant items;
  std::vector<std::string> codes;
};

TEST_F(YInfoAyudaTest, EachLabelIsLinkedToTheProgramItemOfItsPlace) {
  // Every array element may itself hold several items as comma text, and the items are matched to
  // labels by position. So "A=1", "", "C=3" leaves the second label alone without shifting the
  // third. Quotes protect commas, and doubled quotes stand for one: "A=x, ""y"".htm" is the single
  // item with code A and path x, "y".htm. Blanks inside a path stay, while those around code and
  // path go: " B = 2 " gives B|2.
  const ItemsCase cases[] = {
      {"the server's answer: one comma text",
       Texts({R"(YBiEmple=ayuda/empleados.htm,"YBiFamil=ayuda/familiares del empleado.htm",)"
              R"(YNmConce=ayuda/conceptos.htm)"}),
       {"YBiEmple|ayuda/empleados.htm", "YBiFamil|ayuda/familiares del empleado.htm",
        "YNmConce|ayuda/conceptos.htm"}},
      {"one text per program",
       Texts({"YBiEmple=a.htm", "YBiFamil=ayuda/con blancos.htm"}),
       {"YBiEmple|a.htm", "YBiFamil|ayuda/con blancos.htm", ""}},
      {"more items than labels", Texts({"A=1", "B=2", "C=3", "D=4"}), {"A|1", "B|2", "C|3"}},
      {"fewer items than labels", Texts({"A=1"}), {"A|1", "", ""}},
      {"an empty array", Variant::array(0, -1), {"", "", ""}},
      {"an array of one empty text", Texts({""}), {"", "", ""}},
      {"an empty item keeps its place", Texts({"A=1", "", "C=3"}), {"A|1", "", "C|3"}},
      {"a quoted item holding commas and quotes",
       Texts({R"("A=x, ""y"".htm",B=2)"}),
       {R"(A|x, "y".htm)", "B|2", ""}},
      {"an item without a help path", Texts({"YBiEmple", " B = 2 "}), {"YBiEmple|", "B|2", ""}},
      {"an item without a code", Texts({"=sin codigo", "B=2"}), {"", "B|2", ""}},
      {"a single text", Variant(UnicodeString(u"A=1,B=2")), {"A|1", "B|2", ""}},
      {"8-bit texts",
       Variant(AnsiString::fromUnicode(UnicodeString::fromUtf8("A=año.htm"))),
       {"A|año.htm", "", ""}},
      {"nothing", Variant::Null(), {"", "", ""}},
  };
  for (const ItemsCase& c : cases) {
    SCOPED_TRACE(c.label);
    // The same component serves all cases in turn, so links left over from the case before would
    // show up here, most plainly in the cases that expect none.
    info_->AsignarEventosMouseDown(labels_, c.items);
    EXPECT_EQ(codes(), c.codes);
  }
}

TEST_F(YInfoAyudaTest, EveryCallReplacesTheEarlierLinksAndGivesBackTheLabelsHandlers) {
  int ownClicks = 0;
  // The handler is set before any link is made, so the component has something to put aside when
  // it links the label and to give back afterwards.
  labels_[2]->OnClick = [&](TComponent*) { ++ownClicks; };
  info_->AsignarEventosMouseDown(labels_, Texts({"A=1,B=2,C=3"}));
  // A null label is skipped, and its item Y=8 with it. Labels 0 and 2 are not in this call, so
  // they lose their links although nothing names them.
  info_->AsignarEventosMouseDown({labels_[1], nullptr}, Texts({"X=9,Y=8"}));
  EXPECT_EQ(codes(), (std::vector<std::string>{"", "X|9", ""}));
  labels_[2]->Click();
  EXPECT_EQ(ownClicks, 1) << "the label's own handler is back";
  labels_[0]->Click();  // no longer linked: opens nothing
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  // Linked once more, so that the component holds the label's handler again when it is destroyed
  // on the next line.
  info_->AsignarEventosMouseDown(labels_, Texts({"A=1,B=2,C=3"}));
  info_.reset();
  labels_[2]->Click();
  EXPECT_EQ(ownClicks, 2) << "the component going away gives the handler back too";
}

TEST_F(YInfoAyudaTest, TheInformationShowsTheProgramAndTheCurrentRecordsKeys) {
  TClientDataSet employees(nullptr);
  employees.FieldDefs().Add(u"COD_EMPR", TFieldType::ftSmallint);
  // The codes are float fields, yet the information must print them as whole numbers: 11000000,
  // with neither decimals nor an exponent.
  employees.FieldDefs().Add(u"COD_EMPL", TFieldType::ftFloat);
  employees.FieldDefs().Add(u"COD_FAMI", TFieldType::ftFloat);
  employees.CreateDataSet();
  info_->setDataSet(&employees);
  info_->AsignarEventosMouseDown(labels_, Texts({"YBiEmple=ayuda/empleados.htm,YBiFamil=f.htm"}));
  // The first list holds the names to show and the second the fields to read, paired by position.
  // The blank after the semicolon in the second list does no harm.
  info_->CrearLlavesInformacion(u"COD_EMPR;COD_EMPL", u"COD_EMPR; COD_EMPL", labels_[0]);
  info_->CrearLlavesInformacion(u"COD_EMPL;COD_FAMI", u"COD_EMPL;COD_FAMI", labels_[1]);
  // The field NADA does not exist, and nothing complains yet: field names are looked up only when
  // the information is asked for. This label has no link either, since only two items were given.
  info_->CrearLlavesInformacion(u"COD_EMPL;COD_FAMI", u"COD_EMPL;NADA", labels_[2]);

  // The dataset is open but has no rows, so one line saying so takes the place of the key lines.
  EXPECT_EQ(info_->information(labels_[0]),
            u"Programa: YBiEmple\nAyuda: ayuda/empleados.htm\nSin registro actual");
  employees.Append();
  employees.FieldByName("COD_EMPR")->setAsInteger(7);
  employees.FieldByName("COD_EMPL")->setAsFloat(11000000);
  employees.FieldByName("COD_FAMI")->setAsFloat(110000001);
  employees.Post();
  EXPECT_EQ(info_->information(labels_[0]),
            u"Programa: YBiEmple\nAyuda: ayuda/empleados.htm\nCOD_EMPR = 7\nCOD_EMPL = 11000000");
  // Keys named again replace the earlier ones.
  info_->CrearLlavesInformacion(u"EMPLEADO", u"COD_EMPL", labels_[0]);
  EXPECT_EQ(info_->information(labels_[0]),
            u"Programa: YBiEmple\nAyuda: ayuda/empleados.htm\nEMPLEADO = 11000000");
  EXPECT_EQ(info_->information(labels_[1]),
            u"Programa: YBiFamil\nAyuda: f.htm\nCOD_EMPL = 11000000\nCOD_FAMI = 110000001");
  // An unlinked label gives an empty text before its keys are looked at, so the bad field name
  // raises no error here.
  EXPECT_TRUE(info_->information(labels_[2]).isEmpty()) << "not linked";

  // Keys are kept apart from links: the ones named for the third label while it was unlinked come
  // into use once it has a link, and NADA is now looked up and refused.
  info_->AsignarEventosMouseDown(labels_, Texts({"A=1,B=2,C=3"}));
  EXPECT_EQ(MessageOf([&] { info_->information(labels_[2]); }), "Campo 'NADA' no encontrado");
  // Two names against one field is refused, and the label keeps the keys it had, as the click
  // below shows by still failing on NADA.
  EXPECT_EQ(MessageOf([&] { info_->CrearLlavesInformacion(u"A;B", u"COD_EMPL", labels_[2]); }),
            "Las llaves de información (2) no corresponden a los campos del registro (1)");
  // information() throws, but labelClicked() catches the error and passes it to the application's
  // display, so nothing reaches the caller and the message is shown once.
  EXPECT_EQ(MessageOf([&] { info_->labelClicked(labels_[2]); }), "");
  EXPECT_EQ(shown_, std::vector<std::string>{"Campo 'NADA' no encontrado"});
}

TEST_F(YInfoAyudaTest, LabelsAndTheDataSetGoingAwayLeaveNothingBehind) {
  auto* dataSet = new TClientDataSet(nullptr);
  info_->setDataSet(dataSet);
  info_->AsignarEventosMouseDown(labels_, Texts({"A=1,B=2,C=3"}));
  info_->CrearLlavesInformacion(u"K", u"COD_EMPL", labels_[1]);
  // The label is deleted directly, ahead of its form, while it has both a link and keys. The
  // component has to forget both, and the links of the other two labels must survive.
  delete labels_[1];
  delete dataSet;
  EXPECT_EQ(info_->DataSet(), nullptr);
  EXPECT_TRUE(info_->isLinked(labels_[0]));
  EXPECT_TRUE(info_->isLinked(labels_[2]));
  // No keys were named for this label, so the text ends after the help path, without a line about
  // the record.
  EXPECT_EQ(info_->information(labels_[0]), u"Programa: A\nAyuda: 1");
  // A new label at the same place is a stranger.
  auto* stranger = new TLabel(form_.get());
  // The new label may be given the deleted one's address, so an entry still kept under that
  // pointer would make it look linked.
  EXPECT_FALSE(info_->isLinked(stranger));
  EXPECT_TRUE(info_->information(stranger).isEmpty());
  // The deleted label's pointer is taken out before the list is used again; the component would
  // otherwise be handed a label that no longer exists.
  labels_.erase(labels_.begin() + 1);
  info_->AsignarEventosMouseDown(labels_, Texts({"X=9"}));
  EXPECT_EQ(codes(), (std::vector<std::string>{"X|9", ""}));
}

TEST_F(YInfoAyudaTest, LinkedLabelsLookLikeLinksOnTheirWidgets) {
  // Asking for the form's handle makes the widgets without showing them; until then the labels
  // have none to inspect.
  form_->Handle();
  info_->AsignarEventosMouseDown(labels_, Texts({"A=1,B=2"}));
  auto* linked = static_cast<QLabel*>(labels_[0]->widget());
  auto* plain = static_cast<QLabel*>(labels_[2]->widget());
  EXPECT_EQ(linked->cursor().shape(), Qt::PointingHandCursor);
  EXPECT_TRUE(linked->font().underline());
  // The colour is compared with the widget's own palette instead of a fixed value, so the check
  // holds under any theme whose link and text colours differ.
  EXPECT_EQ(linked->palette().color(QPalette::WindowText), linked->palette().color(QPalette::Link));
  EXPECT_EQ(plain->cursor().shape(), Qt::ArrowCursor);
  EXPECT_FALSE(plain->font().underline());

  // A change of the model's font keeps the look; a new call shows the old links plain.
  labels_[0]->setFontHeight(12);
  // The label's new font is applied to the widget again, which would lose the underline if the
  // link's look were not put back on top.
  EXPECT_TRUE(linked->font().underline());
  // The two empty items hold the first two places, so C reaches the third label: the first loses
  // the look in the same call that gives it to the third.
  info_->AsignarEventosMouseDown(labels_, Texts({"", "", "C=3"}));
  EXPECT_EQ(linked->cursor().shape(), Qt::ArrowCursor);
  EXPECT_FALSE(linked->font().underline());
  EXPECT_NE(linked->palette().color(QPalette::WindowText), linked->palette().color(QPalette::Link));
  EXPECT_TRUE(plain->font().underline());
}

TEST_F(YInfoAyudaTest, ALabelWhoseWidgetIsMadeAfterTheLinkLooksLikeALinkToo) {
  info_->AsignarEventosMouseDown(labels_, Texts({"A=1"}));
  // Makes sure the link really comes before the widget; with a widget already there, this would
  // only repeat the test above.
  ASSERT_EQ(labels_[0]->widget(), nullptr);
  form_->Show();
  App().ProcessMessages();
  ASSERT_NE(labels_[0]->widget(), nullptr);
  EXPECT_EQ(labels_[0]->widget()->cursor().shape(), Qt::PointingHandCursor);
  EXPECT_TRUE(labels_[0]->widget()->font().underline());
  EXPECT_FALSE(labels_[1]->widget()->font().underline());
  form_->Hide();
}

TEST_F(YInfoAyudaTest, AClickOnALinkedLabelOpensTheInformationDialog) {
  info_->AsignarEventosMouseDown(labels_, Texts({"YBiEmple=ayuda/empleados.htm"}));
  WithModalDialog([&] { labels_[0]->Click(); },
                  [](QWidget& dialog) {
                    // The dialog arrives as a plain QWidget, and the cast both checks that it is a
                    // message box and gives access to its text and buttons.
                    auto* box = qobject_cast<QMessageBox*>(&dialog);
                    ASSERT_NE(box, nullptr);
                    EXPECT_EQ(box->objectName(), "DlgInformacion");
                    EXPECT_EQ(box->windowTitle(), "Información del programa");
                    EXPECT_EQ(box->text(), "Programa: YBiEmple\nAyuda: ayuda/empleados.htm");
                    // The click on the label returns only once the box is closed, so pressing Ok
                    // is what lets the test go on.
                    box->button(QMessageBox::Ok)->click();
                  });
  EXPECT_TRUE(shown_.empty());
}

// The items exactly as the server's method answers them for the signed-on user.
class YInfoAyudaOnTheServer : public PlanServerTest {
 protected:
  static void SetUpTestSuite() { App().Initialize(); }

  // The server's answer to `connection` for the programs `requested` (one comma text).
  static Variant links(SDCOMConnection& connection, const char16_t* credentials,
                       const char16_t* requested) {
    Variant programs = Variant::array(0, 0);
    programs.at(0) = Variant(UnicodeString(requested));
    Variant type, user, links;
    connection.CallMethod(u"BuscarPathProgramaArreglo",
                          {TRemoteConnection::ByVal(programs),
                           TRemoteConnection::ByVal(Variant(UnicodeString(credentials))),
                           TRemoteConnection::ByRef(type), TRemoteConnection::ByRef(user),
                           TRemoteConnection::ByRef(links)});
    return links;
  }
};

TEST_P(YInfoAyudaOnTheServer, TheServersAnswerLinksTheLabelsInRequestOrder) {
  TLabel family(nullptr), unknown(nullptr), employee(nullptr);
  TYInfoAyuda info(nullptr);
  info.AsignarEventosMouseDown(
      {&family, &unknown, &employee},
      links(*connection_, u"ANA clave 7A", u"YBiFamil,YNoExiste,YBiEmple"));
  EXPECT_EQ(
      info.information(&family),
      UnicodeString::fromUtf8("Programa: YBiFamil\nAyuda: ayuda/familiares del empleado.htm"));
  EXPECT_FALSE(info.isLinked(&unknown)) << "a program that does not exist links nothing";
  EXPECT_EQ(info.information(&employee), u"Programa: YBiEmple\nAyuda: ayuda/empleados.htm");
}

// A clerk of a type that may open the concepts only: the labels before the concept's link
// nothing, and the concept's label keeps its own program.
TEST_P(YInfoAyudaOnTheServer, AUserTypeLackingProgramsLinksEachLabelToItsOwnProgramOrNone) {
  AddUser(db_->url(), "clara", "B", {7}, "otra clave");
  SDCOMConnection clara(nullptr);
  clara.Protocol = u"controls-direct";
  clara.Server = UnicodeString::fromUtf8(db_->url());
  clara.User = u"CLARA";
  clara.Password = u"otra clave";
  clara.Open();
  TForm form(nullptr);
  form.setBounds(0, 0, 300, 200);
  std::vector<TLabel*> labels;
  for (int i = 0; i < 3; ++i) {
    auto* label = new TLabel(&form);
    label->setParent(&form);
    labels.push_back(label);
  }
  form.Handle();
  TYInfoAyuda info(nullptr);
  info.AsignarEventosMouseDown(
      labels, links(clara, u"CLARA otra clave 7B", u"\"YBiEmple\", \"YBiFamil\", \"YNmConce\""));
  for (TLabel* label : {labels[0], labels[1]}) {
    EXPECT_FALSE(info.isLinked(label));
    EXPECT_FALSE(label->widget()->font().underline());
    WithoutModalDialog([&] { label->Click(); });
  }
  EXPECT_TRUE(labels[2]->widget()->font().underline());
  WithModalDialog([&] { labels[2]->Click(); },
                  [](QWidget& dialog) {
                    auto* box = qobject_cast<QMessageBox*>(&dialog);
                    ASSERT_NE(box, nullptr);
                    EXPECT_EQ(box->text(), "Programa: YNmConce\nAyuda: ayuda/conceptos.htm");
                  });
}

INSTANTIATE_TEST_SUITE_P(Backends, YInfoAyudaOnTheServer, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
