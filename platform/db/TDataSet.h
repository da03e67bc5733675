#pragma once
// TDataSet: a cursor over records with fields, editing and events; the storage of the
// records belongs to a derived class (TClientDataSet holds them in memory).
//
// States: dsInactive (closed), dsBrowse, dsEdit, dsInsert, and dsCalcFields while the
// calculated-fields handler runs (the previous state comes back afterwards).
//
// Event order ([..] is the dataset's own work):
//   Open    BeforeOpen [fetch, bind fields, first record, calculate] AfterOpen
//           AfterScroll (only when there are records)
//   Close   BeforeClose [discard any edit, drop default fields] AfterClose
//   Insert, Append
//           [leave edit mode as a scroll does] BeforeInsert BeforeScroll
//           [new record, all fields null, state dsInsert] OnNewRecord AfterInsert AfterScroll
//   Edit    BeforeEdit [copy the record, state dsEdit] AfterEdit
//           (on an empty dataset Edit is Append; while editing or inserting it does nothing)
//   Post    [data links write back] BeforePost [required fields, store] [dsBrowse,
//           calculate] AfterPost. A failure to store (required field, resolver) goes to
//           OnPostError, which may ask for a retry; otherwise it reaches the caller.
//   Cancel  BeforeCancel [discard, dsBrowse, calculate] AfterCancel
//           (does nothing unless editing or inserting)
//   Delete  BeforeDelete BeforeScroll [store the deletion] AfterDelete AfterScroll
//           (while inserting, Delete is Cancel; while editing, the edit is discarded)
//   Scroll (First, Prior, Next, Last, MoveBy, setRecNo, Locate)
//           [leave edit mode: post when modified, else cancel] BeforeScroll [move,
//           calculate the new current record] AfterScroll; always both events, also
//           when the cursor cannot move. Locate raises AfterScroll only when found.
// A handler that raises stops the operation there and its error reaches the caller.
// A Before handler (and OnNewRecord) leaves the dataset as it was: after a failing
// BeforePost the record stays in insert or edit state with its entries; after a failing
// OnNewRecord the new record is gone and the previous record is current again. An After
// handler raises once the operation is done: the new state stays.
//
// Calculated fields are computed per record when the record is placed in a display
// buffer: the current record on open and whenever the cursor moves to another record,
// after post, cancel and delete, the rows a view asks for (CalcRowWindow, DisplayRow),
// and, with AutoCalcFields on, after each change of a data field while inserting or
// editing. Before each calculation the calculated fields are null. Datasets without
// calculated fields never call OnCalcFields. AfterRowsCalculated follows the calculation
// of rows other than the active record.
//
// Notifications to data sources (TDataSource): on open and close, on state changes, on
// scrolls, on field changes, on post, cancel, delete and refresh. DisableControls and
// EnableControls nest; while disabled, data sources receive nothing; enabling the last
// level notifies once (a data change; a state change too when the state differs).
//
// Fields by name are case-insensitive (letters a to z) through a hashed index; an unknown
// name raises "Campo '<name>' no encontrado". With persistent fields (fields whose
// DataSet was set to this dataset before Open) open binds them to the columns by name;
// without any, default fields are made from the column definitions and freed on close.
//
// Ownership: fields and data sources are borrowed; a dataset going away detaches them
// and clears look-up fields that use it. Thread rule: user-interface thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/db/DataPacket.h"
#include "platform/db/DbExport.h"
#include "platform/db/DbText.h"
#include "platform/db/RecordCache.h"
#include "platform/db/TField.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/Exceptions.h"

class TDataSource;

enum class TDataSetState : uint8_t { dsInactive, dsBrowse, dsEdit, dsInsert, dsCalcFields };
enum class TDataEvent : uint8_t {
  deFieldChange,    // one field of the active record changed
  deRecordChange,   // several fields of the active record changed (after a calculation)
  deDataSetChange,  // another record, or the records themselves, changed
  deDataSetScroll,  // the cursor moved
  deUpdateRecord,   // before post: controls write their pending edits
  deUpdateState,    // the state changed (open, close)
};
enum class TDataAction : uint8_t { daFail, daRetry };

using TLocateOptions = unsigned;
constexpr TLocateOptions loCaseInsensitive = 1;
constexpr TLocateOptions loPartialKey = 2;

class YDB_EXPORT TDataSet : public TComponent {
  struct RowView {
    int row;                     // -1: no record
    std::vector<Variant>* data;  // null: read the stored row
    std::vector<Variant>* calc;
  };

 public:
  explicit TDataSet(TComponent* owner);
  ~TDataSet() override;

  bool Active() const noexcept { return state_ != TDataSetState::dsInactive; }
  void setActive(bool active) { active ? Open() : Close(); }
  TDataSetState State() const noexcept { return state_; }
  void Open();
  void Close();

  // Navigation; all raise the closed-dataset error on a closed dataset.
  void First();
  void Prior() { MoveBy(-1); }
  void Next() { MoveBy(1); }
  void Last();
  int MoveBy(int distance);  // the number of records actually moved, with its sign
  bool Bof() const noexcept { return bof_; }
  bool Eof() const noexcept { return eof_; }
  bool IsEmpty() const;
  // 1-based; 0 when empty and while inserting a record not yet posted.
  int RecNo() const;
  void setRecNo(int recNo);  // clamped to the records there are
  int RecordCount() const;   // posted records

  void Insert();  // before the current record
  void Append();  // after the last record
  void Edit();
  void Post();  // raises the not-editing error unless inserting or editing
  void Cancel();
  void Delete();  // raises "No se puede realizar esta operación en un conjunto de datos vacío"
  // Leaves edit mode, reloads the records where the storage can (keeping the record
  // number where it still exists) and recalculates.
  void Refresh();
  // Leaves edit mode: posts a modified record, cancels an unmodified one.
  void CheckBrowseMode();
  bool Modified() const noexcept { return modified_; }

  // First record (from the first) whose data field `keyField` matches `keyValue`: texts
  // exactly, or beginning with the value under loPartialKey, case ignored (accented
  // letters too) under loCaseInsensitive; other types by equal value after conversion to
  // the field's type (null finds a null). No match leaves the current record.
  bool Locate(const UnicodeString& keyField, const Variant& keyValue, TLocateOptions options = 0);
  bool Locate(std::string_view keyField, const Variant& keyValue, TLocateOptions options = 0);
  // The same on several fields: the first record whose every field of `keyFields` matches
  // the value of `keyValues` at the same place. An unknown field raises "Campo '<name>' no
  // encontrado" before the cursor moves. Requires: as many values as fields, at least one.
  bool Locate(const std::vector<UnicodeString>& keyFields, const std::vector<Variant>& keyValues,
              TLocateOptions options = 0);

  TField* FieldByName(const UnicodeString& name) const;
  TField* FieldByName(std::string_view utf8) const;
  TField* FindField(const UnicodeString& name) const noexcept;  // null when absent
  TField* FindField(std::string_view utf8) const noexcept;
  TField* Fields(int index) const {  // raises EListError out of range
    if (index < 0 || index >= FieldCount()) indexError(index);
    return fields_[static_cast<size_t>(index)];
  }
  int FieldCount() const noexcept { return static_cast<int>(fields_.size()); }

  void DisableControls() noexcept { ++disableCount_; }
  void EnableControls();
  bool ControlsDisabled() const noexcept { return disableCount_ > 0; }

  bool AutoCalcFields() const noexcept { return autoCalcFields_; }
  void setAutoCalcFields(bool on) noexcept { autoCalcFields_ = on; }

  // Views (grids) read rows other than the current one. CalcRowWindow places the rows
  // firstRecNo .. firstRecNo+count-1 (1-based, clamped) in display buffers, calculating
  // each once; the buffers hold until the records change (post, delete, refresh, open).
  // While a DisplayRow lives, every field reads that row; a row outside the window is
  // calculated when first shown and then kept. The current record reads as itself.
  void CalcRowWindow(int firstRecNo, int count);
  class DisplayRow {
   public:
    DisplayRow(TDataSet& dataSet, int recNo);
    ~DisplayRow();
    DisplayRow(const DisplayRow&) = delete;
    DisplayRow& operator=(const DisplayRow&) = delete;

   private:
    TDataSet& dataSet_;
    const RowView* saved_;
    RowView view_;
  };

  using DataSetEvent = std::function<void(TDataSet&)>;
  DataSetEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose;
  DataSetEvent BeforeInsert, AfterInsert, BeforeEdit, AfterEdit;
  DataSetEvent BeforePost, AfterPost, BeforeCancel, AfterCancel;
  DataSetEvent BeforeDelete, AfterDelete, BeforeScroll, AfterScroll;
  DataSetEvent OnNewRecord, OnCalcFields;
  // After CalcRowWindow or a DisplayRow has calculated rows other than the active record,
  // with the active record read as itself again: a handler whose calculation also sets
  // something outside the row (a control) puts back what belongs to the active record.
  DataSetEvent AfterRowsCalculated;
  // The error of a failed store; set `action` to daRetry to store again.
  std::function<void(TDataSet&, Exception& error, TDataAction& action)> OnPostError;

 protected:
  // Storage of a derived dataset. Rows are 0-based; columns are those of the definitions
  // given to BindFields.
  virtual void InternalOpen() = 0;  // calls BindFields, loads the rows
  virtual void InternalClose() = 0;
  virtual void InternalRefresh() {}
  virtual int InternalRecordCount() const = 0;
  virtual Variant InternalGetValue(int row, int column) const = 0;
  // Text columns: false when null; the view holds until the row changes.
  virtual bool InternalGetText(int row, int column, std::string_view& text) const = 0;
  // Number, date and boolean columns: false when null.
  virtual bool InternalGetNumber(int row, int column, double& value) const = 0;
  // Stores a new record at `row` or the edited record `row`; raises leaving nothing changed.
  virtual void InternalPost(int row, bool inserting, const std::vector<Variant>& values) = 0;
  virtual void InternalDelete(int row) = 0;  // raises leaving nothing changed
  // A new change of the records begins: an insertion or an edit starts (the record is in
  // its new state, before OnNewRecord), or an edit or insertion was cancelled. A storage
  // that names each pending change (a remote dataset's request id) names a new one here.
  virtual void InternalChangeBegun() {}

  // Binds persistent fields to `defs` by name (raising "Campo '<name>' no encontrado" for
  // a field without column) or makes default fields; returns the type of each column,
  // a bound field's own type taking the place of its column's, valid until the next call.
  const std::vector<TFieldType>& BindFields(const std::vector<FieldDef>& defs);
  int ColumnCount() const noexcept { return columnCount_; }
  // A storage that keeps its rows in a record cache names it (or null), so that reads that
  // only look at a stored row take it from there without a variant or a virtual call.
  // Requires: the cache holds exactly the rows the Internal functions give, and outlives
  // the dataset's use of it.
  void setRecordCache(const RecordCache* cache) noexcept { cache_ = cache; }
  void DataEvent(TDataEvent event, TField* field = nullptr);

 private:
  friend class TField;
  friend class TDataSource;

  // TField::FocusControl: asks the data sources in turn until one's control takes it.
  void focusControl(TField& field);

  void checkActive() const {
    if (state_ == TDataSetState::dsInactive) closedError();
  }
  [[noreturn]] static void closedError();
  [[noreturn]] static void indexError(int index);
  RowView activeView() const noexcept;
  // Where the active record keeps a field's value: a stored row's column, a variant (the
  // edit copy, a calculated slot), or neither (null, or a look-up computed when read).
  struct ValueSource {
    int row;  // -1: not a stored row
    int column;
    const Variant* variant;
  };
  ValueSource valueSource(const TField& field) const;
  // A browsed stored row is read from the record cache here, inline; the rest in
  // routedValue and routedView.
  Variant fieldValue(const TField& field) const {
    int row = browsedRow(field);
    if (row >= 0 && cache_) return cache_->value(size_t(row), size_t(field.column_));
    return routedValue(field);
  }
  Variant routedValue(const TField& field) const;
  ValueView fieldView(const TField& field) const {
    int row = browsedRow(field);
    if (row >= 0 && cache_)
      return cache_->view(size_t(row), size_t(field.column_), field.viewBytes_);
    return routedView(field);
  }
  ValueView routedView(const TField& field) const;
  // Reads of a stored row without a variant, for the typed accessors; null when the
  // active record is not a stored row being browsed.
  int browsedRow(const TField& field) const noexcept {
    return field.kind_ == TFieldKind::fkData && !view_ && state_ == TDataSetState::dsBrowse ? cur_
                                                                                            : -1;
  }
  // A stored row's text (see InternalGetText), from the record cache when there is one.
  bool storedText(int row, int column, std::string_view& text) const {
    return cache_ ? cache_->text(size_t(row), size_t(column), text)
                  : InternalGetText(row, column, text);
  }
  Variant lookupValue(const TField& field) const;
  void assign(TField& field, const Variant& value);
  Variant& slot(const TField& field);
  void calculate(int row, std::vector<Variant>* data, std::vector<Variant>& calc);
  void calculateCurrent();
  void beginInsert(bool append);
  void scrollTo(int row, bool bof, bool eof);
  // One field's condition of a look-up, prepared once for every row it tests.
  struct KeyTest {
    int column;         // -1: a field without a stored column, which matches nothing
    bool asText;        // texts compare as code-page-1252 bytes
    std::string bytes;  // the key as text
    Variant wanted;     // the key converted to the field's type
  };
  KeyTest keyTest(const TField& field, const Variant& key) const;
  bool rowMatches(int row, const KeyTest& test, TLocateOptions options) const;
  // The first row that every test holds for; -1 when none does.
  int findRow(const std::vector<KeyTest>& tests, TLocateOptions options) const;
  void checkRequired() const;
  void leaveEdit() noexcept;
  void attach(TField* field);  // both make the kept binding stale
  void detach(TField* field) noexcept;
  void bind(const std::vector<FieldDef>& defs);
  void unbindFields() noexcept;
  void rebuildIndex() const;
  TField* find(std::u16string_view name) const noexcept;
  void addSource(TDataSource* source);
  void removeSource(TDataSource* source) noexcept;

  TDataSetState state_ = TDataSetState::dsInactive;
  int cur_ = -1;        // current row; -1 when there is none
  int insertPos_ = -1;  // row the record being inserted takes
  bool bof_ = true;
  bool eof_ = true;
  bool modified_ = false;
  bool autoCalcFields_ = true;
  int disableCount_ = 0;
  int columnCount_ = 0;
  int calcCount_ = 0;
  std::vector<Variant> editBuf_;
  std::vector<Variant> curCalc_;
  std::unordered_map<int, std::vector<Variant>> window_;
  const RowView* view_ = nullptr;
  const RecordCache* cache_ = nullptr;
  std::vector<TField*> fields_;
  std::vector<std::unique_ptr<TField>> defaultFields_;
  mutable dbtext::NameIndex<TField> index_;
  mutable bool indexDirty_ = true;
  // The last binding of declared fields, kept when the dataset closes: opened again on the
  // same columns, it binds without looking the fields' names up again. A field added,
  // removed, renamed or of another kind makes it stale.
  struct Binding {
    std::vector<FieldDef> defs;
    std::vector<TFieldType> types;
    std::vector<int> places;  // by field: a data field's column, a calculated one's slot
    int calcCount = 0;
  };
  Binding binding_;
  bool bindingStale_ = true;
  std::vector<TDataSource*> sources_;
  std::vector<TField*> lookupClients_;
};

// TField's read without a variant, inline where the dataset it reads is known.
inline ValueView TField::valueView() const {
  if (!dataSet_) TDataSet::closedError();
  return dataSet_->fieldView(*this);
}
