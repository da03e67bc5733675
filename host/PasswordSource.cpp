/*
 * Gathers the possible password sources of the process and takes the password from the first one
 * present. Gathering only stores the prompt as a function, so the user is asked only when no file
 * is named and the variable is unset.
 */
#include "host/PasswordSource.h"

#include <termios.h>
#include <unistd.h>

#include <QFile>
#include <cstdio>
#include <iostream>
#include <string>

#include "platform/rtl/Exceptions.h"

namespace {

// Echo off for the lifetime of the object; restored also when reading fails.
class EchoOff {
 public:
  EchoOff() {
    if (tcgetattr(STDIN_FILENO, &saved_) == 0) {
      termios quiet = saved_;
      quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
      // The destructor restores the settings only if this change succeeded.
      active_ = tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0;
    }
  }
  ~EchoOff() {
    if (active_) tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_);
  }
  EchoOff(const EchoOff&) = delete;
  EchoOff& operator=(const EchoOff&) = delete;

 private:
  termios saved_{};
  bool active_ = false;
};

QString promptOnTerminal() {
  std::fputs("Clave: ", stderr);
  std::fflush(stderr);
  std::string line;
  {
    EchoOff echoOff;
    std::getline(std::cin, line);
  }
  // The user's Enter was not echoed, so the line break is written here.
  std::fputs("\n", stderr);
  return QString::fromStdString(line);
}

}  // namespace

QString ResolvePassword(const PasswordSources& sources) {
  if (!sources.file.isEmpty()) {
    QFile file(sources.file);
    if (!file.open(QIODevice::ReadOnly)) {
      throw Exception(UnicodeString(QStringLiteral("No se puede leer el archivo de clave: %1")
                                        .arg(sources.file)
                                        .toStdU16String()));
    }
    const QByteArray content = file.readAll();
    const qsizetype lineEnd = content.indexOf('\n');
    // "abc\r\nxyz" is cut to "abc\r" here and to "abc" by the next step; without a line break the
    // whole content counts.
    QByteArray firstLine = lineEnd < 0 ? content : content.left(lineEnd);
    if (firstLine.endsWith('\r')) firstLine.chop(1);
    return QString::fromUtf8(firstLine);
  }
  // A variable set to an empty text still counts as present and keeps the prompt from running.
  if (sources.variable) return *sources.variable;
  if (sources.prompt) return sources.prompt();
  return QString();
}

PasswordSources ProcessPasswordSources(const QString& file) {
  PasswordSources sources;
  sources.file = file;
  if (qEnvironmentVariableIsSet("YANUVA_PASSWORD")) {
    sources.variable = qEnvironmentVariable("YANUVA_PASSWORD");
  }
  if (isatty(STDIN_FILENO)) sources.prompt = promptOnTerminal;
  return sources;
}
