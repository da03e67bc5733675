#include "platform/vcl/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace {

constexpr char kTranslatorName[] = "yanuvaQtSpanish";

}  // namespace

void LoadQtTranslations() {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app ||
      app->findChild<QTranslator*>(QLatin1String(kTranslatorName), Qt::FindDirectChildrenOnly))
    return;
  auto* translator = new QTranslator(app);
  translator->setObjectName(QLatin1String(kTranslatorName));
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  if (!translator->load(QStringLiteral("qtbase_es"), folder)) {
    // Kept as a marker, so that the warning comes once per application.
    qWarning("No se encontraron los textos de Qt en español (qtbase_es.qm) en %s",
             qPrintable(folder));
    return;
  }
  QCoreApplication::installTranslator(translator);
}
