#include "suite/base/ReportDateRange.h"

#include <QDate>
#include <cmath>
#include <utility>

#include "platform/rtl/DateUtils.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Place.h"
#include "platform/vcl/UserSettings.h"
#include "suite/base/ReportDateRangeTexts.h"

namespace {

namespace texts = report_range_texts;

constexpr const char16_t* kStartField = u"FEC_INIC";
constexpr const char16_t* kEndField = u"FEC_FINA";

// One responder for the whole process, shared by every dialog; as a function-local static it is
// built on first use, whatever the order of static initialisation.
ReportDateRangeResponder& Responder() {
  static ReportDateRangeResponder responder;
  return responder;
}

const QString kStartKey = QStringLiteral("report-range/start");
const QString kEndKey = QStringLiteral("report-range/end");

QDate ToQDate(TDateTime day) {
  int year = 0, month = 0, dayOfMonth = 0;
  DecodeDate(day, year, month, dayOfMonth);
  return QDate(year, month, dayOfMonth);
}

// The last day is the day before the next month's first, so month lengths and leap years need no
// table: February 2024 gives March 1 minus 1, February 29. December has to roll over to January 1
// of the next year.
ReportRange CurrentMonth() {
  int year = 0, month = 0, day = 0;
  DecodeDate(Date(), year, month, day);
  const TDateTime first = EncodeDate(year, month, 1);
  const TDateTime next = month == 12 ? EncodeDate(year + 1, 1, 1) : EncodeDate(year, month + 1, 1);
  return {first, next - 1};
}

// The range last accepted, as the clerk left it in an earlier run; else the current month.
ReportRange StartingRange() {
  const QDate start = UserSetting(kStartKey).toDate();
  const QDate end = UserSetting(kEndKey).toDate();
  if (!start.isValid() || !end.isValid() || end < start) return CurrentMonth();
  return {EncodeDate(start.year(), start.month(), start.day()),
          EncodeDate(end.year(), end.month(), end.day())};
}

}  // namespace

void SetReportDateRangeResponder(ReportDateRangeResponder responder) {
  Responder() = std::move(responder);
}

TReportDateRange::TReportDateRange(TComponent* owner) : TForm(owner) {
  setName(u"ReportDateRange");
  setCaption(texts::kCaption);
  setBorderStyle(TFormBorderStyle::bsDialog);
  setPosition(TPosition::poScreenCenter);
  setClientWidth(250);
  setClientHeight(112);
  setFontName(u"MS Sans Serif");
  setFontHeight(-11);

  CdsRango = new TClientDataSet(this);
  CdsRango->setName(u"CdsRango");
  CdsRango->FieldDefs().Add(kStartField, TFieldType::ftDateTime);
  CdsRango->FieldDefs().Add(kEndField, TFieldType::ftDateTime);
  CdsRango->CreateDataSet();
  CdsRango->Append();
  DtsRango = new TDataSource(this);
  DtsRango->setName(u"DtsRango");
  DtsRango->setDataSet(CdsRango);

  auto row = [this](const char16_t* label, const char16_t* edit, const char16_t* button,
                    const char16_t* caption, const char16_t* field, int top, TLabel*& l,
                    TDBEdit*& e, TYsFecha*& b) {
    l = PlaceControl<TLabel>(this, label, this, {12, top + 4, 76, 14});
    l->setCaption(caption);
    e = PlaceControl<TDBEdit>(this, edit, this, {92, top, 110, 21});
    e->setDataSource(DtsRango);
    e->setDataField(field);
    l->setFocusControl(e);
    b = PlaceControl<TYsFecha>(this, button, this, {206, top - 2, 24, 24});
    b->setDataSource(DtsRango);
    b->setDatField(field);
  };
  row(u"LblFecInic", u"EdtFecInic", u"YsFecInic", texts::kStartLabel, kStartField, 14, LblFecInic,
      EdtFecInic, YsFecInic);
  row(u"LblFecFina", u"EdtFecFina", u"YsFecFina", texts::kEndLabel, kEndField, 44, LblFecFina,
      EdtFecFina, YsFecFina);

  BtnAceptar = PlaceControl<TButton>(this, u"BtnAceptar", this, {44, 78, 75, 25});
  BtnAceptar->setCaption(texts::kAccept);
  BtnAceptar->setDefault(true);
  BtnAceptar->OnClick = [this](TComponent*) { Accept(); };
  BtnCancelar = PlaceControl<TButton>(this, u"BtnCancelar", this, {128, 78, 75, 25});
  BtnCancelar->setCaption(texts::kCancel);
  BtnCancelar->setCancel(true);
  BtnCancelar->setModalResult(mrCancel);

  setRange(StartingRange());
}

TReportDateRange::~TReportDateRange() = default;

TField* TReportDateRange::startField() const { return CdsRango->FieldByName(kStartField); }

TField* TReportDateRange::endField() const { return CdsRango->FieldByName(kEndField); }

bool TReportDateRange::Execute() {
  if (Responder()) return Responder()(*this);
  return ShowModal() == mrOk;
}

bool TReportDateRange::Accept() {
  try {
    // Writes the text still being typed; a text that is no date is refused here.
    if (CdsRango->State() != TDataSetState::dsBrowse) CdsRango->Post();
  } catch (const std::exception& error) {
    Application->HandleException(error);
    return false;
  }
  const char16_t* refusal = nullptr;
  if (startField()->IsNull())
    refusal = texts::kNoStart;
  else if (endField()->IsNull())
    refusal = texts::kNoEnd;
  else if (std::floor(endField()->AsDateTime()) < std::floor(startField()->AsDateTime()))
    refusal = texts::kEndBeforeStart;
  if (refusal) {
    ShowMessage(refusal);
    return false;
  }
  setModalResult(mrOk);
  const ReportRange range = Range();
  try {
    SetUserSetting(kStartKey, ToQDate(range.start));
    SetUserSetting(kEndKey, ToQDate(range.end));
  } catch (...) {
    // Remembering is a convenience: the range accepted stands.
  }
  return true;
}

ReportRange TReportDateRange::Range() const {
  return {std::floor(startField()->AsDateTime()), std::floor(endField()->AsDateTime())};
}

// Edit is needed only from browse state, since a row being inserted or edited already takes
// values. The days stay unposted until Accept.
void TReportDateRange::setRange(const ReportRange& range) {
  if (CdsRango->State() == TDataSetState::dsBrowse) CdsRango->Edit();
  startField()->setAsDateTime(std::floor(range.start));
  endField()->setAsDateTime(std::floor(range.end));
}
