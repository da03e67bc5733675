#pragma once
// TYDatasetLog: the change history of the form's current record, as the server recorded
// every insert, modification and deletion posted through the plan provider. The base
// window places it and binds it to the form's dataset. history() reads the record's
// history through the provider "DtsPHistorial" (newest first); Click() and Show() open a
// modal dialog listing it: the moment and the user of each change in columns of their own,
// its kind, and per field its value before and after, as the clerk knows them: the field's
// display label and its value formatted as the grid shows it, without the stamp fields
// (who changed the record, when and how: StampFields), which the columns already say.
// Errors of Click() and Show() go to Application->HandleException.
//
// The record: Tabla names its table (empty: the dataset's SMainTable when it is a suite
// dataset); Campo names its key fields (separated by ";"); the company and key text are
// those of CurrentRecord.h, the form the server files the history under.
//
// DataSet is borrowed: the log asks to be told when it goes away and then holds none.
// The dialog is made on first need; history() works without a display.
// Thread rule: user-interface thread only.

#include <vector>

#include "platform/db/TDataSet.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/Variant.h"
#include "suite/controls/BorrowedPointer.h"
#include "suite/controls/ControlsExport.h"

// One field of a change, its values as text ("(vacío)" for none) and as recorded (texts,
// numbers, Null). An insertion has no value before, a deletion none after (empty texts,
// Empty values).
struct YFieldChange {
  UnicodeString field;
  UnicodeString before;
  UnicodeString after;
  Variant beforeValue;
  Variant afterValue;
};

struct YHistoryEntry {
  TDateTime time = 0;
  UnicodeString user;
  char16_t kind = u'?';  // 'A' insert, 'M' modify, 'B' delete
  std::vector<YFieldChange> fields;
};

class YCONTROLS_EXPORT TYDatasetLog : public TComponent {
 public:
  explicit TYDatasetLog(TComponent* owner);
  ~TYDatasetLog() override;

  TDataSet* DataSet() const noexcept { return dataSet_.get(); }
  void setDataSet(TDataSet* dataSet) { dataSet_.set(dataSet); }
  const UnicodeString& Tabla() const noexcept { return tabla_; }
  void setTabla(const UnicodeString& table) { tabla_ = table; }
  const UnicodeString& Campo() const noexcept { return campo_; }
  void setCampo(const UnicodeString& fields) { campo_ = fields; }
  // The dialog's caption; "Historial de cambios" unless set.
  const UnicodeString& Titulo() const noexcept { return titulo_; }
  void setTitulo(const UnicodeString& title) { titulo_ = title; }
  // The record's stamp fields, separated by ";", left out of the dialog; the suite's audit
  // columns "ACT_USUA;ACT_HORA;ACT_ESTA" unless set.
  const UnicodeString& StampFields() const noexcept { return stampFields_; }
  void setStampFields(const UnicodeString& fields) { stampFields_ = fields; }

  // The table the history is read for: Tabla, else the dataset's SMainTable.
  UnicodeString table() const;
  // The current record's history, newest first. Raises Exception with the user's message
  // when there is no current record or no table, when the server refuses (another
  // company: "No tiene permiso para la empresa <n>") and when a recorded change cannot be
  // read ("El historial del registro no se puede leer.").
  std::vector<YHistoryEntry> history() const;

  // An entry's fields as the dialog shows them: the stamp fields left out, each other one
  // named by its field's display label and its values formatted as the field shows them
  // (DisplayText; "(vacío)" for none). A field the dataset does not have, or a value it
  // cannot take, stays as recorded.
  std::vector<YFieldChange> shownFields(const YHistoryEntry& entry) const;
  // The dialog's text of an entry's shown fields, one line per field: "<field>: <before> →
  // <after>" for a modification, "<field> = <value>" for an insertion or a deletion (its
  // value before).
  UnicodeString fieldLines(const YHistoryEntry& entry) const;

  void Click() { Show(); }
  void Show();

  void Notification(TComponent* component, bool removing) override;

 private:
  BorrowedPointer<TDataSet> dataSet_{*this};
  UnicodeString tabla_;
  UnicodeString campo_;
  UnicodeString titulo_;
  UnicodeString stampFields_ = u"ACT_USUA;ACT_HORA;ACT_ESTA";
};
