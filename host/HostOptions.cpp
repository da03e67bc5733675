#include "host/HostOptions.h"

#include <QCommandLineParser>
#include <QRegularExpression>
#include <array>

#include "platform/remote/http/HttpSettings.h"

namespace {

struct OptionDef {
  const char* name;
  QString HostOptions::*text;  // null for a flag
  bool HostOptions::*flag;
  const char* valueName;  // empty for a flag
  const char* help;
  const char* shortName;  // null for none
};

const std::array<OptionDef, 16> kOptions{{
    {"module", &HostOptions::modulePath, nullptr, "RUTA",
     "archivo del módulo (por omisión, ZIrIrida.ymdl junto al programa)"},
    {"protocol", &HostOptions::protocol, nullptr, "TEXTO", "protocolo de conexión"},
    {"alias", &HostOptions::alias, nullptr, "TEXTO", "alias de la conexión"},
    {"server", &HostOptions::server, nullptr, "TEXTO", "servidor de aplicaciones"},
    {"user", &HostOptions::user, nullptr, "TEXTO", "usuario"},
    {"password-file", &HostOptions::passwordFile, nullptr, "ARCHIVO",
     "archivo con la clave; sin él, la variable YANUVA_PASSWORD o la pregunta en la terminal"},
    {"company", &HostOptions::company, nullptr, "TEXTO",
     "empresa; --session y los informes exigen una de las del usuario"},
    {"params", &HostOptions::params, nullptr, "TEXTO", "parámetros adicionales"},
    {"client", &HostOptions::client, nullptr, "\"VERSIÓN;FECHA\"", "versión y fecha del cliente"},
    {"platform", &HostOptions::platform, nullptr, "NOMBRE",
     "plataforma de Qt (offscreen: sin pantalla)"},
    {"screenshot", &HostOptions::screenshot, nullptr, "ARCHIVO",
     "guarda una imagen PNG de la ventana una vez pintada y termina"},
    {"report-pdf", &HostOptions::reportPdf, nullptr, "ARCHIVO",
     "escribe el informe de planes de la empresa en un PDF, sin mostrar la ventana, y termina"},
    {"report-jpeg", &HostOptions::reportJpeg, nullptr, "CARPETA",
     "escribe el informe de planes como imágenes JPEG (una por página) en la carpeta y termina"},
    {"session", nullptr, &HostOptions::session, "",
     "muestra las variables de sesión tras la carga, descarga y termina"},
    {"version", nullptr, &HostOptions::version, "", "muestra la identidad del módulo"},
    {"help", nullptr, &HostOptions::help, "", "muestra esta ayuda y termina", "h"},
}};

// The host's own settings from the environment, listed in the help beside the transport's.
struct HostSetting {
  const char* name;
  const char* defaultValue;
  const char* meaning;
};
const HostSetting kHostSettings[] = {
    {"YANUVA_PASSWORD", "-", "clave del usuario cuando no se da --password-file"},
};

UnicodeString fromQ(const QString& text) { return UnicodeString(text.toStdU16String()); }

[[noreturn]] void fail(const QString& message) { throw HostUsageError(fromQ(message)); }

// The argument as the user wrote it that names the option `name`.
QString argumentNaming(const QStringList& arguments, const QString& name) {
  for (const QString& argument : arguments) {
    QString written = argument;
    while (written.startsWith(u'-')) written.remove(0, 1);
    if (written.section(u'=', 0, 0) == name) return argument;
  }
  return QStringLiteral("--") + name;
}

// The Spanish message for what the parser refused: an unknown option, a missing value or a
// value given to a flag. Its own texts stay English (no translator is loaded before Qt
// starts), so only the option they quote is taken from them.
[[noreturn]] void failFor(const QCommandLineParser& parser, const QStringList& arguments) {
  const QStringList unknown = parser.unknownOptionNames();
  for (const QString& name : unknown) {
    if (name == u"password" || name == u"p") {
      fail(
          QStringLiteral("La clave no se acepta en la línea de órdenes: use --password-file "
                         "o la variable YANUVA_PASSWORD"));
    }
  }
  if (!unknown.isEmpty())
    fail(QStringLiteral("Opción desconocida: %1").arg(argumentNaming(arguments, unknown[0])));
  const QString error = parser.errorText();
  static const QRegularExpression quoted(QStringLiteral("'-*([^'=]*)"));
  const QString name = quoted.match(error).captured(1);
  if (error.startsWith(u"Missing value"))
    fail(QStringLiteral("Falta el valor de la opción --%1").arg(name));
  if (error.startsWith(u"Unexpected value"))
    fail(QStringLiteral("La opción --%1 no lleva valor").arg(name));
  fail(QStringLiteral("Línea de órdenes no válida: %1").arg(error));
}

}  // namespace

HostOptions ParseHostOptions(const QStringList& arguments, const QString& defaultModulePath) {
  QCommandLineParser parser;
  // -x is --x, as the host has always taken it; there are no bundled one-letter flags.
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  for (const OptionDef& def : kOptions) {
    QStringList names{QLatin1String(def.name)};
    if (def.shortName) names.prepend(QLatin1String(def.shortName));
    parser.addOption(QCommandLineOption(names, QString::fromUtf8(def.help),
                                        def.text ? QString::fromUtf8(def.valueName) : QString()));
  }
  if (!parser.parse(QStringList{QStringLiteral("yanuva-host")} + arguments))
    failFor(parser, arguments);
  if (!parser.positionalArguments().isEmpty())
    fail(QStringLiteral("Argumento inesperado: %1").arg(parser.positionalArguments().first()));

  HostOptions options;
  options.modulePath = defaultModulePath;
  for (const OptionDef& def : kOptions) {
    const QString name = QLatin1String(def.name);
    if (def.flag) {
      options.*(def.flag) = parser.isSet(name);
    } else if (parser.isSet(name)) {
      options.*(def.text) = parser.value(name);  // the last one given
    }
  }
  for (const char* report : {"report-pdf", "report-jpeg"}) {
    if (parser.isSet(QLatin1String(report)) && parser.value(QLatin1String(report)).isEmpty())
      fail(QStringLiteral("Falta el valor de la opción --%1").arg(QLatin1String(report)));
  }
  const std::array<std::pair<const char*, bool>, 2> excluded{
      {{"session", options.session}, {"screenshot", !options.screenshot.isEmpty()}}};
  const char* report = !options.reportPdf.isEmpty() ? "report-pdf" : "report-jpeg";
  for (const auto& [other, given] : excluded) {
    if (WritesPlanReport(options) && given)
      fail(QStringLiteral("La opción --%1 no se combina con --%2")
               .arg(QLatin1String(report), QLatin1String(other)));
  }
  return options;
}

QString HostHelpText() {
  QString text = QStringLiteral(
      "Uso: yanuva-host [opciones]\n"
      "Carga el módulo en la ventana de tareas con los datos de conexión dados.\n"
      "Una opción con valor se escribe --opción VALOR o --opción=VALOR.\n\n"
      "Opciones:\n");
  for (const OptionDef& def : kOptions) {
    QString usage =
        QStringLiteral("--%1 %2").arg(QLatin1String(def.name), QString::fromUtf8(def.valueName));
    if (def.shortName) usage.prepend(QStringLiteral("-%1, ").arg(QLatin1String(def.shortName)));
    text += QStringLiteral("  %1 %2\n").arg(usage.trimmed(), -32).arg(QString::fromUtf8(def.help));
  }
  text +=
      QStringLiteral("\nVariables de entorno (un valor mal formado impide iniciar el programa):\n");
  const auto row = [&text](const QString& name, const QString& byDefault, const char* meaning) {
    text += QStringLiteral("  %1 %2 %3\n")
                .arg(name, -32)
                .arg(byDefault, -12)
                .arg(QString::fromUtf8(meaning));
  };
  row(QStringLiteral("NOMBRE"), QStringLiteral("POR OMISIÓN"), "SIGNIFICADO");
  for (const HostSetting& setting : kHostSettings)
    row(QLatin1String(setting.name), QLatin1String(setting.defaultValue), setting.meaning);
  for (const yanuva::transport::HttpSetting& setting : yanuva::transport::HttpSettings()) {
    const QString byDefault = setting.defaultMilliseconds != 0
                                  ? QString::number(setting.defaultMilliseconds)
                                  : QStringLiteral("-");
    row(QLatin1String(setting.name), byDefault, setting.meaning);
  }
  return text;
}

QString MalformedHostSetting() {
  return QString::fromStdString(yanuva::transport::MalformedHttpSetting());
}
