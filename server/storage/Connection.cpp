/*
 * Supplies the default streamed queries by reading the whole answer into an SqlResult, then
 * replaying it into the sink, columns first. A statement that raises therefore does so before the
 * sink has received anything.
 */
#include "server/storage/Connection.h"

namespace zuvararu {

namespace {

void Feed(const SqlResult& result, RowSink& sink) {
  sink.columns(result.columns, result.rows.size());
  for (const auto& row : result.rows)
    for (const SqlValue& value : row) sink.value(CellOf(value));
}

}  // namespace

void Connection::runQuery(const std::string& sql, const std::vector<SqlValue>& params,
                          RowSink& sink) {
  Feed(run(sql, params), sink);
}

void Connection::runClientQuery(const std::string& sql, const std::vector<SqlValue>& params,
                                Access access, RowSink& sink) {
  Feed(runClient(sql, params, access, true), sink);
}

}  // namespace zuvararu
