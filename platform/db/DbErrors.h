#pragma once
// The user-facing errors of the dataset layer, raised as EDatabaseError with these texts:
//   unknown field        "Campo '<name>' no encontrado"
//   unknown parameter    "Parámetro '<name>' no encontrado"
//   not editing          "El conjunto de datos no está en modo de edición o inserción"
//   closed dataset       "No se puede realizar esta operación en un conjunto de datos cerrado"
//   open dataset         "No se puede realizar esta operación en un conjunto de datos abierto"
//   empty dataset        "No se puede realizar esta operación en un conjunto de datos vacío"
//   required field null  "El campo '<DisplayLabel>' debe tener un valor"
//   read-only field      "El campo '<DisplayLabel>' no se puede modificar"
//   small integer range  "<value> no es un valor válido para el campo '<DisplayLabel>'.
//                         El rango permitido es de -32768 a 32767" (one line)
//   no data              "Falta el proveedor de datos o el paquete de datos"
// Conversion errors are the runtime's (EConvertError, EVariantTypeCastError).
// Thread rule: pure functions.

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/UnicodeString.h"

namespace dberrors {

[[noreturn]] void fieldNotFound(const UnicodeString& name);
[[noreturn]] void paramNotFound(const UnicodeString& name);
[[noreturn]] void notEditing();
[[noreturn]] void closed();
[[noreturn]] void open();
[[noreturn]] void empty();
[[noreturn]] void required(const UnicodeString& label);
[[noreturn]] void readOnly(const UnicodeString& label);
[[noreturn]] void smallintRange(const UnicodeString& value, const UnicodeString& label);
[[noreturn]] void noData();

}  // namespace dberrors
