// The data module's plan report: its components, with the filters' settings, and the
// get-value event that gives the report the session's program name and user.

#include "module/data/DtmNmPledu.h"
#include "module/data/PlanReportTemplate.h"
#include "module/window/FrmNmPledu.h"
#include "platform/report/ReportTemplateFile.h"

namespace {

// Creates a wrapper with no dataset attached; createReport supplies one directly or through a
// reference. The user name is what a report addresses its data by, so it has to match the
// template.
TfrxDBDataset* wrapper(TComponent* owner, const char16_t* name, const char16_t* userName) {
  auto* dataSet = new TfrxDBDataset(owner);
  dataSet->setName(name);
  dataSet->setUserName(userName);
  dataSet->setDescription(userName);
  // The window goes on working with these datasets, so a report run must not close them.
  dataSet->setCloseDataSource(false);
  return dataSet;
}

}  // namespace

// Needs QrzUvAraru to exist already, because its pointer is handed over at once. The wrappers and
// filters come before the report, which takes pointers to them; all are owned by this data module.
void TDtmNmPledu::createReport() {
  frxQryGnEmpre = wrapper(this, u"frxQryGnEmpre", u"QryGnEmpre");
  frxQrzUvAraru = wrapper(this, u"frxQrzUvAraru", u"QrzUvAraru");
  frxQrzUvAraru->setDataSet(QrzUvAraru);

  frxPDFExport1 = new TfrxPDFExport(this);
  frxPDFExport1->setName(u"frxPDFExport1");
  frxPDFExport1->UseFileCache = true;
  frxPDFExport1->ShowProgress = true;
  frxPDFExport1->OverwritePrompt = false;
  frxPDFExport1->DataOnly = false;
  frxPDFExport1->PrintOptimized = false;
  frxPDFExport1->Outline = false;
  frxPDFExport1->Background = false;
  frxPDFExport1->HTMLTags = true;
  frxPDFExport1->Quality = 95;
  frxPDFExport1->Transparency = false;
  frxPDFExport1->PDFA = false;

  frxJPEGExport1 = new TfrxJPEGExport(this);
  frxJPEGExport1->setName(u"frxJPEGExport1");
  frxJPEGExport1->UseFileCache = true;
  frxJPEGExport1->ShowProgress = true;
  frxJPEGExport1->OverwritePrompt = false;
  frxJPEGExport1->DataOnly = false;

  frxNmPledu = new TfrxReport(this);
  frxNmPledu->setName(u"frxNmPledu");
  frxNmPledu->setTemplate(ParseReportTemplate(PlanReportTemplateJson()));
  frxNmPledu->addDataSet(frxQryGnEmpre);
  frxNmPledu->addDataSet(frxQrzUvAraru);
  frxNmPledu->setPdfExport(frxPDFExport1);
  frxNmPledu->setJpegExport(frxJPEGExport1);
  frxNmPledu->PrinterName = u"Por defecto";
  frxNmPledu->PreviewZoomPercent = 100;
  frxNmPledu->OnGetValue = [this](const UnicodeString& name, Variant& value) {
    frxNmPleduGetValue(name, value);
  };

  // The companies dataset belongs to a window created later, so this wrapper stays empty until the
  // name resolves. A target that is null or no TDataSet leaves it with a null dataset.
  BindReference(this, u"FrmNmPledu.CdsGnEmpre", [this](TComponent* target) {
    frxQryGnEmpre->setDataSet(dynamic_cast<TDataSet*>(target));
  });
}

void TDtmNmPledu::frxNmPleduGetValue(const UnicodeString& VarName, Variant& Value) {
  // The window is asked for only on a match, so other names resolve without one.
  if (VarName == u"gStNomProg") Value = Variant(mainWindow().getNombProg());
  if (VarName == u"gStCodUsua") Value = Variant(mainWindow().CodiUsua());
}
