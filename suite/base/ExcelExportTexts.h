#pragma once
// The user-facing texts of the spreadsheet export and of its window command, in one place.
// Thread rule: constants.

namespace excel_texts {

// Followed by the path as given.
inline constexpr char16_t kWriteError[] = u"No se pudo escribir el archivo ";
inline constexpr char16_t kTooManyRows[] =
    u"La hoja de Excel admite como máximo 1.048.575 registros; reduzca la consulta";
inline constexpr char kSheetName[] = "Hoja1";

inline constexpr char16_t kSaveTitle[] = u"Exportar a Excel";
inline constexpr char16_t kSaveFilter[] = u"Libro de Excel (*.xlsx)";
inline constexpr char16_t kProgressLabel[] = u"Exportando a Excel…";
inline constexpr char16_t kCancel[] = u"Cancelar";

}  // namespace excel_texts
