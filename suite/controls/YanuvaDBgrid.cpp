#include "suite/controls/YanuvaDBgrid.h"

#include <QWidget>
#include <algorithm>

#include "platform/rtl/StringUtils.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/UserSettings.h"
#include "platform/vcl/WidgetBinding.h"
#include "suite/controls/ControlTexts.h"
#include "suite/controls/YGridModel.h"
#include "suite/controls/YGridView.h"

namespace {

bool editing(TDataSetState state) {
  return state == TDataSetState::dsEdit || state == TDataSetState::dsInsert;
}

// False for null as well, so code behind a true result may dereference the dataset.
bool active(const TDataSet* dataSet) { return dataSet && dataSet->Active(); }

QString settingsPath(const UnicodeString& key) {
  return QStringLiteral("grid/") + toQString(key) + QStringLiteral("/columns");
}

}  // namespace

TYanuvaDBgrid::TYanuvaDBgrid(TComponent* owner)
    : TWinControl(owner),
      columns_(*this),
      defaultColumns_(*this),
      options_{TDBGridOption::dgEditing,     TDBGridOption::dgTitles,
               TDBGridOption::dgIndicator,   TDBGridOption::dgColumnResize,
               TDBGridOption::dgColLines,    TDBGridOption::dgRowLines,
               TDBGridOption::dgTabs,        TDBGridOption::dgConfirmDelete,
               TDBGridOption::dgCancelOnExit} {
  setBounds(0, 0, 320, 120);
}

TYanuvaDBgrid::~TYanuvaDBgrid() {
  saveSettings();
  // The widget may still call back (focus leaving it as it goes): it goes first.
  destroyWidget();
}

void TYanuvaDBgrid::setDataSource(TDataSource* source) {
  if (source == DataSource()) return;
  watch_.watch(source);
  TDataLink::setDataSource(source);
  recordsChanged();
  relayout();
}

void TYanuvaDBgrid::Notification(TComponent* component, bool removing) {
  TWinControl::Notification(component, removing);
  if (!watch_.gone(component, removing)) return;
  recordsChanged();
  relayout();
}

std::vector<TYGridVisibleColumn> TYanuvaDBgrid::visibleColumns() const {
  std::vector<TYGridVisibleColumn> out;
  out.reserve(shown_.size());
  for (const int index : visualOrder()) {
    const TYGridColumn* column = shown_[static_cast<size_t>(index)];
    out.push_back({column, column->Field(), column->Title()});
  }
  return out;
}

void TYanuvaDBgrid::setOptions(const TDBGridOptions& options) {
  options_ = options;
  changed();
}

void TYanuvaDBgrid::setTextColumnsFill(bool fill) {
  textColumnsFill_ = fill;
  if (YGridView* view = gridView()) view->layoutColumns();
}

void TYanuvaDBgrid::setColorFilaA(TColor color) {
  colorFilaA_ = color;
  changed();
}

void TYanuvaDBgrid::setColorFilaB(TColor color) {
  colorFilaB_ = color;
  changed();
}

void TYanuvaDBgrid::setColorFoco(TColor color) {
  colorFoco_ = color;
  changed();
}

void TYanuvaDBgrid::setSettingsKey(const UnicodeString& key) {
  settingsKey_ = key;
  columnOrder_.clear();
  rememberedWidths_.clear();
  if (key.isEmpty()) return;
  // "FIELD=width" per column, left to right.
  for (const QString& entry : UserSetting(settingsPath(key)).toStringList()) {
    const qsizetype equals = entry.lastIndexOf(u'=');
    bool number = false;
    const int width = equals > 0 ? entry.mid(equals + 1).toInt(&number) : 0;
    if (!number || width < 0) continue;
    const UnicodeString field = fromQString(entry.left(equals));
    columnOrder_.push_back(field);
    rememberedWidths_.emplace_back(field, width);
  }
  relayout();
}

void TYanuvaDBgrid::saveSettings() const {
  if (settingsKey_.isEmpty() || shown_.empty()) return;
  QStringList entries;
  for (const int column : visualOrder()) {
    const TYGridColumn* shown = shown_[static_cast<size_t>(column)];
    entries << toQString(shown->FieldName()) + u'=' + QString::number(shown->Width());
  }
  try {
    SetUserSetting(settingsPath(settingsKey_), entries);
  } catch (...) {
    // Remembering is a convenience: a settings file that cannot be written loses nothing.
  }
}

void TYanuvaDBgrid::DblClick() {
  if (OnDblClick) OnDblClick(this);
}

int TYanuvaDBgrid::FirstVisibleRow() const {
  const YGridView* view = gridView();
  return view ? view->firstVisibleRow() : -1;
}

int TYanuvaDBgrid::VisibleRowCount() const {
  const YGridView* view = gridView();
  return view ? view->visibleRowCount() : 0;
}

void TYanuvaDBgrid::setFirstVisibleRow(int row) {
  if (YGridView* view = gridView()) view->setFirstVisibleRow(row);
}

QWidget* TYanuvaDBgrid::createWidget(QWidget* container) { return new YGridView(this, container); }

void TYanuvaDBgrid::syncWidget() {
  TWinControl::syncWidget();
  YGridView* view = gridView();
  // The component's name stands in only while no accessible name has been set.
  if (AccessibleName().isEmpty()) view->setAccessibleName(toQString(Name()));
  view->applyOptions();
}

// The cast holds because createWidget() makes nothing but a YGridView. The result can be null,
// which the methods that may run without a widget test for.
YGridView* TYanuvaDBgrid::gridView() const noexcept { return static_cast<YGridView*>(widget()); }

// --- following the data source ---------------------------------------------------------

void TYanuvaDBgrid::ActiveChanged() {
  recordsChanged();
  relayout();
}

void TYanuvaDBgrid::DataSetChanged() {
  const TDataSet* dataSet = DataSet();
  const int count = active(dataSet) ? dataSet->RecordCount() : 0;
  const TDataSetState state = dataSet ? dataSet->State() : TDataSetState::dsInactive;
  // A move of the cursor keeps the calculated rows; records added, removed or stored
  // (a state change) do not.
  if (count != lastRecordCount_ || state != lastState_) recordsChanged();
  YGridView* view = gridView();
  if (!view) return;
  // An insertion adds a displayed row that RecordCount() does not count: with 10 records
  // displayRowCount() gives 11 against the model's 10, and the view has to reload. With equal
  // counts a repaint is enough, and the view then follows the dataset's cursor.
  if (view->gridModel().rowCount() != displayRowCount()) {
    view->reload();
  } else {
    view->gridModel().refreshAll();
    view->followCurrent();
  }
}

void TYanuvaDBgrid::RecordChanged(TField*) {
  if (YGridView* view = gridView()) view->gridModel().refreshRow(currentRow());
}

void TYanuvaDBgrid::columnsChanged(const TYGridColumns& columns) {
  // Changes to defaultColumns_ are ignored, because relayout() itself clears and refills that list
  // and would otherwise be called again from within.
  if (&columns == &columns_) relayout();
}

void TYanuvaDBgrid::relayout() {
  defaultColumns_.Clear();
  const TDataSet* dataSet = DataSet();
  if (columns_.Count() == 0 && active(dataSet)) {
    for (int i = 0; i < dataSet->FieldCount(); ++i)
      if (dataSet->Fields(i)->Visible()) defaultColumns_.Add(dataSet->Fields(i)->FieldName());
  }
  const TYGridColumns& source = columns_.Count() > 0 ? columns_ : defaultColumns_;
  shown_.clear();
  for (int i = 0; i < source.Count(); ++i)
    if (source[i]->Visible()) shown_.push_back(source[i]);
  applyRememberedWidths();
  if (YGridView* view = gridView()) view->reload();
}

// Takes the count and state that DataSetChanged() compares with next time. The dirty flag makes
// ensureWindow() calculate again even at an unchanged scroll position, and emptying failedRows_
// gives those rows another try.
void TYanuvaDBgrid::recordsChanged() noexcept {
  const TDataSet* dataSet = DataSet();
  lastRecordCount_ = active(dataSet) ? dataSet->RecordCount() : 0;
  lastState_ = dataSet ? dataSet->State() : TDataSetState::dsInactive;
  windowDirty_ = true;
  paintErrorShown_ = false;
  failedRows_.clear();
}

void TYanuvaDBgrid::columnResized(int column, int width) {
  if (column < 0 || column >= static_cast<int>(shown_.size())) return;
  TYGridColumn* shown = shown_[static_cast<size_t>(column)];
  shown->widthFromWidget(width);
  for (auto& [field, remembered] : rememberedWidths_)
    if (SameText(field, shown->FieldName())) remembered = shown->Width();
}

void TYanuvaDBgrid::columnsMoved(const std::vector<int>& order) {
  columnOrder_.clear();
  for (const int column : order)
    if (column >= 0 && column < static_cast<int>(shown_.size()))
      columnOrder_.push_back(shown_[static_cast<size_t>(column)]->FieldName());
}

std::vector<int> TYanuvaDBgrid::visualOrder() const {
  std::vector<int> order;
  std::vector<bool> placed(shown_.size(), false);
  for (const UnicodeString& field : columnOrder_)
    for (size_t i = 0; i < shown_.size(); ++i)
      if (!placed[i] && SameText(shown_[i]->FieldName(), field)) {
        placed[i] = true;
        order.push_back(static_cast<int>(i));
        break;
      }
  for (size_t i = 0; i < shown_.size(); ++i)
    if (!placed[i]) order.push_back(static_cast<int>(i));
  return order;
}

void TYanuvaDBgrid::applyRememberedWidths() {
  for (TYGridColumn* shown : shown_)
    for (const auto& [field, width] : rememberedWidths_)
      if (SameText(field, shown->FieldName())) shown->widthFromWidget(width);
}

// --- rows and cells for the widget's model ---------------------------------------------

int TYanuvaDBgrid::displayRowCount() const {
  const TDataSet* dataSet = DataSet();
  if (!active(dataSet)) return 0;
  return dataSet->RecordCount() + (dataSet->State() == TDataSetState::dsInsert ? 1 : 0);
}

int TYanuvaDBgrid::currentRow() const {
  const TDataSet* dataSet = DataSet();
  if (!active(dataSet)) return -1;
  // During an insertion the current row is the extra last one: with 10 records it is row 10, for
  // which displayRowCount() gives 11 rows.
  if (dataSet->State() == TDataSetState::dsInsert) return dataSet->RecordCount();
  // RecNo() counts from 1, so record 5 is row 4, and a RecNo() of 0 yields the -1 that means no
  // row.
  return dataSet->RecNo() - 1;
}

bool TYanuvaDBgrid::isInsertRow(int row) const {
  const TDataSet* dataSet = DataSet();
  return active(dataSet) && dataSet->State() == TDataSetState::dsInsert &&
         row == dataSet->RecordCount();
}

UnicodeString TYanuvaDBgrid::cellText(int row, int column, bool forEditing) {
  TDataSet* dataSet = DataSet();
  if (!active(dataSet) || column < 0 || column >= static_cast<int>(shown_.size())) return {};
  TField* field = shown_[static_cast<size_t>(column)]->Field();
  if (!field) return {};
  const bool inserted = isInsertRow(row);
  // A row that failed once stays blank without another attempt, so repaints do not repeat the
  // failing calculation. The insert row is exempt, because it has no place among the posted
  // records.
  if (!inserted && (row < 0 || row >= dataSet->RecordCount() || failedRows_.contains(row)))
    return {};
  // The window has to be calculated before DisplayRow reads the row below.
  if (!inserted) ensureWindow();
  try {
    if (inserted) return forEditing ? field->Text() : field->DisplayText();
    // The field reads record row + 1 through this object, so the text has to be taken while it is
    // in scope.
    TDataSet::DisplayRow view(*dataSet, row + 1);
    return forEditing ? field->Text() : field->DisplayText();
  } catch (const std::exception&) {
    // Marks the whole row, so its other cells also come back empty from now on, not just the one
    // that failed.
    failedRows_.insert(row);
    reportPaintError(std::current_exception());
    return {};
  }
}

TColor TYanuvaDBgrid::cellColor(int row, int column) const {
  // With no current record currentRow() is -1 and no painted row matches. A focus colour of
  // clDefault lets the current row fall through to its stripe colour.
  if (row == currentRow() && colorFoco_ != clDefault) {
    if (options_.contains(TDBGridOption::dgRowSelect)) return colorFoco_;
    const YGridView* view = gridView();
    if (view && view->currentIndex().column() == column) return colorFoco_;
  }
  return row % 2 == 0 ? colorFilaA_ : colorFilaB_;
}

bool TYanuvaDBgrid::isNumeric(int column) const {
  if (column < 0 || column >= static_cast<int>(shown_.size())) return false;
  const TField* field = shown_[static_cast<size_t>(column)]->Field();
  if (!field) return false;
  const TFieldType type = field->DataType();
  return type == TFieldType::ftSmallint || type == TFieldType::ftInteger ||
         type == TFieldType::ftFloat;
}

bool TYanuvaDBgrid::canEdit(int column) const {
  if (!options_.contains(TDBGridOption::dgEditing) || TDataLink::ReadOnly()) return false;
  if (column < 0 || column >= static_cast<int>(shown_.size())) return false;
  const TYGridColumn* gridColumn = shown_[static_cast<size_t>(column)];
  const TField* field = gridColumn->Field();
  if (gridColumn->ReadOnly() || !field || field->ReadOnly()) return false;
  // Fields that are not stored data, such as calculated ones, and blobs are not edited as cell
  // text.
  if (field->FieldKind() != TFieldKind::fkData || field->DataType() == TFieldType::ftBlob)
    return false;
  const TDataSource* source = DataSource();
  // A dataset already editing is enough by itself; otherwise the source has to allow automatic
  // editing and be browsing, so that an edit can be started.
  return Editing() || (source->AutoEdit() && source->State() == TDataSetState::dsBrowse);
}

bool TYanuvaDBgrid::writeCell(int row, int column, const UnicodeString& text) {
  if (!canEdit(column)) return false;
  TField* field = shown_[static_cast<size_t>(column)]->Field();
  try {
    // The field reads and writes the current record, so the dataset has to stand on this row
    // before the comparison and the write.
    if (row != currentRow()) chooseRow(row);
    // Unchanged text counts as written without entering edit mode, so closing an editor untouched
    // leaves a browsing dataset browsing.
    if (field->Text() == text) return true;
    if (!TDataLink::Edit()) return false;
    field->setText(text);
    return true;
  } catch (const std::exception&) {
    reportError(std::current_exception());
    return false;
  }
}

UnicodeString TYanuvaDBgrid::indicator(int row) const {
  // For a row of 0 or more, passing this test implies an active dataset, since currentRow() is -1
  // otherwise; the next line relies on that to dereference it.
  if (row != currentRow()) return {};
  const TDataSetState state = DataSet()->State();
  return controltexts::GridIndicator(editing(state), state == TDataSetState::dsInsert);
}

// --- actions of the widget ----------------------------------------------------------------

void TYanuvaDBgrid::chooseRow(int row) {
  TDataSet* dataSet = DataSet();
  // Only posted records can be chosen: with 10 of them, rows 0 to 9 become record numbers 1 to 10,
  // and the insert row 10 is refused. Choosing the current row again does not touch the dataset.
  if (!active(dataSet) || row < 0 || row >= dataSet->RecordCount() || row == currentRow()) return;
  dataSet->setRecNo(row + 1);
}

void TYanuvaDBgrid::cancelRecord() {
  TDataSet* dataSet = DataSet();
  if (active(dataSet) && editing(dataSet->State())) dataSet->Cancel();
}

void TYanuvaDBgrid::deleteRecord() {
  TDataSet* dataSet = DataSet();
  if (!options_.contains(TDBGridOption::dgEditing) || TDataLink::ReadOnly()) return;
  if (!active(dataSet) || dataSet->IsEmpty()) return;
  // Asked after the other tests, so the user is not asked to confirm a deletion that the grid
  // would then refuse.
  if (options_.contains(TDBGridOption::dgConfirmDelete) && !Confirm(controltexts::ConfirmDelete()))
    return;
  dataSet->Delete();
}

void TYanuvaDBgrid::leftGrid() {
  TDataSet* dataSet = DataSet();
  // An insertion with entered values stays open, so they are not lost when focus leaves the grid.
  if (options_.contains(TDBGridOption::dgCancelOnExit) && active(dataSet) &&
      dataSet->State() == TDataSetState::dsInsert && !dataSet->Modified())
    dataSet->Cancel();
}

void TYanuvaDBgrid::ensureWindow() {
  TDataSet* dataSet = DataSet();
  const YGridView* view = gridView();
  // Returning here leaves windowDirty_ as it is, so a window skipped while controls are disabled
  // is still calculated at a later paint.
  if (!active(dataSet) || !view || dataSet->ControlsDisabled()) return;
  const int first = view->firstVisibleRow();
  const int count = view->visibleRowCount();
  if (first < 0 || count <= 0) return;
  if (!windowDirty_ && first == windowFirst_ && count == windowCount_) return;
  // The window is recorded before it is calculated. cellText() comes here for one cell after
  // another, and a calculation that throws would otherwise be repeated for each of them.
  windowDirty_ = false;
  windowFirst_ = first;
  windowCount_ = count;
  // The visible rows may include the insert row, which has no posted record: with first 8, count 3
  // and 10 records, only 2 are calculated, records 9 and 10.
  const int posted = std::min(count, dataSet->RecordCount() - first);
  if (posted <= 0) return;
  try {
    dataSet->CalcRowWindow(first + 1, posted);
  } catch (const std::exception&) {
    reportPaintError(std::current_exception());
  }
}

void TYanuvaDBgrid::reportPaintError(std::exception_ptr error) {
  if (paintErrorShown_) return;
  // Set before reporting, so further failures stay silent until recordsChanged() clears the flag.
  paintErrorShown_ = true;
  reportError(std::move(error));
}

void TYanuvaDBgrid::reportError(std::exception_ptr error) {
  if (YGridView* view = gridView()) {
    view->reportLater(std::move(error));
    return;
  }
  try {
    // Rethrown only to get from the pointer to the exception object that HandleException() takes.
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    Application->HandleException(e);
  }
}
