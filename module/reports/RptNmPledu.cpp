#include "module/reports/RptNmPledu.h"

TRptNmPledu::TRptNmPledu(TComponent* owner)
    : TRptReporteMaestro(owner, UnicodeString(u"RptNmPledu")) {}

TRptNmPledu::~TRptNmPledu() = default;
