/*
 * Builds each Spanish message by joining fixed text with the details passed in; the messages tied
 * to a place in the expression end with the suffix from At, which keeps their wording alike.
 */
#pragma once
// Every user-facing text of the report expressions, in one place. Each function returns
// the exact message an Exception carries.
// Thread rule: none (pure functions).

#include "platform/rtl/StringUtils.h"
#include "platform/rtl/UnicodeString.h"

namespace report_expression_messages {

// Wraps every failure of one expression so that the message names the expression.
inline UnicodeString InExpression(const UnicodeString& expression, const UnicodeString& detail) {
  return u"Error en la expresión del informe [" + expression + u"]: " + detail;
}

inline UnicodeString EmptyExpression() { return u"La expresión está vacía"; }

// Starts with a blank because it is appended straight to a message's last word.
inline UnicodeString At(int position) { return u" en la posición " + IntToStr(position); }

inline UnicodeString ValueExpected(int position) { return u"Se esperaba un valor" + At(position); }

inline UnicodeString UnexpectedCharacter(char16_t c, int position) {
  // The length 1 is needed because `c` is a single character with no terminator after it.
  return u"Carácter inesperado '" + UnicodeString(&c, 1) + u"'" + At(position);
}

// `what` is inserted as it stands, so the caller adds any quotes: expect(u')') at position 7 gives
// "Falta ')' en la posición 7".
inline UnicodeString Missing(const char16_t* what, int position) {
  return u"Falta " + UnicodeString(what) + At(position);
}

// `position` is that of the opening quote, not the end of the text where the search stopped.
inline UnicodeString UnclosedText(int position) {
  return u"Falta la comilla de cierre del texto que empieza" + At(position);
}

inline UnicodeString UnclosedFieldName(int position) {
  return u"Falta la comilla doble de cierre del campo que empieza" + At(position);
}

inline UnicodeString FieldNameExpected(int position) {
  return u"Se esperaba el nombre del campo entre comillas dobles" + At(position);
}

inline UnicodeString UnknownVariable(const UnicodeString& name) {
  return u"Variable desconocida en el informe: " + name;
}

inline UnicodeString UnknownFunction(const UnicodeString& name) {
  return u"Función desconocida en el informe: " + name;
}

// The noun agrees with `count`: 1 gives "1 argumento", 2 gives "2 argumentos".
inline UnicodeString ArgumentCount(const UnicodeString& function, int count) {
  return u"La función " + function + u" requiere " + IntToStr(count) +
         (count == 1 ? u" argumento" : u" argumentos");
}

inline UnicodeString BandNameExpected() { return u"COUNT requiere el nombre de una banda"; }

inline UnicodeString TooDeep(int position) {
  return u"La expresión anida demasiados niveles" + At(position);
}

inline UnicodeString DivisionByZero() { return u"División por cero"; }

// Takes the value already formatted, since a number too large for the integer type cannot be
// passed as one.
inline UnicodeString NotAnInteger(const UnicodeString& value) {
  return u"El valor " + value + u" no cabe en un entero";
}

}  // namespace report_expression_messages
