#pragma once
// A clerk's session for the end-to-end tests: a fresh embedded demo database, the host's
// task window with the real module file loaded on it (user DEMO, company 1), shown and
// active. The error messages the clerk would see and the questions asked are recorded;
// questions are answered with `answer`. Controls are found by their component Name.
// Every wait is bounded (kWaitMs).
// Thread rule: user-interface thread only; requires the run's QApplication.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/TaskWindow.h"
#include "tests/support/TestDatabase.h"

class TDataSet;
class TfrmFormaMaestro;

class ClerkSession : public testing::Test {
 protected:
  static constexpr int kWaitMs = 5000;
  static constexpr int kCompanyPlans = 340;  // the demo data's plans of company 1

  void SetUp() override;
  void TearDown() override;

  // The docked window's widget named `name`, or null.
  template <class W = QWidget>
  W* widget(const char* name) const {
    return window_->dockedWindow()->findChild<W*>(QString::fromUtf8(name));
  }
  // The module's window and the plans it shows. Borrowed; valid for the test.
  TfrmFormaMaestro& form() const;
  TDataSet& plans() const;
  // The rows the grid shows.
  int gridRows() const;

  // `key` (with `modifiers`) where the focus is; on the docked window when nothing has it.
  void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
  // F6 until the page control shows the tab sheet `sheet`.
  void showPage(const char* sheet);
  // Moves into the edit `name` as Tab does (its text selected) and types `text`.
  void typeInto(const char* name, const QString& text);
  // Waits until `window` is the active window, asking for it as a clerk's click would.
  void activate(QWidget* window);

  // The first row of `sql` on the database, each value as text ("NULL" for none).
  std::vector<std::string> storedRow(const std::string& sql) const;
  // How many of company 1's plans the condition `where` holds for.
  int64_t planCount(const std::string& where) const;

  std::unique_ptr<TestDatabase> db_;
  std::unique_ptr<TaskWindow> window_;
  std::vector<std::string> shown_;  // the error messages, in order
  std::vector<std::string> asked_;  // the questions, in order
  bool answer_ = true;
};
