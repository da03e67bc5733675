#pragma once
// The server's refusals (their texts are in ServerTexts.h) and the mapping of storage
// failures.

#include <string>

#include "platform/rtl/Exceptions.h"
#include "server/ServerExport.h"
#include "server/ServerTexts.h"
#include "server/storage/StorageError.h"

namespace zuvararu {

EDatabaseError UserError(const std::string& utf8, std::string detail = {});
// server_text::kCounterTaken with reason refusal_reason::kNumberTaken: a client allocates
// the plan number again.
EDatabaseError NumberTaken(std::string detail);
// server_text::kStale with reason refusal_reason::kStaleRecord: a client reads the record
// again.
EDatabaseError StaleRecord();
EDatabaseError NotAllowed(
    const std::string& provider,
    std::string detail = {});  // "Sentencia no permitida para el proveedor <p>"
// "No tiene permiso para la empresa <n>"
EDatabaseError NoPermission(long company, std::string detail = {});
// "Falta el valor del campo <field>"
EDatabaseError MissingValue(const std::string& field);
// "Falta el valor de <label>" with reason refusal_reason::kMissingValue followed by the
// essential's column: a client takes the user to the field.
EDatabaseError MissingPlanValue(const server_text::PlanFieldLabel& essential);
// "El valor de <label> contiene caracteres que no se pueden guardar." with reason
// refusal_reason::kUnstorableText followed by `column`.
EDatabaseError UnstorableText(const std::string& column, const std::string& label);
// "El valor del campo <field> no puede tener más de <n> caracteres"
EDatabaseError ValueTooLong(const std::string& field, int maxCharacters);
// A storage failure of a request to `provider` as the user's error. A duplicate key and the
// counter guard's refusal are NumberTaken: the only keys a client's request can repeat are
// those of GN_CORMT and NM_PLEDU.
ZUVARARU_EXPORT EDatabaseError FromStorage(const StorageError& error, const std::string& provider,
                                           bool clientStatement);
// A storage failure of an administrator's command or of the server's start: a database that
// cannot be opened or used (StorageOpenError) with its cause, anything else as FromStorage's.
ZUVARARU_EXPORT EDatabaseError AdminError(const StorageError& error);

}  // namespace zuvararu
