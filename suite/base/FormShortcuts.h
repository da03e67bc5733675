#pragma once
// Private to the base library: the base window's keys, as shortcuts on its window that
// work wherever the focus is in it: Insert, Ctrl+Delete, F2, Enter and Ctrl+S, Escape,
// Ctrl+F, Ctrl+Shift+F and F6, each running its command. A command's error goes to the
// application's standard error display after the key, never through Qt's event loop. Thread rule:
// user-interface thread only.

#include <functional>

enum class TFormCommand;
class QWidget;

// The shortcuts belong to `window` and go with it.
void InstallFormShortcuts(QWidget* window, std::function<void(TFormCommand)> run);
