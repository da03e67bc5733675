/*
 * Copies one load's sign-on values into the session globals, over those of an earlier load. The
 * extra-parameter text is stored whole first, because the split then works on the global itself
 * and leaves just the AND item in it.
 */
#include "module/entry/SignOn.h"

#include "module/entry/ClientVersion.h"
#include "module/entry/SepararParametros.h"
#include "module/entry/ServerIdentity.h"
#include "platform/rtl/StringUtils.h"
#include "platform/vcl/Application.h"
#include "suite/base/SessionGlobals.h"

void StoreSignOn(const SignOn& signOn) {
  gHandleTareas = signOn.tareas;
  App().setHandle(gHandleTareas);

  gStParSrv = signOn.servidor;
  gStParUsu = signOn.usuario;
  gStParPas = signOn.clave;
  gStParEmp = signOn.empresa;
  gStParHpv = signOn.parametros;
  gStAliasCnx = signOn.alias;

  // A blank text keeps both the text as passed and the earlier list, which the base
  // window then leaves alone.
  gBoParamsCarga = !Trim(gStParHpv).isEmpty();
  // With `X=1 and Y` the list receives X=1 and Y, and gStParHpv becomes `and`.
  if (gBoParamsCarga) SepararParametros(gStParHpv);

  gStProtocolo = signOn.protocolo;

  gStServerGUID = server_identity::kServerGUID;
  gStServerName = server_identity::kServerName;
  gStServerGUIDNet = server_identity::kServerGUIDNet;
  gStServerNameNet = server_identity::kServerNameNet;
  gStPublicKeyToken = server_identity::kPublicKeyToken;

  ClientVersion client = SplitClientVersion(signOn.cliente);
  gStVersionCliente = client.version;
  gStFechaCliente = client.date;
}
