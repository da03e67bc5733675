/*
 * Defines the session's global variables and holds the parameter lists that gSlParams points to.
 * NewSessionParams adds a list to a static holder and makes it the current one, so the pointer it
 * returns is borrowed and callers must not delete it.
 */
#include "suite/base/SessionGlobals.h"

#include <algorithm>
#include <memory>
#include <vector>

HWND gHandleTareas = 0;
UnicodeString gStProtocolo;
UnicodeString gStAliasCnx;
UnicodeString gStParSrv;
UnicodeString gStParUsu;
UnicodeString gStParPas;
UnicodeString gStParEmp;
UnicodeString gStParHpv;
UnicodeString gStVersionCliente;
UnicodeString gStFechaCliente;
UnicodeString gStServerGUID;
UnicodeString gStServerName;
UnicodeString gStServerGUIDNet;
UnicodeString gStServerNameNet;
UnicodeString gStPublicKeyToken;
TStringList* gSlParams = nullptr;
bool gBoParamsCarga = false;

UnicodeString gStNombProg;
uint8_t gByParametro = 0;
UnicodeString gStCampoLlave;

UnicodeString gStCodiUsua;
UnicodeString gStPassUsua;
UnicodeString gStCodiEmpr;
UnicodeString gStTipoUsuario;

namespace {

// Every parameter list handed out, freed together at process exit; a list set into
// gSlParams by other means is freed then as well.
struct ParamsLists {
  ~ParamsLists() {
    const bool known = std::any_of(lists.begin(), lists.end(),
                                   [](const auto& list) { return list.get() == gSlParams; });
    // A list the vector owns must not be deleted here, since its unique_ptr deletes it right after
    // this body.
    if (!known) delete gSlParams;
    gSlParams = nullptr;
  }
  std::vector<std::unique_ptr<TStringList>> lists;
};

ParamsLists& paramsLists() {
  static ParamsLists lists;
  return lists;
}

}  // namespace

TStringList* NewSessionParams() {
  auto& lists = paramsLists();
  lists.lists.push_back(std::make_unique<TStringList>());
  // Growth of the vector moves the unique_ptrs, not the lists, so pointers returned earlier stay
  // good.
  gSlParams = lists.lists.back().get();
  return gSlParams;
}
