/*
 * Gives the modal dialogs a common title, button row and layout. A caller runs PrepareDialog on
 * its dialog, builds the content, and passes both to FrameDialog. Only cancel is wired here; the
 * caller must connect the returned accept button, or a click on it does nothing.
 */
#include "suite/controls/DialogFrame.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "platform/vcl/WidgetBinding.h"
#include "suite/controls/ControlTexts.h"

namespace {

QPushButton* addButton(QHBoxLayout* row, QDialog& dialog, const UnicodeString& caption,
                       const char* name) {
  auto* button = new QPushButton(toQString(caption), &dialog);
  button->setObjectName(QString::fromLatin1(name));
  row->addWidget(button);
  return button;
}

}  // namespace

void PrepareDialog(QDialog& dialog, const char* objectName, const UnicodeString& title) {
  dialog.setObjectName(QString::fromLatin1(objectName));
  dialog.setWindowTitle(toQString(title));
  // Reads back the window title, so it must follow setWindowTitle.
  dialog.setAccessibleName(dialog.windowTitle());
}

DialogFrame FrameDialog(QDialog& dialog, QWidget* content) {
  auto* buttons = new QHBoxLayout;
  // The stretch comes first and takes the spare width, which pushes both buttons to the right.
  buttons->addStretch();
  QPushButton* accept = addButton(buttons, dialog, controltexts::AcceptCaption(), "aceptar");
  QPushButton* cancel = addButton(buttons, dialog, controltexts::CancelCaption(), "cancelar");
  accept->setDefault(true);
  QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
  auto* body = new QVBoxLayout(&dialog);
  // The dialog's layout makes the content a child of the dialog, which then deletes it.
  body->addWidget(content);
  body->addLayout(buttons);
  return {accept, cancel};
}
