// The date button on a real in-memory dataset: what accepting a day writes and when there
// is nothing to write into, the day the calendar starts at, and the calendar itself shown
// offscreen.

#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QPushButton>

#include <functional>
#include <string>
#include <vector>

#include "platform/db/TClientDataSet.h"
#include "platform/db/TDataSource.h"
#include "platform/rtl/DateUtils.h"
#include "platform/vcl/Application.h"
#include "suite/controls/YsFecha.h"
#include "tests/controls/ModalDialog.h"
#include "tests/support/ErrorMessage.h"

namespace {

// ID and the date FECHA (null in the second record) on a date button bound to FECHA.
class DateButtonTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { App().Initialize(); }
  void SetUp() override {
    // The field name is set before reset() binds the button to the source, and the message hook
    // comes last because nothing here is expected to report an error.
    source.setDataSet(&ds);
    button.setDatField(u"FECHA");
    reset();
    Application->setExceptionDisplay(
        [this](const UnicodeString& message) { messages.push_back(message.toUtf8()); });
  }
  // The two records anew, browsing the first, on a writable button and source.
  void reset() {
    DataPacket packet;
    packet.fields = {{"ID", TFieldType::ftInteger, 0, true}, {"FECHA", TFieldType::ftDateTime, 0}};
    packet.values = {Variant(int32_t(1)), Variant::fromDateTime(EncodeDate(2024, 5, 17)),
                     Variant(int32_t(2)), Variant::Null()};
    // Loading the packet also reopens a dataset that a case has closed and drops an edit in
    // progress.
    ds.setData(packet);
    // These settings belong to the source and the button, not to the data, so each one a case may
    // change is put back by hand.
    source.setEnabled(true);
    button.setDataSource(&source);
    button.setReadOnly(false);
  }
  void TearDown() override { Application->setExceptionDisplay({}); }
  // Reads the current record, so the answer depends on where the dataset stands.
  TDateTime fecha() const { return ds.FieldByName("FECHA")->AsDateTime(); }

  TClientDataSet ds{nullptr};
  TDataSource source{nullptr};
  TYsFecha button{nullptr};
  std::vector<std::string> messages;
};

// The fraction of a TDateTime is the part of the day gone by: 0.75 is 18:00. Accepting this value
// must store 31 January 2025 at midnight.
const TDateTime kPicked = EncodeDate(2025, 1, 31) + 0.75;  // the day, and a time it drops

TEST_F(DateButtonTest, AcceptingADayWritesItIntoTheFieldInEditMode) {
  // The dataset is browsing at this point, so pickDate has to start the edit itself; it leaves the
  // posting to the caller.
  ASSERT_TRUE(button.pickDate(kPicked));
  EXPECT_EQ(ds.State(), TDataSetState::dsEdit);
  EXPECT_EQ(fecha(), EncodeDate(2025, 1, 31));
  ds.Post();
  EXPECT_EQ(fecha(), EncodeDate(2025, 1, 31));

  ds.Insert();
  ASSERT_TRUE(button.pickDate(kPicked));
  EXPECT_EQ(ds.State(), TDataSetState::dsInsert) << "a new record stays new";
}

struct NothingCase {
  const char* name;
  // Breaks one precondition on an otherwise writable setup, so each refusal has a single cause.
  std::function<void(TClientDataSet&, TDataSource&, TYsFecha&)> arrange;
};

TEST_F(DateButtonTest, WithNothingToWriteIntoNothingChanges) {
  const NothingCase cases[] = {
      {"closed dataset", [](TClientDataSet& d, TDataSource&, TYsFecha&) { d.Close(); }},
      {"read-only field", [](TClientDataSet& d, TDataSource&,
                             TYsFecha&) { d.FieldByName("FECHA")->setReadOnly(true); }},
      {"read-only button", [](TClientDataSet&, TDataSource&, TYsFecha& b) { b.setReadOnly(true); }},
      {"no data source",
       [](TClientDataSet&, TDataSource&, TYsFecha& b) { b.setDataSource(nullptr); }},
      {"disabled data source",
       [](TClientDataSet&, TDataSource& s, TYsFecha&) { s.setEnabled(false); }},
  };
  for (const NothingCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears away the previous case, so that the conditions do not add up.
    reset();
    c.arrange(ds, source, button);
    // CanPick and pickDate must agree: the first reports that there is nothing to write into, and
    // the second returns false without throwing.
    EXPECT_FALSE(button.CanPick());
    EXPECT_FALSE(button.pickDate(kPicked));
    button.Click();  // no calendar: nothing to answer it
    // The closed dataset has no current record to read, so state and value are compared only where
    // it stayed open.
    if (ds.Active()) {
      EXPECT_EQ(ds.State(), TDataSetState::dsBrowse);
      EXPECT_EQ(fecha(), EncodeDate(2024, 5, 17));
    }
    EXPECT_TRUE(messages.empty());
  }
}

TEST_F(DateButtonTest, ARefusedDayLeavesTheFieldAndAnUnknownFieldIsNamed) {
  // The handler sees the new value through the field: 31 January 2025 is later than 31 December
  // 2024, so it throws before the value is kept.
  ds.FieldByName("FECHA")->OnValidate = [](TField& f) {
    if (f.AsDateTime() > EncodeDate(2024, 12, 31))
      throw EDatabaseError(u"La fecha de pago no puede pasar de 2024");
  };
  // pickDate lets the field's exception reach its caller, whereas Click below hands its error to
  // the application's display. The two ways are checked with different means, MessageOf and
  // `messages`.
  EXPECT_EQ(MessageOf([&] { button.pickDate(kPicked); }),
            "La fecha de pago no puede pasar de 2024");
  EXPECT_EQ(fecha(), EncodeDate(2024, 5, 17));

  button.setDatField(u"FEC_PAGO");
  button.Click();
  EXPECT_EQ(messages, std::vector<std::string>{"Campo 'FEC_PAGO' no encontrado"});
}

TEST_F(DateButtonTest, TheCalendarStartsAtTheFieldsDayOrTodayAndWritesTheDayAccepted) {
  EXPECT_EQ(button.StartDate(), EncodeDate(2024, 5, 17));
  // The second record's FECHA is null, so there is no day of its own to start at.
  ds.Next();
  EXPECT_EQ(button.StartDate(), Date()) << "a record without a date starts today";
  ds.First();

  // Picks `day` in the calendar and presses `press`; returns the day it started at.
  auto answer = [this](const QDate& day, const char* press) {
    QDate shown;
    WithModalDialog([this] { button.Click(); },
                    [&](QWidget& dialog) {
                      EXPECT_EQ(dialog.objectName(), "CalendarDialog");
                      auto* calendar = Child<QCalendarWidget>(dialog, "calendario");
                      EXPECT_EQ(calendar->locale().language(), QLocale::Spanish);
                      // Read before the selection changes; afterwards it would be `day` and not
                      // the starting day.
                      shown = calendar->selectedDate();
                      calendar->setSelectedDate(day);
                      Child<QPushButton>(dialog, press)->click();
                    });
    return shown;
  };
  EXPECT_EQ(answer(QDate(2024, 6, 3), "cancelar"), QDate(2024, 5, 17));
  EXPECT_EQ(ds.State(), TDataSetState::dsBrowse) << "cancelled: nothing written";
  // Starting again at 17 May shows that the 3 June chosen before the cancel was not kept anywhere.
  EXPECT_EQ(answer(QDate(2024, 6, 3), "aceptar"), QDate(2024, 5, 17));
  EXPECT_EQ(ds.State(), TDataSetState::dsEdit);
  EXPECT_EQ(fecha(), EncodeDate(2024, 6, 3));
  EXPECT_TRUE(messages.empty());
}

}  // namespace
