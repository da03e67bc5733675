#pragma once
// Private to the controls library: the notes button's modal dialog. It lists the current
// record's notes (list "LvwNotas": user, time, text), shows the user line ("LblUsuario"),
// and takes a new note in the box "MemNota", stored by "BtnAgregar"; "BtnCerrar" closes.
// Thread rule: user-interface thread only.

class TYNotas;

// Shows the dialog for `button`'s current record until the user closes it. Raises, showing
// nothing, when the notes cannot be read. An error of "Agregar" is shown through
// Application->HandleException and the typed text stays in the box.
// Requires: `button` outlives the dialog.
void ShowNotesDialog(TYNotas& button);
