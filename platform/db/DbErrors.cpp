/*
 * Builds the dataset layer's Spanish messages and throws each as EDatabaseError, so control never
 * returns to the caller.
 */
#include "platform/db/DbErrors.h"

namespace dberrors {

// Takes the name that was looked up, since no field was found to supply a label.
void fieldNotFound(const UnicodeString& name) {
  throw EDatabaseError(u"Campo '" + name + u"' no encontrado");
}
void paramNotFound(const UnicodeString& name) {
  throw EDatabaseError(u"Parámetro '" + name + u"' no encontrado");
}
void notEditing() {
  throw EDatabaseError(u"El conjunto de datos no está en modo de edición o inserción");
}
void closed() {
  throw EDatabaseError(u"No se puede realizar esta operación en un conjunto de datos cerrado");
}
void open() {
  throw EDatabaseError(u"No se puede realizar esta operación en un conjunto de datos abierto");
}
void empty() {
  throw EDatabaseError(u"No se puede realizar esta operación en un conjunto de datos vacío");
}
void required(const UnicodeString& label) {
  throw EDatabaseError(u"El campo '" + label + u"' debe tener un valor");
}
void readOnly(const UnicodeString& label) {
  throw EDatabaseError(u"El campo '" + label + u"' no se puede modificar");
}
// The value comes as text, so one outside the 16-bit range can be shown: 40000 for a field
// labelled Cuotas starts the message with 40000 and names Cuotas.
void smallintRange(const UnicodeString& value, const UnicodeString& label) {
  throw EDatabaseError(value + u" no es un valor válido para el campo '" + label +
                       u"'. El rango permitido es de -32768 a 32767");
}
void noData() { throw EDatabaseError(u"Falta el proveedor de datos o el paquete de datos"); }

}  // namespace dberrors
