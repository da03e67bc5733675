#pragma once
// Private to the controls library: the change history's modal dialog, a list
// ("LvwHistorial") of the current record's changes, newest first: time, user, kind and
// the changed fields; "BtnCerrar" closes it.
// Thread rule: user-interface thread only.

class TYDatasetLog;

// Reads the history of `log`'s current record and shows it until the user closes it.
// Raises, showing nothing, when the history cannot be read.
void ShowHistoryDialog(const TYDatasetLog& log);
