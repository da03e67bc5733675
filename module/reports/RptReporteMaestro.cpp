#include "module/reports/RptReporteMaestro.h"

TRptReporteMaestro::TRptReporteMaestro(TComponent* owner)
    : TRptReporteMaestro(owner, UnicodeString(u"RptReporteMaestro")) {}

TRptReporteMaestro::TRptReporteMaestro(TComponent* owner, const UnicodeString& name)
    : TForm(owner) {
  setName(name);
}

TRptReporteMaestro::~TRptReporteMaestro() = default;
