#include "host/HostOptions.h"

#include <array>

namespace {

struct OptionDef {
  const char* name;
  QString HostOptions::*text;  // null for a flag
  bool HostOptions::*flag;
  const char* valueName;
  const char* help;  // null for an alias not listed
};

const std::array<OptionDef, 17> kOptions{{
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
    {"help", nullptr, &HostOptions::help, "", "muestra esta ayuda"},
    {"h", nullptr, &HostOptions::help, "", nullptr},
}};

UnicodeString fromQ(const QString& text) { return UnicodeString(text.toStdU16String()); }

[[noreturn]] void fail(const QString& message) { throw HostUsageError(fromQ(message)); }

const OptionDef* findOption(const QString& name) {
  for (const OptionDef& option : kOptions) {
    if (name == QLatin1String(option.name)) return &option;
  }
  return nullptr;
}

}  // namespace

HostOptions ParseHostOptions(const QStringList& arguments, const QString& defaultModulePath) {
  HostOptions options;
  options.modulePath = defaultModulePath;
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    const QString& argument = arguments[i];
    if (!argument.startsWith(u'-') || argument == u"-" || argument == u"--") {
      fail(QStringLiteral("Argumento inesperado: %1").arg(argument));
    }
    QString name = argument.mid(argument.startsWith(u"--") ? 2 : 1);
    QString value;
    const qsizetype equals = name.indexOf(u'=');
    const bool inlineValue = equals >= 0;
    if (inlineValue) {
      value = name.mid(equals + 1);
      name = name.left(equals);
    }
    if (name == u"password" || name == u"p") {
      fail(
          QStringLiteral("La clave no se acepta en la línea de órdenes: use --password-file "
                         "o la variable YANUVA_PASSWORD"));
    }
    const OptionDef* def = findOption(name);
    if (!def) fail(QStringLiteral("Opción desconocida: %1").arg(argument));
    if (def->flag) {
      if (inlineValue) fail(QStringLiteral("La opción --%1 no lleva valor").arg(name));
      options.*(def->flag) = true;
      continue;
    }
    if (!inlineValue) {
      if (i + 1 >= arguments.size())
        fail(QStringLiteral("Falta el valor de la opción --%1").arg(name));
      value = arguments[++i];
    }
    const bool reportPath =
        def->text == &HostOptions::reportPdf || def->text == &HostOptions::reportJpeg;
    if (reportPath && value.isEmpty())
      fail(QStringLiteral("Falta el valor de la opción --%1").arg(name));
    options.*(def->text) = value;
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
      "Carga el módulo en la ventana de tareas con los datos de conexión dados.\n\n"
      "Opciones:\n");
  for (const OptionDef& def : kOptions) {
    if (!def.help) continue;
    const QString usage =
        QStringLiteral("--%1 %2").arg(QLatin1String(def.name), QString::fromUtf8(def.valueName));
    text += QStringLiteral("  %1 %2\n").arg(usage, -32).arg(QString::fromUtf8(def.help));
  }
  return text;
}
