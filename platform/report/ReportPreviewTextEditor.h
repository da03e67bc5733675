#pragma once
// Private to the report engine: the preview's edit dialog (objectName "editTexts") for the
// texts of one prepared page. The list lstTexts shows each text with its lines joined by
// line breaks; the chosen one is edited in edtText. Edits of several texts are kept while
// the dialog is open; OK (btnsEdit) keeps them, Cancel drops them.
// Thread rule: user-interface thread.
// Ownership: the dialog copies the texts it shows and borrows no page; its widgets are its
// children.

#include <QDialog>
#include <QString>
#include <vector>

#include "platform/report/PreparedReport.h"

class QListWidget;
class QPlainTextEdit;

class ReportPreviewTextEditor : public QDialog {
 public:
  // Requires: `page` holds at least one PreparedText.
  ReportPreviewTextEditor(const PreparedPage& page, QWidget* parent);

  // Writes the edited texts into `page`, the page the dialog was built from: lines split at
  // the line breaks, never re-wrapped; frame, line height and font kept. Returns whether
  // any text changed.
  bool applyTo(PreparedPage& page) const;

 private:
  struct Entry {
    size_t item = 0;  // the PreparedText's place in the page's items
    QString original;
    QString edited;
  };

  void chosen(int row);
  void edited();

  std::vector<Entry> entries_;
  int row_ = -1;
  QListWidget* list_ = nullptr;  // children: owned by the dialog
  QPlainTextEdit* editor_ = nullptr;
};
