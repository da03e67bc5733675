#pragma once
// Applies one change of the plan dataset to NM_PLEDU, by key (COD_EMPR, RMT_PLED), for
// the user's permitted companies only. A modification or deletion whose original
// values no longer match the stored row (null-safe, every original value) changes
// nothing and raises "El registro fue modificado por otro usuario. Vuelva a consultar
// los datos." Fields that are not columns of NM_PLEDU (the client's calculated
// fields) are ignored. A new plan, or a plan as a modification leaves it, without one of
// the values payroll needs (server_text::kPlanEssentials: employee, concept, value, payment
// date) is refused naming the field by its label, with reason
// refusal_reason::kMissingValue and the column. A value its column cannot hold is refused naming
// the column (a fraction or a number past an integer's range, a text wider than the column's
// declared width, a date outside the years 1 to 9999), and nothing is written. A text holding a
// NUL or a character outside code page 1252 is refused naming the field by its label ("El valor
// de Contrato contiene caracteres que no se pueden guardar."), with reason
// refusal_reason::kUnstorableText and the column. Every change applied
// is recorded in the change history (ChangeLog.h) under the plan's key: its number RMT_PLED as
// text, with its company. Thread rule: a function on one connection.

#include <functional>

#include "platform/db/DataPacket.h"
#include "server/ChangeStamp.h"
#include "server/storage/Connection.h"

namespace zuvararu {

// `permitted(company)` tells whether the user may write that company; `stamp` is who and
// when for the history. Requires: an open transaction, so the history row and the change
// are stored together or not at all.
void ApplyPlanChange(Connection& connection, const ChangeRecord& change,
                     const std::function<bool(long)>& permitted, const ChangeStamp& stamp);
// Inserts the counter row a client posted through the work dataset.
void ApplyCounterInsert(Connection& connection, const ChangeRecord& change,
                        const std::function<bool(long)>& permitted);

}  // namespace zuvararu
