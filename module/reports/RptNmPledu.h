#pragma once
// TRptNmPledu: the plan report form "RptNmPledu", the master report form with the plan
// record's layout: the company header moved and widened, the column header and footer
// lowered, and on a taller detail band the plan's employee, beneficiary, third party,
// concept, value and payment date, read from the plan dataset "DtmNmPledu.QrzUvAraru".
// It adds an empty title band, a framed group footer no group refers to and a child band
// without a parent. The module never prints it; the window uses its PrinterSetupDialog1.
// The plan dataset binds by name: while no data module "DtmNmPledu" exists the report and
// its data texts have no dataset (and bind when it comes); when it goes they let go of it.
// Ownership: owned by the Application; the form owns every component below and the
// members stay valid for its life.
// Thread rule: user-interface thread only.

#include "module/reports/RptReporteMaestro.h"

class TDataSet;
class TQRChildBand;

class TRptNmPledu : public TRptReporteMaestro {
 public:
  // Requires: created through Create<T>().
  explicit TRptNmPledu(TComponent* owner);
  ~TRptNmPledu() override;

  TQRLabel* QRLabel1;
  TQRDBText* QRDBText1;
  TQRLabel* QRLabel5;
  TQRDBText* QRDBText5;
  TQRDBText* QRDBText6;
  TQRShape* QRShape7;
  TQRLabel* QRLabel2;
  TQRDBText* QRDBText2;
  TQRLabel* QRLabel6;
  TQRDBText* QRDBText7;
  TQRDBText* QRDBText8;
  TQRLabel* QRLabel3;
  TQRDBText* QRDBText3;
  TQRLabel* QRLabel7;
  TQRDBText* QRDBText9;
  TQRDBText* QRDBText10;
  TQRLabel* QRLabel4;
  TQRDBText* QRDBText4;
  TQRLabel* QRLabel8;
  TQRDBText* QRDBText11;
  TQRLabel* QRLabel9;
  TQRDBText* QRDBText12;
  TQRLabel* QRLabel10;
  TQRDBText* QRDBText13;

  TQRBand* QRBand1;

  TQRBand* QRBndBase;
  TQRShape* QRShape10;
  // The right border, top to bottom.
  TQRShape* QRShape9;
  TQRShape* QRShape11;
  TQRShape* QRShape12;
  TQRShape* QRShape13;
  TQRShape* QRShape16;
  TQRShape* QRShape48;
  TQRShape* QRShape49;
  TQRShape* QRShape52;
  TQRShape* QRShape53;
  // The left border, top to bottom.
  TQRShape* QRShape54;
  TQRShape* QRShape55;
  TQRShape* QRShape56;
  TQRShape* QRShape57;
  TQRShape* QRShape58;
  TQRShape* QRShape59;
  TQRShape* QRShape60;
  TQRShape* QRShape61;

  TQRChildBand* QRChildBand1;

  // Binds the report to the plan dataset, runs the master's handler, then titles the
  // report "NOMINA - Plan Educacional" and its description "Plan Educacional".
  void FormCreate(TComponent* sender) override;

 private:
  void changeInheritedParts();
  void createDetailParts();
  void createAddedBands();
  // The plan dataset for the report and every data text of the detail band; null: none.
  void bindPlans(TDataSet* plans);
};
