/*
 * Keeps three views of one statement in step: the base dataset's command text, the lines in sql_
 * and the parameter list. The text must be set first, because syncParams reads the names back from
 * CommandText().
 */
#include "suite/controls/SClientDataSet.h"

#include <algorithm>

#include "platform/remote/StatementParams.h"
#include "platform/rtl/StringUtils.h"

void SClientDataSet::setCommandText(const UnicodeString& text) { assignStatement(text); }

void SClientDataSet::assignStatement(const UnicodeString& text) {
  TClientDataSet::setCommandText(text);
  sql_.setText(text);
  syncParams();
}

void SClientDataSet::syncParams() {
  const std::vector<UnicodeString> names = StatementParamNames(CommandText());
  TParams& params = Params();
  // Runs backwards so that a deletion does not shift the indexes still to be visited.
  for (int i = params.Count() - 1; i >= 0; --i) {
    const UnicodeString& name = params[i]->Name();
    if (std::none_of(names.begin(), names.end(),
                     [&](const UnicodeString& n) { return SameText(n, name); }))
      params.Delete(i);
  }
  for (const UnicodeString& name : names)
    if (!params.FindParam(name)) params.CreateParam(TFieldType::ftUnknown, name);
}
