#include "suite/base/ExcelExportCommand.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QProgressDialog>
#include <QStandardPaths>
#include <QString>
#include <exception>

#include "platform/vcl/Application.h"
#include "platform/vcl/UserSettings.h"
#include "suite/base/ExcelExportTexts.h"

namespace {

constexpr int kProgressDialogRows = 300;
constexpr std::string_view kExtension = ".xlsx";

// One function for the process, made on first use. Returning a reference lets SetSaveFileResponder
// replace it in place.
SaveFileResponder& responder() {
  static SaveFileResponder saveFileResponder;
  return saveFileResponder;
}

QString toQString(const char16_t* text) { return QString::fromUtf16(text); }

const QString kFolderKey = QStringLiteral("excel/folder");

// Where the save dialog starts: the folder of the last workbook written, else Documents.
std::string startFolder() {
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  return UserSetting(kFolderKey, documents).toString().toStdString();
}

bool hasExtension(const std::string& name) {
  if (name.size() < kExtension.size()) return false;
  auto ending = QString::fromStdString(name.substr(name.size() - kExtension.size()));
  return ending.compare(QString::fromUtf8(kExtension), Qt::CaseInsensitive) == 0;
}

// The chosen path with its extension, or empty when the user cancelled.
std::string askFileName() {
  std::string name;
  const std::string folder = startFolder();
  if (responder()) {
    name = responder()(UnicodeString(excel_texts::kSaveTitle), folder);
  } else {
    App().Initialize();
    name = QFileDialog::getSaveFileName(
               QApplication::activeWindow(), toQString(excel_texts::kSaveTitle),
               QString::fromStdString(folder), toQString(excel_texts::kSaveFilter))
               .toStdString();
  }
  if (!name.empty() && !hasExtension(name)) name += kExtension;
  return name;
}

ExportResult exportWithProgress(const std::string& path, const std::vector<ExportColumn>& columns,
                                TDataSet& dataSet, int rows) {
  App().Initialize();
  QProgressDialog dialog(toQString(excel_texts::kProgressLabel), toQString(excel_texts::kCancel), 0,
                         rows, QApplication::activeWindow());
  dialog.setWindowModality(Qt::WindowModal);
  dialog.setMinimumDuration(0);
  return ExportToXlsx(path, columns, dataSet, [&dialog](int done, int total) {
    dialog.setMaximum(total);
    dialog.setValue(done);
    return !dialog.wasCanceled();
  });
}

}  // namespace

void SetSaveFileResponder(SaveFileResponder saveFileResponder) {
  responder() = std::move(saveFileResponder);
}

void ExcelExportCommand(const std::vector<ExportColumn>& columns, TDataSet& dataSet) {
  try {
    const int rows = dataSet.RecordCount();
    std::string path = askFileName();
    if (path.empty()) return;
    const ExportResult result = rows > kProgressDialogRows
                                    ? exportWithProgress(path, columns, dataSet, rows)
                                    : ExportToXlsx(path, columns, dataSet);
    if (result == ExportResult::Written)
      SetUserSetting(kFolderKey, QFileInfo(QString::fromStdString(path)).absolutePath());
  } catch (const std::exception& e) {
    Application->HandleException(e);
  }
}
