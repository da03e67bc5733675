#pragma once
// ModuleSurvey: what the module's main window shows and asks the server for on opening,
// read from the live objects of the module loaded now, so that the plain program does the
// same work: the window's size and widgets, the rows its plan grid shows (each calculated
// with its look-ups), the statement the plans were opened with and the data module's
// contract look-up. Also the grid's widget, for scrolling it as a clerk does.
// Thread rule: user-interface thread only.

#include <QAbstractItemView>
#include <QSize>
#include <QWidget>
#include <string>

struct ModuleSurvey {
  QSize windowSize;
  int widgets = 0;   // the window's QWidget descendants, shown or not
  int gridRows = 0;  // the plan grid's visible rows
  std::string plans;
  std::string contractLookup;
};

// Reads the survey of the module whose main window is `docked`. Raises std::runtime_error
// when the module's data module or grid is not found, or the grid shows no row.
ModuleSurvey SurveyModuleWindow(const QWidget& docked);

// The plan grid's widget of the module loaded now; valid until it unloads. Raises
// std::runtime_error when the grid or its widget does not exist.
QAbstractItemView& ModuleGridView();
