/*
 * Shows a modal message box and returns once it is closed; the application is initialised first
 * because a widget needs a QApplication.
 */
#include "suite/controls/YInfoAyudaDialog.h"

#include <QMessageBox>

#include "platform/vcl/Application.h"
#include "platform/vcl/WidgetBinding.h"
#include "suite/controls/DialogNames.h"

void ShowInformationDialog(const UnicodeString& title, const UnicodeString& text) {
  App().Initialize();
  QMessageBox box(QMessageBox::Information, toQString(title), toQString(text), QMessageBox::Ok);
  Named(&box, "DlgInformacion", title);
  // Plain text keeps angle brackets in field values from being read as markup.
  box.setTextFormat(Qt::PlainText);
  box.exec();
}
