// yanuva-host: loads the module into its task window with the sign-on taken from the
// command line (the password from a file, the environment or a prompt).

#include <QApplication>
#include <QDir>
#include <QTimer>
#include <cstdio>

#include "host/CompanyChoice.h"
#include "host/HostOptions.h"
#include "host/HostTexts.h"
#include "host/ModuleIdentity.h"
#include "host/ModuleLocation.h"
#include "host/PasswordSource.h"
#include "host/PlanReportWriter.h"
#include "host/SessionReport.h"
#include "host/TaskWindow.h"
#include "platform/remote/http/HttpProtocols.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/QtTranslations.h"
#include "server/embedded/EmbeddedProtocol.h"
#include "server/http/ProductVersion.h"

namespace {

void printLine(const std::string& line) { std::printf("%s\n", line.c_str()); }

int printIdentity(const QString& path) {
  const std::string file = path.toStdString();
  const auto identity = ReadModuleIdentity(file);
  printLine(std::string("yanuva-host ") + zuvararu::http::kProductVersion);
  printLine("Módulo: " + file);
  for (const auto& [key, value] : identity) printLine(key + "=" + value);
  return 0;
}

// The platform decided before Qt starts: the option, else the environment, else offscreen
// when there is no display at all or nothing is to be shown. Returns whether it runs
// headless.
bool choosePlatform(const QString& option, bool showsNothing) {
  if (!option.isEmpty()) qputenv("QT_QPA_PLATFORM", option.toLocal8Bit());
  if (option.isEmpty() && showsNothing) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && !qEnvironmentVariableIsSet("DISPLAY") &&
      !qEnvironmentVariableIsSet("WAYLAND_DISPLAY")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
  return platform == u"offscreen" || platform == u"minimal";
}

HostSignOn signOnFrom(const HostOptions& options, const QString& password) {
  return {options.protocol.toStdU16String(), options.alias.toStdU16String(),
          options.server.toStdU16String(),   options.user.toStdU16String(),
          password.toStdU16String(),         options.company.toStdU16String(),
          options.params.toStdU16String(),   options.client.toStdU16String()};
}

int run(int argc, char** argv) {
  QStringList arguments;
  for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  const HostOptions options =
      ParseHostOptions(arguments, DefaultModulePath(YANUVA_MODULE_FOLDER_FROM_PROGRAM));
  if (options.help) {
    std::fputs(HostHelpText().toUtf8().constData(), stdout);
    return 0;
  }
  if (options.version) return printIdentity(options.modulePath);
  if (const QString malformed = MalformedHostSetting(); !malformed.isEmpty())
    throw HostUsageError(UnicodeString(malformed.toStdU16String()));

  const bool headless = choosePlatform(options.platform, WritesPlanReport(options));
  // The transports the module's connection can use: the embedded server and the network.
  zuvararu::embedded::RegisterEmbeddedProtocol();
  yanuva::transport::RegisterHttpProtocols();
  const QString password = ResolvePassword(ProcessPasswordSources(options.passwordFile));

  // A run that writes or prints a company's data works on the company named, or refuses.
  const bool holdsToCompany = WritesPlanReport(options) || options.session;
  if (holdsToCompany) RequireCompanyNumber(options.company);

  // Qt keeps argc and argv: they outlive the application here.
  QApplication app(argc, argv);
  LoadQtTranslations();
  QGuiApplication::setApplicationDisplayName(QString::fromUtf8(host_text::kApplicationName));
  TaskWindow window;
  window.loadModule(options.modulePath.toStdString(), signOnFrom(options, password),
                    holdsToCompany ? TaskWindow::Docking::Apart : TaskWindow::Docking::Docked);
  if (holdsToCompany) RequireUsersCompany(options.company, options.user);

  if (WritesPlanReport(options)) {
    // The window stays hidden: the task window is never shown.
    if (!options.reportPdf.isEmpty())
      printLine("Informe guardado en: " + WritePlanReportPdf(options.reportPdf.toStdString()));
    if (!options.reportJpeg.isEmpty())
      for (const std::string& image : WritePlanReportJpeg(options.reportJpeg.toStdString()))
        printLine("Informe guardado en: " + image);
    window.unloadModule();
    return 0;
  }

  if (options.session) {
    for (const std::string& line : SessionReport()) printLine(line);
    window.unloadModule();
    return 0;
  }

  QString screenshot = options.screenshot;
  if (screenshot.isEmpty() && headless) screenshot = QDir::current().filePath("yanuva-host.png");
  if (!screenshot.isEmpty()) {
    QObject::connect(
        &window, &TaskWindow::dockedWindowPainted, &window,
        [&window, screenshot] {
          // After the paint in progress, so the image holds the finished window.
          QTimer::singleShot(0, &window, [&window, screenshot] {
            if (!window.isLoaded()) return;
            if (!window.dockArea()->grab().save(screenshot, "PNG")) {
              std::fprintf(stderr, "No se puede guardar la captura en %s\n",
                           screenshot.toLocal8Bit().constData());
              QCoreApplication::exit(1);
            } else {
              printLine("Captura de pantalla guardada en: " + screenshot.toStdString());
            }
            window.close();
          });
        },
        Qt::SingleShotConnection);
  }
  window.show();
  return app.exec();
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (const HostUsageError& error) {
    std::fprintf(stderr, "%s\n", error.Message().toUtf8().c_str());
    return 2;
  } catch (const Exception& error) {
    std::fprintf(stderr, "%s\n", error.Message().toUtf8().c_str());
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
  }
  return 1;
}
