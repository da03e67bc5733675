#pragma once
// Every user-facing text of the suite's data controls (grid, navigator, query-by-example
// button, date button), in one place. Composed messages take their parts as arguments.
// Thread rule: pure functions and constants.

#include "platform/rtl/UnicodeString.h"

namespace controltexts {

// "Índice de lista fuera de límites (<index>)"
UnicodeString ListIndexOutOfBounds(int index);

// The grid's row indicator of the current record: browsing, editing, inserting.
UnicodeString GridIndicator(bool editing, bool inserting);

// The navigator's buttons, in the order of TNavigateBtn: their default hints and the
// names assistive technology reads.
UnicodeString NavigatorButtonName(int button);
// The glyph each navigator button shows.
UnicodeString NavigatorButtonGlyph(int button);
UnicodeString ConfirmDelete();  // "¿Borrar el registro?"

// The query-by-example dialog.
UnicodeString QbeDialogTitle();  // "Consulta por ejemplo"
UnicodeString QbeFieldHeader();  // "Campo"
UnicodeString QbeOperatorHeader();
UnicodeString QbeValueHeader();
// The operators in the order of TQbeOperator: "=", "<>", ">", ">=", "<", "<=",
// "contiene", "empieza por".
UnicodeString QbeOperatorCaption(int op);
UnicodeString AcceptCaption();  // "Aceptar"
UnicodeString CancelCaption();  // "Cancelar"

// "'<value>' no es un valor válido para el campo '<label>'"
UnicodeString QbeBadValue(const UnicodeString& value, const UnicodeString& label);
// "'<value>' no es una fecha válida para el campo '<label>' (formato <format>)"
UnicodeString QbeBadDate(const UnicodeString& value, const UnicodeString& label,
                         const UnicodeString& format);
// "El operador '<op>' solo se aplica a campos de texto ('<label>')"
UnicodeString QbeTextOperatorOnly(const UnicodeString& op, const UnicodeString& label);
// "El campo '<name>' no se puede usar en una consulta"
UnicodeString QbeUnusableField(const UnicodeString& name);
// "El botón de consulta '<name>' no tiene conjunto de datos"
UnicodeString QbeNoDataSet(const UnicodeString& name);

// The date button's calendar.
UnicodeString DateDialogTitle();  // "Seleccione la fecha"

}  // namespace controltexts
