#pragma once
// Private to the controls library: the frame the library's modal dialogs share: a title,
// an object name for tests, and the row of Aceptar and Cancelar (object names "aceptar"
// and "cancelar"; Aceptar is the default button, Cancelar rejects).
// Ownership: the widgets made are children of the dialog. Thread rule: user-interface
// thread only.

#include <QDialog>
#include <QPushButton>

#include "platform/rtl/UnicodeString.h"

struct DialogFrame {
  QPushButton* accept;  // what it does is the caller's
  QPushButton* cancel;
};

// Titles and names `dialog`.
void PrepareDialog(QDialog& dialog, const char* objectName, const UnicodeString& title);
// Lays out `content` above the buttons' row.
DialogFrame FrameDialog(QDialog& dialog, QWidget* content);
