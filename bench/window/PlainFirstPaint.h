#pragma once
// PlainFirstPaint: the work of the main window's opening done by a plain Qt program, the
// plainest way, as the reference for the module's first paint: one password verification
// at the server's setting (libsodium's Argon2id at its interactive limits, against a hash
// made once here), the same company and plan queries as prepared SQLite statements, the
// four look-ups of each of the grid's visible rows (DirectGrid), and a QTableWidget with
// the plans beside a form of as many widgets as the module's window has, painted once.
// Thread rule: user-interface thread only; requires a QApplication.

#include <memory>
#include <string>

#include "bench/window/ModuleSurvey.h"
#include "bench/window/PlainForm.h"

class PlainFirstPaint {
 public:
  // Raises std::runtime_error when libsodium does not start or cannot hash.
  PlainFirstPaint(ModuleSurvey survey, std::string databasePath, std::string user,
                  std::string password);
  ~PlainFirstPaint();

  // The whole opening, up to the painted window. Raises std::runtime_error when the
  // password, a query, the look-ups or the paint fail.
  void open();
  // The window goes.
  void close() noexcept;

 private:
  ModuleSurvey survey_;
  std::string databasePath_;
  std::string user_;
  std::string password_;
  std::string hash_;
  std::unique_ptr<PlainForm> form_;
};
