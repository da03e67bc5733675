/*
 * Lets a click write a calendar day into a dataset field. field() dereferences the dataset, so
 * CanPick() is the gate: the click tests it before reading the start date, and pickDate() tests it
 * again before writing.
 */
#include "suite/controls/YsFecha.h"

#include "suite/controls/ButtonGlyphs.h"

#include <cmath>

#include "platform/rtl/DateUtils.h"
#include "platform/vcl/Application.h"
#include "suite/controls/CalendarDialog.h"

TYsFecha::TYsFecha(TComponent* owner) : TSpeedButton(owner) {
  setFlat(true);
  setBounds(0, 0, 24, 24);
  setGlyph(CalendarGlyph());
  setNumGlyphs(2);
}

TYsFecha::~TYsFecha() = default;

bool TYsFecha::CanPick() const {
  if (!TDataLink::Active() || TDataLink::ReadOnly()) return false;
  return !field()->ReadOnly();
}

TDateTime TYsFecha::StartDate() const {
  const TField* f = field();
  // A TDateTime counts days with the time as the fraction, so floor drops the time: 45000.75
  // (18:00) becomes 45000.
  return f->IsNull() ? Date() : std::floor(f->AsDateTime());
}

bool TYsFecha::pickDate(TDateTime date) {
  if (!CanPick()) return false;
  TDataSet& dataSet = *DataSet();
  // A dataset already editing or inserting keeps its state and its pending changes.
  if (dataSet.State() == TDataSetState::dsBrowse) dataSet.Edit();
  field()->setAsDateTime(std::floor(date));
  return true;
}

void TYsFecha::Click() {
  TSpeedButton::Click();
  try {
    if (!CanPick()) return;
    TDateTime date = StartDate();
    if (RunCalendarDialog(date)) pickDate(date);
  } catch (const std::exception& error) {
    Application->HandleException(error);
  }
}

TField* TYsFecha::field() const { return DataSet()->FieldByName(datField_); }
