/*
 * Picks the folder and a free file name for an export that asks nothing.
 */
#include "platform/report/ReportPreviewQuickExport.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

std::string ReportQuickExportFolder(const std::string& lastFolder) {
  if (!lastFolder.empty()) return lastFolder;
  return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString();
}

std::string ReportQuickExportPath(const std::string& folder, const std::string& reportName) {
  QString name =
      reportName.empty() ? QStringLiteral("Informe") : QString::fromStdString(reportName);
  for (QChar& c : name) {
    // "Ventas 3/4" becomes "Ventas 3_4"; a slash left in would be read as a folder.
    if (QStringLiteral("/\\:*?\"<>|").contains(c) || c.unicode() < 0x20) c = u'_';
  }
  const QDir dir(QString::fromStdString(folder));
  QString path = dir.filePath(name + QStringLiteral(".pdf"));
  // If Ventas.pdf and Ventas (2).pdf exist, the loop stops at Ventas (3).pdf.
  for (int n = 2; QFileInfo::exists(path); ++n)
    path = dir.filePath(QStringLiteral("%1 (%2).pdf").arg(name).arg(n));
  return path.toStdString();
}
