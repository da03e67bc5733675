// The plan window's report commands: print and preview of the plan report, the printer
// set-up, and the reports command's date range written into the plan statement.

#include "module/window/FrmNmPledu.h"
#include "platform/report/FrxReport.h"
#include "platform/report/PrinterSetupDialog.h"
#include "platform/rtl/StringUtils.h"
#include "platform/vcl/Application.h"

namespace {

constexpr const char16_t* kPlans = u"DtmNmPledu.QrzUvAraru";
constexpr const char16_t* kReport = u"DtmNmPledu.frxNmPledu";
constexpr const char16_t* kPrinterSetup = u"RptNmPledu.PrinterSetupDialog1";

constexpr const char16_t* kCompany = u":P_COD_EMPR";
constexpr const char16_t* kStart = u":P_FEC_INIC";
constexpr const char16_t* kEnd = u":P_FEC_FINA";

// The cast yields null both for a missing component and for one of another type, so either raises
// the same error. The caller gets a reference, not ownership.
template <class T>
T& Named(const char16_t* path) {
  auto* component = dynamic_cast<T*>(FindGlobalComponent(path));
  if (!component) throw Exception(u"No existe el componente " + UnicodeString(path));
  return *component;
}

// The plan dataset's controls stay disabled while it lives.
class ControlsDisabled {
 public:
  explicit ControlsDisabled(TDataSet& data) : data_(data) { data_.DisableControls(); }
  ~ControlsDisabled() { data_.EnableControls(); }
  // A copy would call EnableControls a second time for one DisableControls, so copying is barred.
  ControlsDisabled(const ControlsDisabled&) = delete;
  ControlsDisabled& operator=(const ControlsDisabled&) = delete;

 private:
  TDataSet& data_;
};

}  // namespace

void TFrmNmPledu::BtnReporteClick(TComponent* Sender) {
  const bool preview = Sender == spbPreview() || Sender == Imprimir1();
  auto& report = Named<TfrxReport>(kReport);
  // The engine walks the plans: the clerk is on his plan again afterwards.
  const TYGridPlace place = KeepPlace();
  const ControlsDisabled still(Named<TDataSet>(kPlans));
  if (preview)
    report.ShowReport(true);
  else
    report.Print();
}

void TFrmNmPledu::PrepararPgina1Click(TComponent* /*Sender*/) {
  Named<TPrinterSetupDialog>(kPrinterSetup).Execute();
}

void TFrmNmPledu::SpdBttnReportesClick(TComponent* Sender) {
  SClientDataSet* plans = &Named<SClientDataSet>(kPlans);
  const auto contains = [plans](const char16_t* placeholder) {
    // Searches a capitalised copy, so any spelling of the placeholder counts; position 0 is a hit
    // too.
    return UpperCase(plans->CommandText()).indexOf(placeholder) >= 0;
  };
  const auto replace = [plans](const char16_t* placeholder, const UnicodeString& value) {
    // Each replacement rewrites the statement at once, and the next test reads the new text.
    plans->setCommandText(ReplaceAll(plans->CommandText(), placeholder, value));
  };
  UnicodeString start, end;
  // The company goes in as bare digits, so company 7 is written as 7, while the dates below get
  // quotes.
  if (contains(kStart)) replace(kCompany, IntToStr(Application->Tag()));
  if (contains(kStart) && contains(kEnd)) {
    start = plans->ParamByName(u"P_FEC_INIC")->AsString();
    end = plans->ParamByName(u"P_FEC_FINA")->AsString();
  }
  // The tests above look for kStart in the text, so it may be replaced only after them.
  if (contains(kStart)) replace(kStart, QuotedStr(start));
  if (contains(kEnd)) replace(kEnd, QuotedStr(end));
  TfrmFormaMaestro::SpdBttnReportesClick(Sender);
  plans->Open();
}
