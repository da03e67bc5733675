/*
 * Edits the texts of one page on copies, so the page changes only when the caller runs applyTo.
 * Each text item gives one entry and one list row at the same index, and that shared index links
 * the list, the editor and the entries. Choosing a row loads its entry into the editor, and typing
 * writes back to the entry and the row.
 */
#include "platform/report/ReportPreviewTextEditor.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <variant>

#include "platform/report/ReportPrintDrawing.h"

namespace {

QString JoinedLines(const PreparedText& text) {
  QStringList lines;
  for (const auto& line : text.lines) lines.push_back(ReportPrintString(line));
  return lines.join(u'\n');
}

// An empty text has no lines; else one line per line break, empty lines kept.
std::vector<UnicodeString> SplitLines(const QString& text) {
  std::vector<UnicodeString> lines;
  // split() on an empty string returns one empty piece, which would leave a blank line instead of
  // none. "a\n\nb" gives three lines.
  if (text.isEmpty()) return lines;
  for (const QString& line : text.split(u'\n'))
    lines.emplace_back(std::u16string_view(reinterpret_cast<const char16_t*>(line.utf16()),
                                           static_cast<size_t>(line.size())));
  return lines;
}

}  // namespace

ReportPreviewTextEditor::ReportPreviewTextEditor(const PreparedPage& page, QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("editTexts"));
  setWindowTitle(QStringLiteral("Editar los textos de la página"));
  resize(560, 420);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Textos de la página:"), this));
  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("lstTexts"));
  layout->addWidget(list_, 1);
  layout->addWidget(new QLabel(QStringLiteral("Texto elegido:"), this));
  editor_ = new QPlainTextEdit(this);
  editor_->setObjectName(QStringLiteral("edtText"));
  layout->addWidget(editor_, 1);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->setObjectName(QStringLiteral("btnsEdit"));
  layout->addWidget(buttons);
  for (size_t i = 0; i < page.items.size(); ++i) {
    if (const auto* text = std::get_if<PreparedText>(&page.items[i])) {
      const QString joined = JoinedLines(*text);
      entries_.push_back({i, joined, joined});
      list_->addItem(joined);
    }
  }
  // Connected before the first row is chosen, so that setCurrentRow(0) runs chosen() and fills the
  // editor.
  connect(list_, &QListWidget::currentRowChanged, this, &ReportPreviewTextEditor::chosen);
  connect(editor_, &QPlainTextEdit::textChanged, this, &ReportPreviewTextEditor::edited);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  list_->setCurrentRow(0);
}

bool ReportPreviewTextEditor::applyTo(PreparedPage& page) const {
  bool changed = false;
  for (const Entry& entry : entries_) {
    // Compared by content, so a text changed and then typed back counts as unchanged.
    if (entry.edited == entry.original) continue;
    // `entry.item` is an index into the original page; on another page std::get could throw or hit
    // a different text.
    std::get<PreparedText>(page.items[entry.item]).lines = SplitLines(entry.edited);
    changed = true;
  }
  return changed;
}

void ReportPreviewTextEditor::chosen(int row) {
  row_ = row;
  // Without the blocker, setPlainText would trigger edited(), and merely choosing a row would
  // write the editor's version of the text back into the entry.
  const QSignalBlocker quiet(editor_);
  editor_->setPlainText(row >= 0 ? entries_[static_cast<size_t>(row)].edited : QString());
  editor_->setEnabled(row >= 0);
}

void ReportPreviewTextEditor::edited() {
  // Row -1 means nothing is chosen, so there is no entry to update.
  if (row_ < 0) return;
  Entry& entry = entries_[static_cast<size_t>(row_)];
  entry.edited = editor_->toPlainText();
  list_->item(row_)->setText(entry.edited);
}
