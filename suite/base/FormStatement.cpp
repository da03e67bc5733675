/*
 * Builds the statement by appending conditions to the base text: first the company, then the
 * host's AND item, then one bound parameter per matching list item. The base must therefore end
 * where a further condition can follow. Nothing is run here; the caller sets the text and binds
 * the returned parameters by name.
 */
#include "suite/base/FormStatement.h"

#include "platform/rtl/StringUtils.h"

namespace {

[[noreturn]] void refuse(const UnicodeString& item) {
  throw Exception(u"Filtro de parámetros no válido: " + item);
}

// Whether `condition` pairs its parentheses outside quoted texts and holds no statement
// separator or comment there.
bool isOneCondition(std::u16string_view condition) {
  // A doubled quote inside a text needs no special case: the first closes the text and the second
  // opens it again. A depth below zero is refused at once, since "A = 1) OR (B = 2" has matching
  // counts but would leave the enclosing parentheses.
  int depth = 0;
  char16_t quote = 0;
  for (size_t i = 0; i < condition.size(); ++i) {
    const char16_t c = condition[i];
    if (quote) {
      if (c == quote) quote = 0;
      continue;
    }
    const char16_t next = i + 1 < condition.size() ? condition[i + 1] : u'\0';
    if (c == u'\'' || c == u'"')
      quote = c;
    else if (c == u'(')
      ++depth;
    else if (c == u')' && --depth < 0)
      return false;
    else if (c == u';' || (c == u'-' && next == u'-') || (c == u'/' && next == u'*'))
      return false;
  }
  return depth == 0 && quote == 0;
}

bool hasWhere(const UnicodeString& statement) {
  return UpperCase(statement).indexOf(u"WHERE") >= 0;
}

}  // namespace

FormStatement BuildFormStatement(const UnicodeString& base, const UnicodeString& keyField,
                                 int32_t company, const UnicodeString* andItem,
                                 const TStringList* items, const TDataSet& dataSet) {
  FormStatement result;
  UnicodeString text = Trim(base);
  text += (hasWhere(text) ? u" AND " : u" WHERE ") + keyField + u" = " + IntToStr(company);
  if (andItem && !Trim(*andItem).isEmpty()) {
    const UnicodeString item = Trim(*andItem);
    // Drops the three letters of the AND: "AND COD_CONC = 500" leaves "COD_CONC = 500". The
    // character after them must be a space or "(", so "AND(A = 1)" is taken too.
    const UnicodeString condition = Trim(item.substr(3));
    const bool separated = item.length() > 3 && (item[3] == u' ' || item[3] == u'(');
    if (!separated || condition.isEmpty() || !isOneCondition(condition.view())) refuse(*andItem);
    text += u" AND (" + condition + u")";
  }
  for (int i = 0; items && i < items->Count(); ++i) {
    const UnicodeString& item = (*items)[i];
    const int equals = item.indexOf(u"=");
    // Skips an item without "=" (-1) or without a name before it (0). The first "=" splits, so a
    // value may hold others.
    if (equals <= 0) continue;
    TField* field = dataSet.FindField(Trim(item.substr(0, equals)));
    if (!field || field->FieldKind() != TFieldKind::fkData) continue;
    const UnicodeString name =
        u"PFILTRO" + IntToStr(static_cast<int64_t>(result.params.size()) + 1);
    try {
      result.params.emplace_back(name, field->convert(Variant(Trim(item.substr(equals + 1)))));
    } catch (const Exception&) {
      refuse(item);
    }
    // The name written is the dataset's own, not the item's text. The first accepted item is bound
    // as PFILTRO1, and skipped items use up no number.
    text += u" AND " + field->FieldName() + u" = :" + name;
  }
  result.text = text;
  return result;
}
