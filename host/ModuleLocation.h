#pragma once
// Where yanuva-host finds the module file when --module does not name one.
// Thread rule: reads the file system only; callable from any thread.

#include <QString>

// The module file ZIrIrida.ymdl beside the running program (a build folder) when it lies
// there, otherwise in the installed private folder that `installedFolderFromProgram`, a
// path relative to the program's folder, names (bin/../lib/yanuva). What is found is not
// opened: a missing file is reported when the host loads it.
QString DefaultModulePath(const QString& installedFolderFromProgram);
