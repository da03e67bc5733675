#pragma once
// Private to the controls library: the date button's modal calendar, in Spanish
// (Colombia), with Aceptar and Cancelar; a double click on a day accepts it. Widgets carry
// object names for tests: the dialog "CalendarDialog", the calendar "calendario", the
// buttons "aceptar" and "cancelar".
// Thread rule: user-interface thread only.

#include "platform/rtl/Variant.h"

// Starts at the day of `date`; true, with `date` the chosen day at 00:00, when accepted.
bool RunCalendarDialog(TDateTime& date);
