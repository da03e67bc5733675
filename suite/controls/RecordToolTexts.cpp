#include "suite/controls/RecordToolTexts.h"

#include "platform/rtl/StringUtils.h"

namespace recordtooltexts {

namespace {

// The caller's words end the sentence, so they carry their own article where one is needed:
// "conjunto de datos" has none, while "el nombre de la tabla" brings its own.
UnicodeString ControlLacks(const UnicodeString& control, const char16_t* what) {
  return u"El control " + control + u" no tiene " + what;
}

}  // namespace

UnicodeString NoDataSet(const UnicodeString& control) {
  return ControlLacks(control, u"conjunto de datos");
}
UnicodeString NoCurrentRecord() { return u"Seleccione un registro primero."; }
UnicodeString RecordNotPosted() { return u"Grabe el registro primero."; }
UnicodeString NoKeyFields(const UnicodeString& control) {
  return ControlLacks(control, u"campos de llave");
}
UnicodeString NoKeyValue(const UnicodeString& field) {
  return u"El registro no tiene valor en el campo " + field;
}
UnicodeString NoConnection(const UnicodeString& dataSet) {
  return u"El conjunto de datos " + dataSet + u" no está conectado al servidor de aplicaciones";
}
UnicodeString MissingColumn(const UnicodeString& column) {
  return u"La respuesta del servidor no tiene el campo " + column;
}

UnicodeString NotesCaption() { return u"Notas"; }
UnicodeString NotesHint() { return u"Notas del registro"; }
UnicodeString NoFormName(const UnicodeString& control) {
  return ControlLacks(control, u"el nombre de la forma");
}
UnicodeString NoteEmpty() { return u"Escriba el texto de la nota."; }
UnicodeString NoteTooLong() { return u"La nota no puede tener más de 2000 caracteres."; }
UnicodeString NoteCharacters() { return u"La nota contiene caracteres que no se pueden guardar."; }
UnicodeString NotesUserLine(const UnicodeString& user) { return u"Usuario: " + user; }
UnicodeString NotesTitle(const UnicodeString& kind, const UnicodeString& key) {
  return u"Notas del " + kind + u" " + key;
}
UnicodeString UserHeader() { return u"Usuario"; }
UnicodeString TimeHeader() { return u"Fecha"; }
UnicodeString NoteHeader() { return u"Nota"; }
UnicodeString NewNoteLabel() { return u"Nueva nota:"; }
UnicodeString AddCaption() { return u"Agregar"; }
UnicodeString CloseCaption() { return u"Cerrar"; }

UnicodeString HistoryTitle() { return u"Historial de cambios"; }
UnicodeString NoTable(const UnicodeString& control) {
  return ControlLacks(control, u"el nombre de la tabla");
}
UnicodeString HistoryUnreadable() { return u"El historial del registro no se puede leer."; }
UnicodeString ChangeHeader() { return u"Cambio"; }
UnicodeString FieldsHeader() { return u"Campos"; }
UnicodeString ChangeKindName(char16_t kind) {
  switch (kind) {
    case u'A':
      return u"Adición";
    case u'M':
      return u"Modificación";
    case u'B':
      return u"Borrado";
    default:
      // The length of 1 is needed because kind is a single character with no terminator after it;
      // a code such as 'X' comes back as "X".
      return UnicodeString(&kind, 1);
  }
}
// TYDatasetLog uses this for a recorded JSON null; a field absent from one side of a change gets
// an empty text instead.
UnicodeString EmptyValue() { return u"(vacío)"; }

UnicodeString InformationTitle() { return u"Información del programa"; }
UnicodeString ProgramLine(const UnicodeString& code) { return u"Programa: " + code; }
UnicodeString HelpLine(const UnicodeString& path) { return u"Ayuda: " + path; }
UnicodeString NoRecordLine() { return u"Sin registro actual"; }
// With 2 keys and 3 fields the message reads "Las llaves de información (2) no corresponden a los
// campos del registro (3)".
UnicodeString KeyCountMismatch(int keys, int fields) {
  return u"Las llaves de información (" + IntToStr(keys) +
         u") no corresponden a los campos del registro (" + IntToStr(fields) + u")";
}

UnicodeString LookupName() { return u"Buscar"; }

}  // namespace recordtooltexts
