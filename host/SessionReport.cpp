/*
 * Turns the current session globals into text lines in a fixed order, without changing them. Texts
 * are converted to UTF-8 and numbers to decimal, while passwords are replaced before a line is
 * built.
 */
#include "host/SessionReport.h"

#include "suite/base/SessionGlobals.h"

namespace {

// The mask has a fixed length, so a line shows whether a password is set but not how long it is.
std::string masked(const UnicodeString& secret) {
  return secret.isEmpty() ? std::string() : kPasswordMask;
}

}  // namespace

std::vector<std::string> SessionReport() {
  std::vector<std::string> lines;
  auto text = [&lines](const char* name, const std::string& value) {
    lines.push_back(std::string(name) + "=" + value);
  };
  auto global = [&text](const char* name, const UnicodeString& value) {
    text(name, value.toUtf8());
  };

  text("gHandleTareas", std::to_string(gHandleTareas));
  global("gStProtocolo", gStProtocolo);
  global("gStAliasCnx", gStAliasCnx);
  global("gStParSrv", gStParSrv);
  global("gStParUsu", gStParUsu);
  // Uses text with masked, because global would write the value itself.
  text("gStParPas", masked(gStParPas));
  global("gStParEmp", gStParEmp);
  global("gStParHpv", gStParHpv);
  global("gStVersionCliente", gStVersionCliente);
  global("gStFechaCliente", gStFechaCliente);
  global("gStServerGUID", gStServerGUID);
  global("gStServerName", gStServerName);
  global("gStServerGUIDNet", gStServerGUIDNet);
  global("gStServerNameNet", gStServerNameNet);
  global("gStPublicKeyToken", gStPublicKeyToken);
  // A null list adds no lines; two items give gSlParams[0] and gSlParams[1].
  if (gSlParams) {
    for (int i = 0; i < gSlParams->Count(); ++i) {
      text(("gSlParams[" + std::to_string(i) + "]").c_str(), (*gSlParams)[i].toUtf8());
    }
  }
  global("gStNombProg", gStNombProg);
  text("gByParametro", std::to_string(gByParametro));
  global("gStCampoLlave", gStCampoLlave);
  global("gStCodiUsua", gStCodiUsua);
  text("gStPassUsua", masked(gStPassUsua));
  global("gStCodiEmpr", gStCodiEmpr);
  global("gStTipoUsuario", gStTipoUsuario);
  return lines;
}
