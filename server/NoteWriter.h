#pragma once
// Applies one change posted through "DtsPNotas": a new note on a record of one of the
// user's companies, table ZR_NOTES. The server stamps the note with `stamp` (the
// session's user and the server's time); the change's ID, USER_CODE and NOTE_TIME are
// ignored. Refused, storing nothing: a modification or deletion ("Las notas no se pueden
// modificar ni borrar."), another company ("No tiene permiso para la empresa <n>"), a
// missing COD_EMPR, FORM_NAME or RECORD_KEY ("Falta el valor del campo <f>"), a company that
// is not a whole number, a form name over 60 or a key over 200 characters, a form name or
// key holding a NUL or a character outside code page 1252 ("El valor de <f> contiene
// caracteres que no se pueden guardar."), and a text that is blank ("Escriba el texto de la
// nota."), over 2,000 characters ("La nota no puede tener más de 2000 caracteres.") or
// holds a NUL or characters outside code page 1252, which the notes could not give back
// ("La nota contiene caracteres que no se pueden guardar.").
// Thread rule: a function on one connection.

#include <functional>

#include "platform/db/DataPacket.h"
#include "server/ChangeStamp.h"
#include "server/storage/Connection.h"

namespace zuvararu {

inline constexpr int kNoteTextMax = 2000;
inline constexpr int kNoteFormMax = 60;
inline constexpr int kNoteKeyMax = 200;

// `permitted(company)` tells whether the user may write that company.
void ApplyNoteInsert(Connection& connection, const ChangeRecord& change,
                     const std::function<bool(long)>& permitted, const ChangeStamp& stamp);

}  // namespace zuvararu
