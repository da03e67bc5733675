#pragma once
// Where the host's password comes from, never the command line: a file, else the
// environment variable YANUVA_PASSWORD, else a prompt on the terminal (without echo), else
// the empty password when standard input is no terminal.
// Thread rule: user-interface thread only (the prompt reads standard input).

#include <QString>
#include <functional>
#include <optional>

struct PasswordSources {
  QString file;                     // empty for none
  std::optional<QString> variable;  // the environment variable's value, if set
  // Asks the user; null when there is nobody to ask (standard input is no terminal).
  std::function<QString()> prompt;
};

// The password from the first source present. A file's content counts up to its first
// line break. Raises Exception "No se puede leer el archivo de clave: <file>" when the file
// cannot be read.
QString ResolvePassword(const PasswordSources& sources);

// The sources of this process: `file`, the environment, and a terminal prompt when
// standard input is a terminal.
PasswordSources ProcessPasswordSources(const QString& file);
