#include "suite/controls/YSDBQbe.h"

#include "platform/vcl/Application.h"
#include "suite/controls/ControlTexts.h"
#include "suite/controls/QbeCriteriaDialog.h"
#include "suite/controls/QbeStatement.h"

TYSDBQbe::TYSDBQbe(TComponent* owner) : TSpeedButton(owner) {}

TYSDBQbe::~TYSDBQbe() = default;

void TYSDBQbe::SetDataset(SClientDataSet* dataSet) {
  if (dataSet != dataSet_) {
    if (dataSet_) dataSet_->RemoveFreeNotification(this);
    dataSet_ = dataSet;
    if (dataSet_) dataSet_->FreeNotification(this);
  }
  // Runs for the dataset already bound as well, so binding it again re-reads its statement; the
  // accepted criteria survive.
  Inicializar(true);
}

void TYSDBQbe::Inicializar(bool keepCriteria) {
  base_ = written_ = dataSet_ ? dataSet_->CommandText() : UnicodeString();
  if (!keepCriteria) accepted_.clear();
  if (narrowed_) filterChanged(false);
}

void TYSDBQbe::Yquery(const UnicodeString& text) {
  dataSet();
  const bool was = narrowed_;
  narrowed_ = false;
  run(base_ + text, {});
  if (was) filterChanged(false);
}

TYQbeCriteria TYSDBQbe::Criteria() {
  SClientDataSet& ds = dataSet();
  if (ds.FieldCount() == 0) run(AddQbeCondition(base_, u"1 = 0"), {});
  TYQbeCriteria criteria = TYQbeCriteria::ForDataSet(ds);
  criteria.setDateFormat(dateFormat_);
  criteria.setUpperCase(upperCase_);
  if (!refrescar_) return criteria;
  for (const TQbeCriterion& last : accepted_) {
    if (TQbeCriterion* item = criteria.Find(last.fieldName)) {
      item->op = last.op;
      item->value = last.value;
    }
  }
  return criteria;
}

void TYSDBQbe::QueryByCriteria(const TYQbeCriteria& criteria) {
  dataSet();
  TYQbeCriteria checked = criteria;
  checked.setDateFormat(dateFormat_);
  checked.setUpperCase(upperCase_);
  const TQbeCondition condition = checked.buildCondition();
  accepted_ = checked.Items();
  SClientDataSet& ds = *dataSet_;
  if (!Filtered())
    wholeCount_ = ds.Active() && ds.CommandText() == base_ ? ds.RecordCount() : -1;
  else
    wholeCount_ = WholeCount();
  narrowed_ = false;
  run(AddQbeCondition(base_, condition.text), condition.params);
  filteredAtQuery_ = ds.RecordCount();
  filterChanged(!condition.text.isEmpty());
}

bool TYSDBQbe::Filtered() const {
  return narrowed_ && dataSet_ && dataSet_->Active() && dataSet_->CommandText() == written_;
}

int TYSDBQbe::WholeCount() const {
  const int rows = dataSet_ && dataSet_->Active() ? dataSet_->RecordCount() : 0;
  if (!Filtered()) return rows;
  return wholeCount_ < 0 ? -1 : wholeCount_ + rows - filteredAtQuery_;
}

void TYSDBQbe::QuitarFiltro() {
  dataSet();
  if (!Filtered()) return;
  accepted_.clear();
  narrowed_ = false;
  run(base_, {});
  filterChanged(false);
}

void TYSDBQbe::filterChanged(bool filtered) {
  narrowed_ = filtered;
  if (OnFilterChange) OnFilterChange(this);
}

void TYSDBQbe::Click() {
  TSpeedButton::Click();
  try {
    TYQbeCriteria criteria = Criteria();
    if (RunQbeCriteriaDialog(criteria)) QueryByCriteria(criteria);
  } catch (const std::exception& error) {
    Application->HandleException(error);
  }
}

void TYSDBQbe::Notification(TComponent* component, bool removing) {
  TSpeedButton::Notification(component, removing);
  if (removing && component == dataSet_) dataSet_ = nullptr;
}

SClientDataSet& TYSDBQbe::dataSet() {
  if (!dataSet_) throw EDatabaseError(controltexts::QbeNoDataSet(Name()));
  // With base "S" and last query "S WHERE x", an untouched dataset keeps "S" as base; if other
  // code writes "T", the base becomes "T".
  if (dataSet_->CommandText() != written_) base_ = written_ = dataSet_->CommandText();
  return *dataSet_;
}

void TYSDBQbe::run(const UnicodeString& statement, const std::vector<TQbeParameter>& params) {
  SClientDataSet& ds = *dataSet_;
  ds.Close();
  ds.setCommandText(statement);
  for (const TQbeParameter& p : params) {
    TParam* param = ds.ParamByName(p.name);
    param->setDataType(p.type);
    param->setValue(p.value);
  }
  // Recorded before Open(), so that after a failed open the button does not take its own query for
  // a new base statement.
  written_ = ds.CommandText();
  ds.Open();
}
