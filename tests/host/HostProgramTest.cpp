// The yanuva-host program run as a user runs it, headless.
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <map>

namespace {

struct HostRun {
  int exitCode;
  QString out;
  QString err;
};

HostRun runHost(const QStringList& arguments, const QString& password = QString(),
                const std::map<QString, QString>& settings = {}) {
  QProcess host;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.remove("YANUVA_PASSWORD");
  if (!password.isNull()) env.insert("YANUVA_PASSWORD", password);
  for (const auto& [name, value] : settings) env.insert(name, value);
  host.setProcessEnvironment(env);
  host.start(YANUVA_HOST_PATH, QStringList{"--module", ZIRIRIDA_PATH} + arguments);
  host.closeWriteChannel();  // standard input is no terminal: no prompt
  EXPECT_TRUE(host.waitForFinished(60000));
  return {host.exitCode(), QString::fromUtf8(host.readAllStandardOutput()),
          QString::fromUtf8(host.readAllStandardError())};
}

TEST(HostProgram, VersionPrintsTheProductAndTheModuleIdentity) {
  const HostRun run = runHost({"--version"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out,
            QString("yanuva-host 1.0.0\nMódulo: %1\nFileVersion=18.0.1.1\nProductVersion=18.0.0.0\n"
                    "Comments=ZIrIrida\nLanguage=0x240A\nCodePage=1252\n")
                .arg(ZIRIRIDA_PATH));
}

TEST(HostProgram, SessionPrintsEveryGlobalWithThePasswordMasked) {
  const HostRun run = runHost({"--session", "--user", "ana", "--company", "9", "--params",
                               "uno \"dos tres\" \"AND x=1\"", "--client", "18.0;2024-05-01"},
                              "s3creto-unico");
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
  for (const char* line :
       {"gStParUsu=ana", "gStParPas=********", "gStPassUsua=********", "gStParEmp=9",
        "gStParHpv=AND x=1", "gSlParams[0]=uno", "gSlParams[1]=dos tres", "gStVersionCliente=18.0",
        "gStFechaCliente=2024-05-01", "gStServerName=ZUvAraru.ZUvAraruDmr",
        "gStPublicKeyToken=3f9a7c21e5b84d60", "gStNombProg=ZUvAraru"}) {
    EXPECT_TRUE(lines.contains(QString::fromUtf8(line))) << line;
  }
  EXPECT_FALSE(run.out.contains("s3creto-unico"));
  EXPECT_EQ(run.err.toStdString(), "") << "only its own lines";
}

TEST(HostProgram, ScreenshotSavesThePaintedWindowAndSaysWhere) {
  QTemporaryDir dir;
  const QString path = dir.filePath("ventana.png");
  const HostRun run = runHost({"--screenshot", path});
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_EQ(run.out, "Captura de pantalla guardada en: " + path + "\n");
  EXPECT_EQ(run.err.toStdString(), "") << "only its own lines";
  const QImage image(path, "PNG");
  ASSERT_FALSE(image.isNull());
  // The client area of 817 × 467 under the File menu's bar.
  EXPECT_EQ(image.width(), 817);
  EXPECT_GT(image.height(), 467);
  EXPECT_LT(image.height(), 467 + 40);
}

TEST(HostProgram, AnUnknownOptionIsAUsageError) {
  const HostRun run = runHost({"--frobnicate=1"});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.err, "Opción desconocida: --frobnicate=1\n");
  EXPECT_TRUE(run.out.isEmpty());
}

TEST(HostProgram, HelpIsSpanishAndListsTheSettings) {
  const HostRun run = runHost({"--help"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(run.out.startsWith("Uso: yanuva-host [opciones]\n"));
  EXPECT_TRUE(run.out.contains("Variables de entorno"));
  EXPECT_TRUE(run.out.contains("YANUVA_HTTP_TIMEOUT_MS"));
  EXPECT_TRUE(run.err.isEmpty());
}

TEST(HostProgram, AMalformedSettingStopsItAtStart) {
  const HostRun run =
      runHost({"--session", "--company=9"}, "x", {{"YANUVA_HTTP_CONNECT_TIMEOUT_MS", "cinco"}});
  EXPECT_EQ(run.exitCode, 2) << "a usage error";
  EXPECT_EQ(run.err,
            "El ajuste YANUVA_HTTP_CONNECT_TIMEOUT_MS=\"cinco\" no es válido: debe ser un número "
            "entero de milisegundos de 1 a 2147483647\n");
  EXPECT_TRUE(run.out.isEmpty());
}

TEST(HostProgram, WellFormedSettingsAndInlineValuesRunAsUsual) {
  const HostRun run =
      runHost({"--session", "--user=ana", "--company=9"}, "x",
              {{"YANUVA_HTTP_CONNECT_TIMEOUT_MS", "1000"}, {"YANUVA_HTTP_TIMEOUT_MS", ""}});
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_TRUE(run.out.contains("gStParUsu=ana\n"));
}

TEST(HostProgram, PasswordOnTheCommandLineIsRefused) {
  const HostRun run = runHost({"--password", "x", "--session"});
  EXPECT_EQ(run.exitCode, 2) << "a usage error";
  EXPECT_EQ(run.err,
            "La clave no se acepta en la línea de órdenes: use --password-file o la variable "
            "YANUVA_PASSWORD\n");
  EXPECT_TRUE(run.out.isEmpty());
}

}  // namespace
