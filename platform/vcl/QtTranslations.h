#pragma once
// Qt's own texts in Spanish: the standard dialogs (files, printing, page set-up), their
// buttons and the names of keys come from Qt's Spanish catalogue (qtbase_es.qm, package
// qt6-translations-l10n, in QLibraryInfo's translations folder).
// Thread rule: user-interface thread only.

#include "platform/vcl/VclExport.h"

// Installs the catalogue on the process's Qt application, once per application (a second
// call on the same application does nothing); the translator belongs to the application
// and goes with it. Without an application it does nothing. A missing catalogue leaves
// Qt's English texts and says so once on stderr. Call it right after the application is
// made, before any widget: a widget takes its texts when it is made.
YVCL_EXPORT void LoadQtTranslations();
