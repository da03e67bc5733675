#include "suite/controls/SWorkDataSet.h"

void SWorkDataSet::setCommandText(const UnicodeString& text) {
  if (text.isEmpty()) {
    assignStatement(UnicodeString());
    return;
  }
  TStringList lines;
  lines.Assign(SQL());
  lines.Add(text);
  assignStatement(lines.Text());
}
