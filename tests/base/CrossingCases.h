#pragma once
// The cases that the crossing probe and its test share: errors that the libraries raise,
// and components of class hierarchies that span libraries. Both sides classify with the
// functions below, each compiled into its own binary, so that a type whose information a
// library keeps to itself shows up as a wrong class (or as a link error).
// Thread rule: user-interface thread only.

#include <exception>
#include <functional>

#include "platform/db/TClientDataSet.h"
#include "platform/db/TDataSource.h"
#include "platform/remote/AppServer.h"
#include "platform/remote/RemoteDataSet.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/StringUtils.h"
#include "platform/rtl/Variant.h"
#include "platform/vcl/ComboBox.h"
#include "platform/vcl/Edit.h"
#include "platform/vcl/Label.h"
#include "suite/controls/SClientDataSet.h"
#include "suite/controls/YsCmbCodigo.h"

struct ErrorCase {
  const char* name;
  void (*raise)();       // raises the error, in the library named by the case
  const char* caughtAs;  // the most derived error class that catches it
  const char16_t* message;
};

inline const ErrorCase kErrorCases[] = {
    {"a text that is no integer, raised by the runtime", [] { (void)StrToInt(u"doce"); },
     "EConvertError", u"'doce' no es un valor entero válido"},
    {"a list index out of range, raised by the runtime", [] { (void)TStringList()[5]; },
     "EListError", u"Índice de lista fuera de límites (5)"},
    {"a null variant asked for a number, raised by the runtime",
     [] { (void)Variant::Null().toInt(); }, "EVariantTypeCastError",
     u"No se puede convertir un variant de tipo (Null) a tipo (Integer)"},
    {"an unknown field, raised by the dataset library",
     [] { (void)TClientDataSet(nullptr).FieldByName(u"CODIGO"); }, "EDatabaseError",
     u"Campo 'CODIGO' no encontrado"},
    {"an unknown protocol, raised by the remote library",
     [] { (void)CreateAppServer("paloma", "servidor"); }, "EDatabaseError",
     u"Protocolo de conexión desconocido: paloma"},
    {"a lost connection, raised where the case runs",
     [] { throw EConnectionLost(u"Se perdió la conexión con el servidor"); }, "EConnectionLost",
     u"Se perdió la conexión con el servidor"},
};

// The most derived of the runtime's error classes that catches what `run` raises, tried
// from the most derived; "std::exception" for another exception and "" when none is raised.
inline const char* CaughtAs(const std::function<void()>& run) {
  try {
    run();
  } catch (const EConnectionLost&) {
    return "EConnectionLost";
  } catch (const EDatabaseError&) {
    return "EDatabaseError";
  } catch (const EVariantTypeCastError&) {
    return "EVariantTypeCastError";
  } catch (const EVariantError&) {
    return "EVariantError";
  } catch (const EConvertError&) {
    return "EConvertError";
  } catch (const EListError&) {
    return "EListError";
  } catch (const Exception&) {
    return "Exception";
  } catch (const std::exception&) {
    return "std::exception";
  }
  return "";
}

struct ComponentCase {
  const char* name;
  TComponent* (*create)(TComponent* owner);  // the new component is owned by `owner`
  const char* kind;                          // what KindOf answers for it
};

// A new T owned by `owner`.
template <class T>
TComponent* Make(TComponent* owner) {
  return new T(owner);
}

inline const ComponentCase kComponentCases[] = {
    {"the suite's coded combo box over the windowing library's combo box", Make<TYsCmbCodigo>,
     "TYsCmbCodigo"},
    {"the windowing library's combo box", Make<TComboBox>, "TComboBox"},
    {"an edit, a windowed control", Make<TEdit>, "TWinControl"},
    {"a label, a control without a window", Make<TLabel>, "TControl"},
    {"the suite's dataset over the remote and the dataset libraries", Make<SClientDataSet>,
     "SClientDataSet"},
    {"the remote library's dataset", Make<TRemoteDataSet>, "TRemoteDataSet"},
    {"the dataset library's client dataset", Make<TClientDataSet>, "TClientDataSet"},
    {"a data source, a plain component", Make<TDataSource>, "TComponent"},
};

// The most derived of the classes above that `component` is, found with dynamic_cast; ""
// for null.
inline const char* KindOf(TComponent* component) {
  if (component == nullptr) return "";
  if (dynamic_cast<TYsCmbCodigo*>(component)) return "TYsCmbCodigo";
  if (dynamic_cast<TComboBox*>(component)) return "TComboBox";
  if (dynamic_cast<TWinControl*>(component)) return "TWinControl";
  if (dynamic_cast<TControl*>(component)) return "TControl";
  if (dynamic_cast<SClientDataSet*>(component)) return "SClientDataSet";
  if (dynamic_cast<TRemoteDataSet*>(component)) return "TRemoteDataSet";
  if (dynamic_cast<TClientDataSet*>(component)) return "TClientDataSet";
  if (dynamic_cast<TDataSet*>(component)) return "TDataSet";
  return "TComponent";
}
