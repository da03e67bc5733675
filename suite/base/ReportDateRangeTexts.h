#pragma once
// The user-facing texts of the reports command and of its date-range dialog, in one place.
// Thread rule: constants.

namespace report_range_texts {

inline constexpr char16_t kCaption[] = u"Rango de fechas del reporte";
inline constexpr char16_t kStartLabel[] = u"Fecha &inicial";
inline constexpr char16_t kEndLabel[] = u"Fecha &final";
inline constexpr char16_t kAccept[] = u"&Aceptar";
inline constexpr char16_t kCancel[] = u"&Cancelar";

inline constexpr char16_t kNoStart[] = u"Debe indicar la fecha inicial";
inline constexpr char16_t kNoEnd[] = u"Debe indicar la fecha final";
inline constexpr char16_t kEndBeforeStart[] =
    u"La fecha final no puede ser anterior a la fecha inicial";
inline constexpr char16_t kRecordBeingEdited[] =
    u"Guarde o cancele el registro en edición antes de pedir el reporte";

}  // namespace report_range_texts
