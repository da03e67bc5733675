#pragma once
// TYSDBQbe: the query-by-example button. It is bound to a remote dataset, whose statement
// at that moment becomes the base statement: every query starts from it, so queries never
// pile up. (A statement written into the dataset by someone else since the button's last
// query becomes the new base.)
//
// Yquery(text) reopens the dataset with `text` appended to the base statement as it
// stands: "" lists every row, " WHERE 1=0" (or " AND 1=0" after a WHERE) only the columns.
// The statement is written as an SClientDataSet takes it (the whole text at once), so
// the statement's own parameters keep their values.
// Click runs OnClick, then a modal dialog with one row per data field of the dataset (its
// display label, an operator, a value); on Aceptar the criteria (TYQbeCriteria) are checked
// (a value that does not convert is shown and the dialog stays open with every entry) and
// the dataset is reopened on the base statement narrowed by them (QbeStatement.h). The
// values reach the server only as the parameters :QBE1, :QBE2, ... (names this button
// keeps for itself), typed by their fields. An error of the query goes to
// Application->HandleException from the click.
//
// While the dataset shows the rows of accepted criteria, the button is Filtered(): it
// tells how many rows the whole list has (WholeCount) and QuitarFiltro reopens the
// dataset on the base statement; OnFilterChange tells of every change of either.
//
// SQLUpperCase: text comparisons ignore letter case. FormatoFecha: how typed dates read
// (default "dd/mm/yyyy"). Refrescar: the dialog starts with the criteria last accepted
// (on, the default) or empty (off). PermiteFiltro is kept for the forms that set it: the
// button always narrows by querying the server.
// Ownership: the dataset is borrowed; the button forgets it when it goes away.
// Thread rule: user-interface thread only.

#include <vector>

#include "platform/vcl/SpeedButton.h"
#include "suite/controls/ControlsExport.h"
#include "suite/controls/SClientDataSet.h"
#include "suite/controls/YQbeCriteria.h"

class YCONTROLS_EXPORT TYSDBQbe : public TSpeedButton {
 public:
  explicit TYSDBQbe(TComponent* owner);
  ~TYSDBQbe() override;

  // Binds `dataSet` (null for none) and takes its statement as the base statement.
  void SetDataset(SClientDataSet* dataSet);
  SClientDataSet* Dataset() const noexcept { return dataSet_; }
  // Takes the bound dataset's statement as the base statement again; unless
  // `keepCriteria`, forgets the criteria last accepted.
  void Inicializar(bool keepCriteria);
  const UnicodeString& BaseStatement() const noexcept { return base_; }

  // Raises EDatabaseError "El botón de consulta '<Name>' no tiene conjunto de datos"
  // without a dataset, and the dataset's errors.
  void Yquery(const UnicodeString& text);

  // The criteria the dialog starts with: one per data field of the dataset (whose columns
  // are opened first, without rows, when it has no fields), with the last accepted
  // entries under Refrescar. Raises as Yquery.
  TYQbeCriteria Criteria();
  // What accepting the dialog does: checks `criteria` (raising EConvertError with the
  // user-facing message, nothing queried) and reopens the dataset on the base statement
  // narrowed by them; they become the criteria last accepted. Raises as Yquery.
  void QueryByCriteria(const TYQbeCriteria& criteria);

  // Whether the dataset is open on the rows of criteria the clerk accepted (not on a
  // statement someone else wrote since, nor on Yquery's text).
  bool Filtered() const;
  // While Filtered: the rows of the whole list, as many as the dataset had on the base
  // statement before the first criteria, with the records inserted and deleted since; -1
  // when the dataset was not open on the base statement then. Not filtered: its rows.
  int WholeCount() const;
  // Lists every row again (the base statement), forgetting the accepted criteria; nothing
  // when not Filtered. Raises as Yquery.
  void QuitarFiltro();
  TNotifyEvent OnFilterChange;

  void Click() override;

  bool SQLUpperCase() const noexcept { return upperCase_; }
  void setSQLUpperCase(bool on) noexcept { upperCase_ = on; }
  const UnicodeString& FormatoFecha() const noexcept { return dateFormat_; }
  void setFormatoFecha(const UnicodeString& format) { dateFormat_ = format; }
  bool Refrescar() const noexcept { return refrescar_; }
  void setRefrescar(bool on) noexcept { refrescar_ = on; }
  bool PermiteFiltro() const noexcept { return permiteFiltro_; }
  void setPermiteFiltro(bool on) noexcept { permiteFiltro_ = on; }

  void Notification(TComponent* component, bool removing) override;

 private:
  // The bound dataset; a statement someone else wrote into it becomes the base statement.
  SClientDataSet& dataSet();
  // Reopens the dataset on `statement` with the parameters of a condition.
  void run(const UnicodeString& statement, const std::vector<TQbeParameter>& params);
  // The filter starts, changes or ends.
  void filterChanged(bool filtered);

  SClientDataSet* dataSet_ = nullptr;
  UnicodeString base_;
  UnicodeString written_;  // the statement of the button's last query
  std::vector<TQbeCriterion> accepted_;
  UnicodeString dateFormat_ = u"dd/mm/yyyy";
  bool upperCase_ = false;
  bool refrescar_ = true;
  bool permiteFiltro_ = true;
  bool narrowed_ = false;
  int wholeCount_ = -1;      // the whole list's rows when the filter started
  int filteredAtQuery_ = 0;  // the rows the last criteria gave
};
