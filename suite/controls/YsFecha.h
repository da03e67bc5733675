#pragma once
// TYsFecha: a date button (flat unless set otherwise) on a data source. Click runs
// OnClick, then a modal calendar (Spanish) starting at the date of the field DatField, or
// today when it holds none; the day accepted is written into the field as pickDate does.
// Errors (an unknown field, a date the field refuses) go to Application->HandleException
// from the click. With nothing to write into (no data source, a closed dataset, a
// read-only field or button) the click opens no calendar and does nothing.
//
// Ownership: the data source is borrowed (the data link forgets it when it goes away).
// Thread rule: user-interface thread only.

#include "platform/db/TDataLink.h"
#include "platform/db/TDataSource.h"
#include "platform/vcl/SpeedButton.h"
#include "suite/controls/ControlsExport.h"

class YCONTROLS_EXPORT TYsFecha : public TSpeedButton, private TDataLink {
 public:
  explicit TYsFecha(TComponent* owner);
  ~TYsFecha() override;

  using TDataLink::DataSet;
  using TDataLink::DataSource;
  using TDataLink::ReadOnly;
  using TDataLink::setDataSource;
  using TDataLink::setReadOnly;
  const UnicodeString& DatField() const noexcept { return datField_; }
  void setDatField(const UnicodeString& name) { datField_ = name; }

  // Whether there is a field to write a date into. Raises "Campo '<name>' no encontrado"
  // for an open dataset without the field DatField.
  bool CanPick() const;
  // The day the calendar starts at: the field's date, or today when it is null.
  // Requires: CanPick().
  TDateTime StartDate() const;
  // What accepting the calendar does: puts the dataset into edit mode (when browsing) and
  // writes the day of `date` (at 00:00) into the field. False, with nothing changed, when
  // CanPick() is false. Raises the field's refusal, which leaves the field as it was.
  bool pickDate(TDateTime date);

  void Click() override;

 private:
  TField* field() const;

  UnicodeString datField_;
};
