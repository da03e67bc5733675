/*
 * Builds the base report form in code: datasets, printer dialog, export filters and the report
 * with its bands. Derived forms pass their own name to the second constructor and alter the
 * finished parts in their own bodies.
 */
#include "module/reports/RptReporteMaestro.h"

#include "platform/report/PrinterSetupDialog.h"
#include "platform/report/QRCSVFilter.h"
#include "platform/report/QRHTMLFilter.h"
#include "platform/report/QRTextFilter.h"
#include "platform/report/QuickRep.h"
#include "suite/controls/SClientDataSet.h"

namespace {

SClientDataSet* RemoteDataSet(TComponent* form, const char16_t* name, const char16_t* provider) {
  auto* dataSet = new SClientDataSet(form);
  dataSet->setName(UnicodeString(name));
  dataSet->setProviderName(UnicodeString(provider));
  dataSet->Company = 0;
  dataSet->SAuditFields = true;
  return dataSet;
}

// The form passed as owner frees the component, so the members keep plain pointers.
template <class T>
T* Named(TComponent* form, const char16_t* name) {
  auto* component = new T(form);
  component->setName(UnicodeString(name));
  return component;
}

}  // namespace

TRptReporteMaestro::TRptReporteMaestro(TComponent* owner)
    : TRptReporteMaestro(owner, UnicodeString(u"RptReporteMaestro")) {}

TRptReporteMaestro::TRptReporteMaestro(TComponent* owner, const UnicodeString& name)
    : TForm(owner) {
  setName(name);
  createDataSetsAndFilters();  // first: the company header's fields read QryEmpresa
  createReport();
  createPageHeader();
  createColumnHeader();
  createDetailAndSummary();
  createPageFooter();
  // FormCreate is virtual: fired after construction, the event reaches a derived form's override,
  // whereas a direct call here would run this class's empty one.
  OnCreate = [this](TComponent* sender) { FormCreate(sender); };
}

TRptReporteMaestro::~TRptReporteMaestro() = default;

void TRptReporteMaestro::FormCreate(TComponent*) {}

void TRptReporteMaestro::QCKReporteBeforePrint(TComponent*, bool&) {}

void TRptReporteMaestro::createReport() {
  // The page, options, fonts, printer and preview keep the engine's settings, which are
  // the suite's: Letter portrait, 10 mm margins, one column, Arial 10.
  QCKReporte = Named<TQuickRep>(this, u"QCKReporte");
  // printReport goes on by reference, so the handler can change the caller's flag; the empty one
  // leaves it as it came.
  QCKReporte->OnBeforePrint = [this](TComponent* sender, bool& printReport) {
    QCKReporteBeforePrint(sender, printReport);
  };
}

void TRptReporteMaestro::createDataSetsAndFilters() {
  QryEmpresa = RemoteDataSet(this, u"QryEmpresa", u"DtsPEmpresa");
  // :CODEMPR is a named parameter, given its value apart from this text.
  QryEmpresa->setCommandText(UnicodeString(
      u" SELECT NOM_EMPR, NIT_EMPR, BMP_REPO  FROM GN_EMPRE  WHERE COD_EMPR = :CODEMPR "));
  // Gets a name and a provider but no command text, unlike QryEmpresa.
  QryTemp = RemoteDataSet(this, u"QryTemp", u"DtsPTemporal");
  PrinterSetupDialog1 = Named<TPrinterSetupDialog>(this, u"PrinterSetupDialog1");
  QRTextFilter1 = Named<TQRTextFilter>(this, u"QRTextFilter1");
  QRHTMLFilter1 = Named<TQRHTMLFilter>(this, u"QRHTMLFilter1");
  QRHTMLFilter1->Encoding = TQRExportEncoding::ANSI;
  QRCSVFilter1 = Named<TQRCSVFilter>(this, u"QRCSVFilter1");
}
