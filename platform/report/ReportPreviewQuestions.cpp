/*
 * Turns a question from the preview into a path. An installed responder takes precedence over the
 * dialogs, and either way an empty string means that the user cancelled, so callers need a single
 * test.
 */
#include "platform/report/ReportPreviewQuestions.h"

#include <QFileDialog>

namespace {

// A function-local static is built on first use, so setting a responder does not depend on the
// order of static initialisation.
ReportPreviewResponder& Responder() {
  static ReportPreviewResponder responder;
  return responder;
}

const QString kPreparedFilter = QStringLiteral("Informe preparado (*.yrp)");

// A file to write, with the filter's extension added when the user typed none.
QString AskFileToSave(QWidget* parent, const QString& caption, const QString& suggestion,
                      const QString& filter, const QString& suffix) {
  // A dialog object is used because the static getSaveFileName takes no default suffix: typing
  // "ventas" here gives "ventas.yrp".
  QFileDialog dialog(parent, caption, suggestion, filter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(suffix);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().front();
}

}  // namespace

void SetReportPreviewResponder(ReportPreviewResponder responder) {
  Responder() = std::move(responder);
}

std::string AskReportPreviewPath(QWidget* parent, ReportPreviewQuestion question,
                                 const std::string& suggestion) {
  // An empty std::function tests false, which is how clearing the responder brings the dialogs
  // back.
  if (Responder()) return Responder()(question, suggestion);
  const QString suggested = QString::fromStdString(suggestion);
  // Stays empty on cancel, since the dialog functions return an empty string then.
  QString chosen;
  switch (question) {
    case ReportPreviewQuestion::PdfFile:
      chosen = QFileDialog::getSaveFileName(parent, QStringLiteral("Exportar a PDF"), suggested,
                                            QStringLiteral("Documentos PDF (*.pdf)"));
      break;
    case ReportPreviewQuestion::JpegFolder:
      chosen = QFileDialog::getExistingDirectory(
          parent, QStringLiteral("Carpeta de las imágenes JPEG"), suggested);
      break;
    case ReportPreviewQuestion::PreparedFileToSave:
      chosen = AskFileToSave(parent, QStringLiteral("Guardar el informe preparado"), suggested,
                             kPreparedFilter, QStringLiteral("yrp"));
      break;
    case ReportPreviewQuestion::PreparedFileToOpen:
      chosen = QFileDialog::getOpenFileName(parent, QStringLiteral("Abrir un informe preparado"),
                                            suggested, kPreparedFilter);
      break;
  }
  return chosen.toStdString();
}
