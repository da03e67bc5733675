/*
 * Times a query from its execution to a painted table, using only Qt's model and view classes. The
 * constructor registers a named connection that each open() looks up again, and close() drops the
 * model so that the next opening starts afresh. The view and its paint watcher last as long as the
 * object.
 */
#include "bench/valuelist/PlainValueList.h"

#include <QSqlError>
#include <QSqlQuery>
#include <stdexcept>

namespace {

constexpr std::chrono::seconds kPaintLimit{10};
// The value-list dialog's grid.
constexpr int kWidth = 546;
constexpr int kHeight = 327;

}  // namespace

PlainValueList::PlainValueList(const std::string& databasePath, const QString& query)
    : connectionName_(QStringLiteral("plain-value-list")), query_(query) {
  // Qt keeps connections by name for the whole process, so a second live object would replace this
  // one's connection.
  QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName_);
  db.setDatabaseName(QString::fromStdString(databasePath));
  if (!db.open()) {
    const std::string reason = db.lastError().text().toStdString();
    // The local handle must let go before removeDatabase, which otherwise finds the connection
    // still in use.
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(connectionName_);
    throw std::runtime_error("QSQLITE cannot open the database: " + reason);
  }
  view_.resize(kWidth, kHeight);
  paints_.watch(*view_.viewport());
}

PlainValueList::~PlainValueList() {
  // The view lets go of the model first, then the model takes its query with it, and only then is
  // the connection closed and removed.
  view_.setModel(nullptr);
  model_.reset();
  QSqlDatabase::database(connectionName_, false).close();
  QSqlDatabase::removeDatabase(connectionName_);
}

std::chrono::steady_clock::duration PlainValueList::open() {
  paints_.reset();
  const auto start = std::chrono::steady_clock::now();
  model_ = std::make_unique<QSqlQueryModel>();
  // The false asks for the connection as it stands, without reopening it if it is closed.
  model_->setQuery(QSqlQuery(query_, QSqlDatabase::database(connectionName_, false)));
  if (model_->lastError().isValid())
    throw std::runtime_error("QSQLITE: " + model_->lastError().text().toStdString());
  while (model_->canFetchMore()) model_->fetchMore();
  view_.setModel(model_.get());
  view_.show();
  if (!paints_.wait(kPaintLimit))
    throw std::runtime_error("the plain table did not paint within " +
                             std::to_string(kPaintLimit.count()) + " s");
  return std::chrono::steady_clock::now() - start;
}

void PlainValueList::close() {
  view_.hide();
  view_.setModel(nullptr);
  model_.reset();
}
