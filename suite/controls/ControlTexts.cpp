/*
 * Supplies the controls' Spanish texts as fixed strings, by position in a table, or by joining
 * arguments into a sentence. The table lookups share Pick, so the order of each table must match
 * the numbers that callers pass in. Nothing is kept between calls.
 */
#include "suite/controls/ControlTexts.h"

#include <array>

#include "platform/rtl/StringUtils.h"

namespace controltexts {

namespace {

// The position is the button number, and kNavigatorGlyphs runs in parallel: 7 is "Grabar" here and
// ✔ there. Leaving out an entry would still compile, but would shift the later ones and leave a
// null pointer at the end.
constexpr std::array<const char16_t*, 10> kNavigatorNames{
    u"Primero", u"Anterior", u"Siguiente", u"Último",   u"Insertar",
    u"Borrar",  u"Editar",   u"Grabar",    u"Cancelar", u"Refrescar"};
constexpr std::array<const char16_t*, 10> kNavigatorGlyphs{u"|◀", u"◀", u"▶", u"▶|", u"+",
                                                           u"−",  u"✎", u"✔", u"✖",  u"↻"};
// The criteria dialog looks captions up by the operator's enum value, so 6 must stay "contiene"
// and 7 "empieza por".
constexpr std::array<const char16_t*, 8> kOperators{u"=", u"<>", u">",        u">=",
                                                    u"<", u"<=", u"contiene", u"empieza por"};

template <size_t N>
UnicodeString Pick(const std::array<const char16_t*, N>& texts, int index) {
  // The lower bound is tested before the cast, since -1 as size_t would be a huge index. With ten
  // texts, 9 gives the last one, while 10 and -1 give an empty string.
  return index >= 0 && index < static_cast<int>(N)
             ? UnicodeString(texts[static_cast<size_t>(index)])
             : UnicodeString();
}

}  // namespace

UnicodeString ListIndexOutOfBounds(int index) {
  return u"Índice de lista fuera de límites (" + IntToStr(index) + u")";
}

UnicodeString GridIndicator(bool editing, bool inserting) {
  // Inserting is tested first, so it wins when both flags are set.
  if (inserting) return u"*";
  return editing ? u"✎" : u"▶";
}

UnicodeString NavigatorButtonName(int button) { return Pick(kNavigatorNames, button); }
UnicodeString NavigatorButtonGlyph(int button) { return Pick(kNavigatorGlyphs, button); }
UnicodeString ConfirmDelete() { return u"¿Borrar el registro?"; }

UnicodeString QbeDialogTitle() { return u"Consulta por ejemplo"; }
UnicodeString QbeFieldHeader() { return u"Campo"; }
UnicodeString QbeOperatorHeader() { return u"Operador"; }
UnicodeString QbeValueHeader() { return u"Valor"; }
UnicodeString QbeOperatorCaption(int op) { return Pick(kOperators, op); }
UnicodeString AcceptCaption() { return u"Aceptar"; }
UnicodeString CancelCaption() { return u"Cancelar"; }

UnicodeString QbeBadValue(const UnicodeString& value, const UnicodeString& label) {
  return u"'" + value + u"' no es un valor válido para el campo '" + label + u"'";
}

UnicodeString QbeBadDate(const UnicodeString& value, const UnicodeString& label,
                         const UnicodeString& format) {
  return u"'" + value + u"' no es una fecha válida para el campo '" + label + u"' (formato " +
         format + u")";
}

// The operator is quoted as given, so pass a caption such as "contiene", not a number.
UnicodeString QbeTextOperatorOnly(const UnicodeString& op, const UnicodeString& label) {
  return u"El operador '" + op + u"' solo se aplica a campos de texto ('" + label + u"')";
}

UnicodeString QbeUnusableField(const UnicodeString& name) {
  return u"El campo '" + name + u"' no se puede usar en una consulta";
}

UnicodeString QbeNoDataSet(const UnicodeString& name) {
  return u"El botón de consulta '" + name + u"' no tiene conjunto de datos";
}

UnicodeString DateDialogTitle() { return u"Seleccione la fecha"; }

}  // namespace controltexts
