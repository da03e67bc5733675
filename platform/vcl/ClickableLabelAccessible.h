#pragma once
// What assistive technology reads of a label a user clicks to run its OnClick (a caption
// that opens another program with the record's code): a link with its accessible name and
// a press action, instead of Qt's static text, which a screen reader cannot press. Labels
// without an OnClick keep Qt's own interface, their buddy relations included.
// Thread rule: user-interface thread only.

// Installs the interface factory once; later calls do nothing. Requires: a QApplication.
void InstallClickableLabelAccessibility();
