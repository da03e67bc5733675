#pragma once
// PlainValueList: the plainest way to list a value-list query: Qt's own QSqlQueryModel on
// the QSQLITE driver over the same SQLite file, fetched to the last row, in a QTableView
// of the dialog grid's size painted once. Each open() makes a new model; close() hides
// the view and lets the model go.
// Thread rule: user-interface thread only; requires a QApplication.

#include <QSqlDatabase>
#include <QSqlQueryModel>
#include <QString>
#include <QTableView>
#include <chrono>
#include <memory>
#include <string>

#include "bench/window/PaintWait.h"

class PlainValueList {
 public:
  // Raises when the file does not open.
  PlainValueList(const std::string& databasePath, const QString& query);
  ~PlainValueList();
  PlainValueList(const PlainValueList&) = delete;
  PlainValueList& operator=(const PlainValueList&) = delete;

  // Runs the query, fetches every row, shows the view and waits for its paint; returns the
  // time that took. Raises std::runtime_error on a query error or when no paint came.
  std::chrono::steady_clock::duration open();
  void close();
  int rows() const { return model_ ? model_->rowCount() : 0; }

 private:
  QString connectionName_;
  QString query_;
  QTableView view_;
  std::unique_ptr<QSqlQueryModel> model_;
  PaintWait paints_;
};
