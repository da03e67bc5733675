#pragma once
// The texts a window shows cut: every visible label, button, radio button, group title,
// tab and column title under a widget, measured in its own font against the room it has
// (its contents, its title or tab rectangle, its header section), and labels that stick
// out of their parent or overlap another label. `cells` also measures the texts of the
// rows a table view shows. Thread rule: user-interface thread only.

#include <QWidget>
#include <string>
#include <vector>

// One line per text that does not fit: "<widget name>: «text» needs N px, has M", or
// "<label> covers <label>".
std::vector<std::string> CutTexts(const QWidget& root, bool cells);
