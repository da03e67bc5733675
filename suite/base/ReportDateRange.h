#pragma once
// TReportDateRange: the small modal dialog "ReportDateRange" in which the clerk chooses the
// days a report covers: the first day (Fecha inicial) and the last (Fecha final), each a
// date edit with the suite's calendar button beside it, and Aceptar and Cancelar. The days
// start as the range last accepted, remembered between runs (UserSettings.h); the first
// time at the first and the last day of the current month.
//
// Aceptar (or Enter) writes what was typed and accepts only a whole range: a day missing,
// a text that is no date (the field's own message, through the application's standard
// error display) and a last day before the first are refused with their message, and the
// dialog stays open with what the clerk entered. Cancelar (or Escape, or closing the
// window) gives up. Tests and scripts answer instead of the clerk through
// SetReportDateRangeResponder.
//
// The days are held in the dialog's own in-memory dataset CdsRango, which the edits and
// the calendar buttons work on. Ownership: the dialog owns every component below; the
// members stay valid for its life. Thread rule: user-interface thread only.

#include <functional>

#include "platform/db/TClientDataSet.h"
#include "platform/db/TDataSource.h"
#include "platform/vcl/Button.h"
#include "platform/vcl/DBEdit.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Label.h"
#include "suite/base/BaseExport.h"
#include "suite/base/ReportStatement.h"
#include "suite/base/SessionGlobals.h"
#include "suite/controls/YsFecha.h"

class YBASE_EXPORT TReportDateRange : public TForm {
 public:
  // Requires: created through Create<T>().
  explicit TReportDateRange(TComponent* owner);
  ~TReportDateRange() override;

  // Shows the dialog modal (or asks the responder); true when a range was accepted, which
  // Range() then holds.
  bool Execute();
  // What Aceptar does (see above): true, with the dialog's result mrOk, for a whole range;
  // false, with the refusal shown and nothing lost, otherwise.
  bool Accept();

  // The days entered. Requires: both days entered (as after an accepted Execute).
  ReportRange Range() const;
  // Puts both days into the edits, as the clerk would.
  void setRange(const ReportRange& range);

  TClientDataSet* CdsRango;
  TDataSource* DtsRango;
  TLabel* LblFecInic;
  TDBEdit* EdtFecInic;
  TYsFecha* YsFecInic;
  TLabel* LblFecFina;
  TDBEdit* EdtFecFina;
  TYsFecha* YsFecFina;
  TButton* BtnAceptar;
  TButton* BtnCancelar;

 private:
  TField* startField() const;
  TField* endField() const;
};

// While set, Execute calls `responder` with the dialog (built, not shown) instead of
// showing it, and returns its answer; a responder that means Aceptar calls Accept. An
// empty function brings the dialog back.
using ReportDateRangeResponder = std::function<bool(TReportDateRange& dialog)>;
YBASE_EXPORT void SetReportDateRangeResponder(ReportDateRangeResponder responder);
