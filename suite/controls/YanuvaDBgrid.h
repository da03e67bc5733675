#pragma once
// TYanuvaDBgrid: a data grid on a data source. One row per record of the dataset, one
// column per visible column of Columns (or, while Columns is empty, per visible field),
// each cell the field's DisplayText. The grid follows the data source: the current record
// is the current row (choosing a row moves the dataset with setRecNo, and moving the
// dataset moves the current row), state and field changes repaint, and opening or closing
// the dataset lays the grid out anew. While a record is being inserted it is shown as an
// extra last row.
//
// Only the rows on screen are calculated: before painting, the grid asks the dataset to
// calculate the visible window (CalcRowWindow) once per scroll, resize or change of the
// records; the rows then read through TDataSet::DisplayRow. A cell whose calculation
// fails shows nothing, and the error is shown once through Application->HandleException
// (not once per repaint) until the records change.
//
// Editing in a cell is allowed when Options hold dgEditing, the column and the field are
// not read-only, the field is a data field and the data source may edit (AutoEdit, or the
// dataset is already editing). The entry is written through the field (setText), which
// puts the dataset in edit mode; a value the field refuses is shown once through
// Application->HandleException and the cell shows the field's value again.
// Keyboard: arrows, Page Up/Down, Home/End (first and last record) move the current
// record; Escape cancels the record's changes; Ctrl+Delete deletes the record when editing
// is allowed (asking first under dgConfirmDelete).
// Column widths: each column's Width (see TYGridColumn). With TextColumnsFill, the columns
// of text fields without a width given share the room the other columns leave in the
// grid's width, in proportion to their default widths, none narrower than its title; they
// follow the grid's size.
// Colours: ColorFilaA for the first, third, ... row and ColorFilaB for the others;
// ColorFoco for the current row under dgRowSelect, else for the current cell, and for the
// selection. clDefault leaves the window system's colour. DefaultDrawing is kept for the
// forms that set it: the grid draws its cells and colours the same way either way.
//
// The Qt widget (a table view over a model of ours) is created on first need and is an
// implementation detail. Errors raised by the dataset while the widget paints or handles
// an event never reach Qt's event loop: they go to Application->HandleException, right
// after the event.
// Remembered between runs (UserSettings.h) once SettingsKey names the grid: the widths the
// user gave the columns and the order he dragged them into, by field name, written when
// the grid goes away and read back when the key is set. A column no longer shown is
// forgotten; a new one takes its declared place and width.
// Ownership: the data source is borrowed (the grid forgets it when it goes away); the grid
// owns its columns. Thread rule: user-interface thread only.

#include <cstdint>
#include <exception>
#include <set>
#include <utility>
#include <vector>

#include "platform/db/TDataLink.h"
#include "platform/db/TDataSource.h"
#include "platform/vcl/WinControl.h"
#include "suite/controls/ControlsExport.h"
#include "suite/controls/DataSourceWatch.h"
#include "suite/controls/YGridColumns.h"

class YGridView;

enum class TDBGridOption : uint8_t {
  dgEditing,              // cells may be edited
  dgAlwaysShowEditor,     // the current cell opens its editor at once (with dgEditing)
  dgTitles,               // the column titles are shown
  dgIndicator,            // the row indicator column is shown
  dgColumnResize,         // the user may resize columns
  dgColLines,             // grid lines are drawn when either lines option is on
  dgRowLines,             // (see dgColLines)
  dgTabs,                 // Tab moves between cells
  dgRowSelect,            // the whole current row is selected
  dgAlwaysShowSelection,  // the selection shows also without focus
  dgConfirmDelete,        // Ctrl+Delete asks before deleting
  dgCancelOnExit,         // leaving the grid cancels an inserted record not yet modified
};
using TDBGridOptions = std::set<TDBGridOption>;

// A column as the grid shows it.
struct TYGridVisibleColumn {
  const TYGridColumn* column;  // owned by the grid; valid until the columns change
  TField* field;               // null when the dataset is closed or has no such field
  UnicodeString title;
};

class YCONTROLS_EXPORT TYanuvaDBgrid : public TWinControl, private TDataLink {
 public:
  explicit TYanuvaDBgrid(TComponent* owner);
  ~TYanuvaDBgrid() override;

  using TDataLink::DataSet;
  using TDataLink::DataSource;
  void setDataSource(TDataSource* source);

  TYGridColumns& Columns() noexcept { return columns_; }
  const TYGridColumns& Columns() const noexcept { return columns_; }
  // The columns shown, left to right as the user arranged them (the export writes them so):
  // Columns' visible ones, or the default columns (one per visible field) while Columns is
  // empty.
  std::vector<TYGridVisibleColumn> visibleColumns() const;

  const TDBGridOptions& Options() const noexcept { return options_; }
  void setOptions(const TDBGridOptions& options);
  bool TextColumnsFill() const noexcept { return textColumnsFill_; }
  void setTextColumnsFill(bool fill);
  bool DefaultDrawing() const noexcept { return defaultDrawing_; }
  void setDefaultDrawing(bool on) noexcept { defaultDrawing_ = on; }
  TColor ColorFilaA() const noexcept { return colorFilaA_; }
  void setColorFilaA(TColor color);
  TColor ColorFilaB() const noexcept { return colorFilaB_; }
  void setColorFilaB(TColor color);
  TColor ColorFoco() const noexcept { return colorFoco_; }
  void setColorFoco(TColor color);

  // The key the columns' widths and order are remembered under, such as the program and
  // the grid's name ("ZUvAraru/DBGFrm"); empty (the default): nothing is remembered.
  // Setting it applies what was remembered under it.
  const UnicodeString& SettingsKey() const noexcept { return settingsKey_; }
  void setSettingsKey(const UnicodeString& key);
  // Writes the columns' widths and order under SettingsKey now (also done when the grid
  // goes away); nothing without a key.
  void saveSettings() const;

  TNotifyEvent OnDblClick;
  // Runs OnDblClick; what a user's double click does (after any cell editor opens).
  void DblClick();

  // The widget's rows on screen (0-based rows; partly shown rows count): the first one
  // (-1 without widget or rows) and how many there are (0 without widget or rows).
  int FirstVisibleRow() const;
  int VisibleRowCount() const;
  // Scrolls the rows so that `row` is the first one on screen, as far as the rows below it
  // allow; the current record stays. Nothing happens without widget or rows.
  void setFirstVisibleRow(int row);

  void Notification(TComponent* component, bool removing) override;

 protected:
  QWidget* createWidget(QWidget* container) override;
  void syncWidget() override;

 private:
  friend class TYGridColumns;
  friend class YGridModel;
  friend class YGridView;

  // Data link notifications.
  void ActiveChanged() override;
  void DataSetChanged() override;
  void RecordChanged(TField* field) override;

  YGridView* gridView() const noexcept;
  void columnsChanged(const TYGridColumns& columns);
  void relayout();
  void recordsChanged() noexcept;
  void columnResized(int column, int width);
  // The user dragged columns: `visualOrder` holds the shown columns' indices as they now
  // stand from left to right.
  void columnsMoved(const std::vector<int>& visualOrder);
  // The shown columns' indices in the order the user arranged them, left to right.
  std::vector<int> visualOrder() const;
  // The remembered widths taken into the shown columns.
  void applyRememberedWidths();

  // For the widget's model: rows are 0-based; the row after the posted records is the
  // record being inserted.
  int displayRowCount() const;
  int currentRow() const;  // -1 when there is none
  bool isInsertRow(int row) const;
  const std::vector<TYGridColumn*>& shownColumns() const noexcept { return shown_; }
  UnicodeString cellText(int row, int column, bool forEditing);
  TColor cellColor(int row, int column) const;
  bool isNumeric(int column) const;
  bool canEdit(int column) const;
  bool writeCell(int row, int column, const UnicodeString& text);
  UnicodeString indicator(int row) const;

  // For the widget; these raise the dataset's errors.
  void chooseRow(int row);
  void cancelRecord();
  void deleteRecord();
  void leftGrid();
  // Calculates the visible window when it or the records changed; errors are reported.
  void ensureWindow();
  // Shows a paint-time error once until the records change.
  void reportPaintError(std::exception_ptr error);
  // Shows a user action's error after the event.
  void reportError(std::exception_ptr error);

  TYGridColumns columns_;
  TYGridColumns defaultColumns_;  // one per visible field while columns_ is empty
  std::vector<TYGridColumn*> shown_;
  TDBGridOptions options_;
  bool defaultDrawing_ = true;
  bool textColumnsFill_ = false;
  TColor colorFilaA_ = clDefault;
  TColor colorFilaB_ = clDefault;
  TColor colorFoco_ = clDefault;
  DataSourceWatch watch_{*this};

  // What is remembered between runs: field names in the user's order, and their widths.
  UnicodeString settingsKey_;
  std::vector<UnicodeString> columnOrder_;
  std::vector<std::pair<UnicodeString, int>> rememberedWidths_;

  // The calculated window and what it was calculated for.
  bool windowDirty_ = true;
  int windowFirst_ = -1;
  int windowCount_ = 0;
  int lastRecordCount_ = 0;
  TDataSetState lastState_ = TDataSetState::dsInactive;
  bool paintErrorShown_ = false;
  std::set<int> failedRows_;  // rows whose calculation failed since the records changed
};
