#include "platform/report/ReportPreview.h"

#include <QApplication>
#include <QFileDialog>

#include "platform/report/ReportPreviewQuestions.h"
#include "platform/report/ReportPreviewWindow.h"
#include "platform/vcl/Application.h"

namespace {

ReportPreviewResponder& Responder() {
  static ReportPreviewResponder responder;
  return responder;
}

}  // namespace

void SetReportPreviewResponder(ReportPreviewResponder responder) {
  Responder() = std::move(responder);
}

std::string AskReportPreviewPath(QWidget* parent, ReportPreviewQuestion question,
                                 const std::string& suggestion) {
  if (Responder()) return Responder()(question, suggestion);
  const QString suggested = QString::fromStdString(suggestion);
  QString chosen;
  if (question == ReportPreviewQuestion::PdfFile)
    chosen = QFileDialog::getSaveFileName(parent, QStringLiteral("Exportar a PDF"), suggested,
                                          QStringLiteral("Documentos PDF (*.pdf)"));
  else
    chosen = QFileDialog::getExistingDirectory(
        parent, QStringLiteral("Carpeta de las imágenes JPEG"), suggested);
  return chosen.toStdString();
}

void ShowReportPreview(const PreparedReport& report, const ReportPreviewOptions& options) {
  App().Initialize();
  ReportPreviewWindow window(report, options, QApplication::activeWindow());
  window.exec();
}
