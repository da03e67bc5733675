#include "suite/controls/YNotasDialog.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "platform/rtl/DateUtils.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/WidgetBinding.h"
#include "suite/controls/DialogNames.h"
#include "suite/controls/RecordToolTexts.h"
#include "suite/controls/YNotas.h"

namespace texts = recordtooltexts;

namespace {

void Fill(QTreeWidget& list, const std::vector<YNote>& notes) {
  list.clear();
  for (const YNote& note : notes)
    list.addTopLevelItem(new QTreeWidgetItem(QStringList{
        toQString(note.user), toQString(DateTimeToStr(note.time)), toQString(note.text)}));
  // The user and the moment shown whole; the text takes the rest.
  for (int column = 0; column < 2; ++column) list.resizeColumnToContents(column);
}

}  // namespace

void ShowNotesDialog(TYNotas& button) {
  const std::vector<YNote> notes = button.notes();
  App().Initialize();
  const UnicodeString title = button.dialogTitle();
  QDialog dialog(button.widget() ? button.widget()->window() : nullptr);
  Named(&dialog, "DlgNotas", title);
  dialog.setWindowTitle(toQString(title));
  dialog.resize(560, 420);

  auto* layout = new QVBoxLayout(&dialog);
  const UnicodeString userLine = texts::NotesUserLine(button.Usuario());
  layout->addWidget(Named(new QLabel(toQString(userLine)), "LblUsuario", userLine));
  auto* list = Named(new QTreeWidget, "LvwNotas", texts::NotesHint());
  list->setHeaderLabels(QStringList{toQString(texts::UserHeader()), toQString(texts::TimeHeader()),
                                    toQString(texts::NoteHeader())});
  list->setRootIsDecorated(false);
  list->setWordWrap(true);
  list->header()->setStretchLastSection(true);
  Fill(*list, notes);
  layout->addWidget(list, 1);
  layout->addWidget(
      Named(new QLabel(toQString(texts::NewNoteLabel())), "LblNuevaNota", texts::NewNoteLabel()));
  auto* memo = Named(new QPlainTextEdit, "MemNota", texts::NewNoteLabel());
  memo->setMaximumHeight(96);
  layout->addWidget(memo);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  auto* add =
      Named(new QPushButton(toQString(texts::AddCaption())), "BtnAgregar", texts::AddCaption());
  auto* close =
      Named(new QPushButton(toQString(texts::CloseCaption())), "BtnCerrar", texts::CloseCaption());
  buttons->addWidget(add);
  buttons->addWidget(close);
  layout->addLayout(buttons);

  QObject::connect(add, &QPushButton::clicked, &dialog, [&button, list, memo] {
    try {
      button.addNote(fromQString(memo->toPlainText()));
      memo->clear();
      Fill(*list, button.notes());
    } catch (const std::exception& e) {
      App().HandleException(e);
    }
  });
  QObject::connect(close, &QPushButton::clicked, &dialog, &QDialog::accept);
  // What the clerk types goes into the new note.
  memo->setFocus(Qt::OtherFocusReason);
  dialog.exec();
}
