// The reports command's date-range dialog: what Aceptar takes and refuses, that a refusal
// keeps the dialog open with the clerk's entries, Cancelar, the calendar buttons and the
// responder that answers instead of the clerk.

#include <gtest/gtest.h>

#include <QTimer>
#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/DateUtils.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Create.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/UserSettings.h"
#include "suite/base/ReportDateRange.h"
#include "tests/support/ErrorMessage.h"

namespace {

class ReportDateRangeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    App().Initialize();
    savedDateFormat_ = FormatSettings().ShortDateFormat;
    FormatSettings().ShortDateFormat = u"dd/MM/yyyy";
    SetDialogResponder([this](const UnicodeString& text) {
      messages.push_back(text.toUtf8());
      return false;
    });
    App().setExceptionDisplay(
        [this](const UnicodeString& text) { messages.push_back(text.toUtf8()); });
    dialog.reset(Create<TReportDateRange>(nullptr));
  }
  void TearDown() override {
    dialog.reset();
    SetReportDateRangeResponder({});
    App().setExceptionDisplay({});
    SetDialogResponder({});
    FormatSettings().ShortDateFormat = savedDateFormat_;
  }

  // Types `text` into `edit` as the clerk would, leaving the edit afterwards.
  static void type(TDBEdit& edit, const char16_t* text) {
    edit.focusIn();
    edit.typeText(text);
    edit.focusOut();
  }

  std::unique_ptr<TReportDateRange> dialog;
  std::vector<std::string> messages;

 private:
  UnicodeString savedDateFormat_;
};

struct AcceptCase {
  const char* name;
  const char16_t* start;  // as typed
  const char16_t* end;
  std::string refusal;  // empty: accepted
};

TEST_F(ReportDateRangeTest, AceptarTakesOnlyAWholeRangeAndARefusalKeepsTheEntries) {
  const std::vector<AcceptCase> cases = {
      {"AMonth", u"01/03/2024", u"31/03/2024", ""},
      {"OneDay", u"15/03/2024", u"15/03/2024", ""},
      {"TheEndBeforeTheStart", u"15/03/2024", u"14/03/2024",
       "La fecha final no puede ser anterior a la fecha inicial"},
      {"NoStart", u"", u"14/03/2024", "Debe indicar la fecha inicial"},
      {"NoEnd", u"15/03/2024", u"", "Debe indicar la fecha final"},
  };
  for (const AcceptCase& c : cases) {
    SCOPED_TRACE(c.name);
    messages.clear();
    dialog->setModalResult(mrNone);
    type(*dialog->EdtFecInic, c.start);
    type(*dialog->EdtFecFina, c.end);
    EXPECT_EQ(dialog->Accept(), c.refusal.empty());
    EXPECT_EQ(messages,
              c.refusal.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.refusal});
    EXPECT_EQ(dialog->ModalResult(), c.refusal.empty() ? mrOk : mrNone);
    EXPECT_EQ(dialog->EdtFecInic->Field()->Text(), c.start);
    EXPECT_EQ(dialog->EdtFecFina->Field()->Text(), c.end);
  }
}

// Each dialog made anew stands for a later run, on the program's own settings
// (tests/support/PrivateTestFolders.cpp).
TEST_F(ReportDateRangeTest, TheNextDialogStartsWithTheRangeLastAccepted) {
  SetUserSetting(QStringLiteral("report-range/start"), QVariant());
  SetUserSetting(QStringLiteral("report-range/end"), QVariant());
  int year = 0, month = 0, day = 0;
  DecodeDate(Date(), year, month, day);
  auto fresh = [] { return std::unique_ptr<TReportDateRange>(Create<TReportDateRange>(nullptr)); };
  EXPECT_EQ(fresh()->Range().start, EncodeDate(year, month, 1)) << "nothing remembered yet";

  type(*dialog->EdtFecInic, u"01/03/2024");
  type(*dialog->EdtFecFina, u"14/03/2024");
  ASSERT_TRUE(dialog->Accept());
  auto next = fresh();
  EXPECT_EQ(next->Range().start, EncodeDate(2024, 3, 1));
  EXPECT_EQ(next->Range().end, EncodeDate(2024, 3, 14));

  type(*next->EdtFecFina, u"01/02/2024");
  EXPECT_FALSE(next->Accept()) << "a refused range is not remembered";
  next = fresh();
  next->BtnCancelar->Click();
  EXPECT_EQ(fresh()->Range().end, EncodeDate(2024, 3, 14));
}

TEST_F(ReportDateRangeTest, ATextThatIsNoDateIsRefusedWithTheFieldsMessage) {
  type(*dialog->EdtFecInic, u"01/03/2024");
  dialog->EdtFecFina->focusIn();
  dialog->EdtFecFina->typeText(u"31/02/2024");
  const std::string expected = MessageOf([] { StrToDateTime(u"31/02/2024"); });
  ASSERT_FALSE(expected.empty());
  EXPECT_FALSE(dialog->Accept());
  EXPECT_EQ(messages, std::vector<std::string>{expected});
  EXPECT_EQ(dialog->ModalResult(), mrNone);
  EXPECT_EQ(dialog->Range().start, EncodeDate(2024, 3, 1));
}

TEST_F(ReportDateRangeTest, TheShownDialogStaysOpenUntilTheRangeIsWhole) {
  bool stayedOpen = false;
  QTimer::singleShot(0, [&] {
    dialog->setRange({EncodeDate(2024, 3, 15), EncodeDate(2024, 3, 14)});
    dialog->BtnAceptar->Click();
    stayedOpen = dialog->isModal() && dialog->Visible();
    dialog->setRange({EncodeDate(2024, 3, 14), EncodeDate(2024, 3, 15)});
    dialog->BtnAceptar->Click();
  });
  ASSERT_TRUE(dialog->Execute());
  EXPECT_TRUE(stayedOpen);
  EXPECT_EQ(messages,
            std::vector<std::string>{"La fecha final no puede ser anterior a la fecha inicial"});
  EXPECT_EQ(dialog->Range().start, EncodeDate(2024, 3, 14));
  EXPECT_EQ(dialog->Range().end, EncodeDate(2024, 3, 15));
}

TEST_F(ReportDateRangeTest, CancelarGivesUp) {
  QTimer::singleShot(0, [&] { dialog->BtnCancelar->Click(); });
  EXPECT_FALSE(dialog->Execute());
  EXPECT_TRUE(messages.empty());
}

TEST_F(ReportDateRangeTest, EachCalendarButtonPicksItsOwnDay) {
  dialog->setRange({EncodeDate(2024, 3, 1), EncodeDate(2024, 3, 31)});
  ASSERT_TRUE(dialog->YsFecInic->CanPick());
  EXPECT_EQ(dialog->YsFecInic->StartDate(), EncodeDate(2024, 3, 1));
  EXPECT_EQ(dialog->YsFecFina->StartDate(), EncodeDate(2024, 3, 31));
  dialog->YsFecFina->pickDate(EncodeDate(2024, 4, 30));
  EXPECT_TRUE(dialog->Accept());
  EXPECT_EQ(dialog->Range().start, EncodeDate(2024, 3, 1));
  EXPECT_EQ(dialog->Range().end, EncodeDate(2024, 4, 30));
}

TEST_F(ReportDateRangeTest, TheResponderAnswersWithoutTheDialogBeingShown) {
  bool shown = true;
  SetReportDateRangeResponder([&](TReportDateRange& asked) {
    shown = asked.Visible();
    asked.setRange({EncodeDate(2024, 5, 2), EncodeDate(2024, 5, 1)});
    return asked.Accept();
  });
  EXPECT_FALSE(dialog->Execute());
  EXPECT_FALSE(shown);
  EXPECT_EQ(messages,
            std::vector<std::string>{"La fecha final no puede ser anterior a la fecha inicial"});
}

TEST_F(ReportDateRangeTest, TheDialogSpeaksSpanish) {
  EXPECT_EQ(dialog->Caption(), u"Rango de fechas del reporte");
  EXPECT_EQ(dialog->LblFecInic->Caption(), u"Fecha &inicial");
  EXPECT_EQ(dialog->LblFecInic->FocusControl(), dialog->EdtFecInic);
  EXPECT_EQ(dialog->LblFecFina->Caption(), u"Fecha &final");
  EXPECT_EQ(dialog->LblFecFina->FocusControl(), dialog->EdtFecFina);
  EXPECT_TRUE(dialog->BtnAceptar->Default());
  EXPECT_TRUE(dialog->BtnCancelar->Cancel());
}

}  // namespace
