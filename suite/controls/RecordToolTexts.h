#pragma once
// Every user-facing text of the record tools: the notes button (TYNotas), the change
// history (TYDatasetLog), the help links on labels (TYInfoAyuda) and the look-up button
// (TYPField), in one place. Composed messages take their parts as arguments.
// Thread rule: pure functions.

#include "platform/rtl/UnicodeString.h"

namespace recordtooltexts {

// Errors of the current record.
UnicodeString NoDataSet(
    const UnicodeString& control);  // "El control <c> no tiene conjunto de datos"
UnicodeString NoCurrentRecord();    // "Seleccione un registro primero."
UnicodeString RecordNotPosted();    // "Grabe el registro primero."
UnicodeString NoKeyFields(const UnicodeString& control);
UnicodeString NoKeyValue(const UnicodeString& field);
UnicodeString NoConnection(const UnicodeString& dataSet);
UnicodeString MissingColumn(const UnicodeString& column);

// The notes button and its dialog.
UnicodeString NotesCaption();  // "Notas"
UnicodeString NotesHint();     // "Notas del registro"
UnicodeString NoFormName(const UnicodeString& control);
UnicodeString NoteEmpty();       // "Escriba el texto de la nota."
UnicodeString NoteTooLong();     // "La nota no puede tener más de 2000 caracteres."
UnicodeString NoteCharacters();  // "La nota contiene caracteres que no se pueden guardar."
UnicodeString NotesUserLine(const UnicodeString& user);  // "Usuario: <user>"
// "Notas del <kind> <key>": "Notas del plan 341".
UnicodeString NotesTitle(const UnicodeString& kind, const UnicodeString& key);
UnicodeString UserHeader();    // "Usuario"
UnicodeString TimeHeader();    // "Fecha"
UnicodeString NoteHeader();    // "Nota"
UnicodeString NewNoteLabel();  // "Nueva nota:"
UnicodeString AddCaption();    // "Agregar"
UnicodeString CloseCaption();  // "Cerrar"

// The change history and its dialog.
UnicodeString HistoryTitle();  // "Historial de cambios"
UnicodeString NoTable(const UnicodeString& control);
UnicodeString HistoryUnreadable();  // "El historial del registro no se puede leer."
UnicodeString ChangeHeader();       // "Cambio"
UnicodeString FieldsHeader();       // "Campos"
// 'A', 'M', 'B': "Adición", "Modificación", "Borrado"; another code as it stands.
UnicodeString ChangeKindName(char16_t kind);
UnicodeString EmptyValue();  // "(vacío)"

// The help links' information dialog.
UnicodeString InformationTitle();                      // "Información del programa"
UnicodeString ProgramLine(const UnicodeString& code);  // "Programa: <code>"
UnicodeString HelpLine(const UnicodeString& path);     // "Ayuda: <path>"
UnicodeString NoRecordLine();                          // "Sin registro actual"
UnicodeString KeyCountMismatch(int keys, int fields);

// The look-up button's name for assistive technology when it has no hint.
UnicodeString LookupName();  // "Buscar"

}  // namespace recordtooltexts
