#pragma once
// HostOptions: the command line of yanuva-host. The password is never among them: it comes
// from a file, the environment or a prompt (PasswordSource.h).
// Thread rule: plain values; parsing has no state.

#include <QString>
#include <QStringList>

#include "platform/rtl/Exceptions.h"

// A command line the host cannot take; the program ends with exit code 2.
class HostUsageError : public Exception {
 public:
  using Exception::Exception;
};

struct HostOptions {
  QString modulePath;  // the module file; the one beside the host when not given
  QString protocol = QStringLiteral("local");
  QString alias;
  QString server;
  QString user;
  QString passwordFile;
  QString company;
  QString params;  // the extra-parameter text
  QString client;  // "VERSION;DATE"
  QString platform;
  QString screenshot;  // PNG to save once the docked window has painted
  QString reportPdf;   // the plan report written to this PDF file, without showing the window
  QString reportJpeg;  // the plan report written as JPEG images into this folder
  bool help = false;
  bool version = false;
  bool session = false;
};

// Parses the arguments after the program name (an option's value as --x VALUE or
// --x=VALUE; -x is --x). Raises HostUsageError with the user-facing text
// for an unknown option ("Opción desconocida: --x"), a missing value ("Falta el valor de
// la opción --module"), a stray argument ("Argumento inesperado: x") and for any attempt
// to give the password itself, and for a report option beside --session or --screenshot
// ("La opción --report-pdf no se combina con --session").
HostOptions ParseHostOptions(const QStringList& arguments, const QString& defaultModulePath);

// Whether the run writes the plan report instead of showing the window.
inline bool WritesPlanReport(const HostOptions& options) {
  return !options.reportPdf.isEmpty() || !options.reportJpeg.isEmpty();
}

// What --help prints: the options, and the settings of the environment with their
// defaults and meanings.
QString HostHelpText();

// The message naming the first malformed setting of the environment the host reads, or
// empty when every setting given is well formed; checked at start, a usage error.
QString MalformedHostSetting();
