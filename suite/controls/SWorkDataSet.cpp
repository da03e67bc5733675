#include "suite/controls/SWorkDataSet.h"

void SWorkDataSet::setCommandText(const UnicodeString& text) {
  if (text.isEmpty()) {
    assignStatement(UnicodeString());
    return;
  }
  // A text of several lines (the lines given to setSQL) adds each of them.
  TStringList added;
  added.setText(text);
  TStringList lines;
  lines.Assign(SQL());
  for (int i = 0; i < added.Count(); ++i) lines.Add(added[i]);
  assignStatement(lines.Text());
}
