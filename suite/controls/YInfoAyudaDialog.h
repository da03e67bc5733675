#pragma once
// Private to the controls library: the help links' small modal information dialog
// ("DlgInformacion"), its text in lines, closed by its OK button.
// Thread rule: user-interface thread only.

#include "platform/rtl/UnicodeString.h"

void ShowInformationDialog(const UnicodeString& title, const UnicodeString& text);
