#include "server/storage/PgConnection.h"

#include <libpq-fe.h>
#include <locale.h>
#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "server/storage/AnswerBudget.h"
#include "server/storage/PgConnectFailure.h"
#include "server/storage/Storage.h"
#include "server/storage/StorageError.h"
#include "server/storage/StorageLimitError.h"
#include "server/storage/StorageOpenError.h"

namespace zuvararu {

namespace {

// Results must be released with PQclear; holding them in a unique_ptr does so even when raise()
// throws while one is in use.
struct ResultDeleter {
  void operator()(PGresult* r) const noexcept { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

// Type OIDs of pg_type.
enum : Oid {
  kBool = 16,
  kBytea = 17,
  kInt8 = 20,
  kInt2 = 21,
  kInt4 = 23,
  kText = 25,
  kFloat4 = 700,
  kFloat8 = 701,
  kBpchar = 1042,
  kVarchar = 1043,
  kTimestamp = 1114,
  kTimestampTz = 1184,
  kNumeric = 1700
};

// Works from the result's metadata alone, so an answer without rows is still described. A type
// with no case here, such as bool, stays Unknown with size 0, although ValueOf() still converts
// its values.
SqlColumn ColumnOf(const PGresult* r, int c) {
  SqlColumn column{UpperAscii(PQfname(r, c)), ColumnKind::Unknown, 0};
  const int mod = PQfmod(r, c);
  switch (PQftype(r, c)) {
    case kInt2:
      column.kind = ColumnKind::Int16;
      break;
    case kInt4:
      column.kind = ColumnKind::Int32;
      break;
    case kInt8:
      column.kind = ColumnKind::Int64;
      break;
    case kFloat4:
    case kFloat8:
    case kNumeric:
      column.kind = ColumnKind::Double;
      break;
    case kVarchar:
      column.kind = ColumnKind::Text;
      // PostgreSQL stores the declared length plus 4 in the type modifier: VARCHAR(20) arrives as
      // 24 and gives 20. Without a declared length the modifier is -1 and the size stays 0.
      column.size = mod > 4 ? mod - 4 : 0;
      break;
    case kText:
      column.kind = ColumnKind::Text;
      break;
    case kBpchar:
      column.kind = ColumnKind::FixedText;
      // CHAR(3) arrives as 7 and gives 3; a value that carries no modifier is described as one
      // character long.
      column.size = mod > 4 ? mod - 4 : 1;
      break;
    case kTimestamp:
    case kTimestampTz:
      column.kind = ColumnKind::Timestamp;
      break;
    case kBytea:
      column.kind = ColumnKind::Blob;
      break;
    default:
      break;
  }
  return column;
}

// "2024-01-02 10:11:12.3" -> "2024-01-02 10:11:12.300" (the form SQLite stores).
std::string NormalTimestamp(std::string text) {
  // Nineteen characters are a full date and time to the second; shorter text, such as "infinity",
  // passes through unchanged.
  if (text.size() < 19) return text;
  // The fraction is cut to milliseconds, not rounded: ".123987" becomes ".123". A time without a
  // fraction gets an empty string here, which the padding turns into "000".
  std::string fraction = text.size() > 20 && text[19] == '.' ? text.substr(20, 3) : "";
  fraction.resize(3, '0');
  return text.substr(0, 19) + "." + fraction;
}

// A number as the server writes it ("3650000.5", "1e+300", "NaN", "Infinity"), read in the
// C locale's form whatever the process's locale; past a double's range it is infinite or
// zero, as strtod has it.
double NumberOf(const char* text) {
  static const locale_t kCLocale = newlocale(LC_NUMERIC_MASK, "C", locale_t(nullptr));
  return strtod_l(text, nullptr, kCLocale);
}

SqlValue ValueOf(const PGresult* r, int row, int c) {
  if (PQgetisnull(r, row, c)) return std::monostate{};
  const char* text = PQgetvalue(r, row, c);
  switch (PQftype(r, c)) {
    case kInt2:
    case kInt4:
    case kInt8:
      return static_cast<int64_t>(std::strtoll(text, nullptr, 10));
    case kBool:
      return static_cast<int64_t>(text[0] == 't' ? 1 : 0);
    case kFloat4:
    case kFloat8:
    case kNumeric:
      return NumberOf(text);
    case kTimestamp:
      return NormalTimestamp(text);
    case kBytea: {
      size_t length = 0;
      unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &length);
      SqlBlob blob{std::string(reinterpret_cast<const char*>(bytes), length)};
      PQfreemem(bytes);
      return blob;
    }
    default:
      return std::string(text, static_cast<size_t>(PQgetlength(r, row, c)));
  }
}

// What a value of the answer counts against its byte limit: a text's bytes, a blob's
// bytes (sent as hex, "\\x" and two digits a byte), eight for anything else.
int64_t BytesOf(const PGresult* r, int row, int c) {
  if (PQgetisnull(r, row, c)) return AnswerBudget::kScalarBytes;
  const int64_t length = PQgetlength(r, row, c);
  switch (PQftype(r, c)) {
    case kText:
    case kVarchar:
    case kBpchar:
      return length;
    case kBytea:
      // For example, 12 characters are (12 - 2) / 2 = 5 bytes, the size the blob has once decoded.
      return length > 2 ? (length - 2) / 2 : 0;
    default:
      // A short number still costs kScalarBytes, while one whose text is longer, such as a numeric
      // of 30 digits, costs its full length.
      return std::max<int64_t>(length, AnswerBudget::kScalarBytes);
  }
}

// Asks the server to stop the statement running on `conn`; its results still follow.
void Cancel(pg_conn* conn) {
  // The request travels apart from the statement's own connection and may arrive after the
  // statement has finished. Its outcome is ignored, since receive() drains the remaining results
  // either way.
  if (PGcancel* cancel = PQgetCancel(conn)) {
    char message[256];
    PQcancel(cancel, message, sizeof message);
    PQfreeCancel(cancel);
  }
}

// What one client session may use beside its time limit: the memory of one sort or hash, and
// temporary files in all. The module's look-ups sort a few rows.
constexpr const char* kClientWorkMem = "4MB";
constexpr const char* kClientTempFileLimit = "64MB";

// The text of the cast that refuses a row larger than the byte limit.
constexpr const char* kRowTooLarge = "zuvararu_row_too_large";

// Text forms of the parameters; blobs go in binary.
struct Params {
  explicit Params(const std::vector<SqlValue>& values) {
    for (const SqlValue& value : values) {
      int format = 0;
      std::string text;
      bool null = false;
      if (auto v = std::get_if<int64_t>(&value))
        text = std::to_string(*v);
      else if (auto d = std::get_if<double>(&value)) {
        // The shortest text that reads back as the same double, with a decimal point.
        char buffer[32];
        text.assign(buffer, std::to_chars(buffer, buffer + sizeof buffer, *d).ptr);
      } else if (auto t = std::get_if<std::string>(&value))
        text = *t;
      else if (auto b = std::get_if<SqlBlob>(&value)) {
        text = b->bytes;
        format = 1;
      } else
        null = true;
      texts.push_back(std::move(text));
      nulls.push_back(null);
      formats.push_back(format);
    }
    for (size_t i = 0; i < texts.size(); ++i) {
      pointers.push_back(nulls[i] ? nullptr : texts[i].data());
      lengths.push_back(static_cast<int>(texts[i].size()));
    }
  }
  int count() const { return static_cast<int>(texts.size()); }
  std::vector<std::string> texts;
  std::vector<bool> nulls;
  std::vector<const char*> pointers;
  std::vector<int> lengths;
  std::vector<int> formats;
};

}  // namespace

void PgConnection::ConnDeleter::operator()(pg_conn* conn) const noexcept { PQfinish(conn); }

PgConnection::PgConnection(const std::string& url, const StorageLimits& limits)
    : url_(url), limits_(limits), owner_(PQconnectdb(url.c_str())) {
  if (!owner_) throw std::bad_alloc();
  if (PQstatus(owner_.get()) != CONNECTION_OK) {
    pg_conn* conn = owner_.get();
    const std::string message = PQerrorMessage(conn);
    throw StorageOpenError(PgConnectFailure(PQhost(conn) ? PQhost(conn) : "",
                                            PQport(conn) ? PQport(conn) : "", message),
                           "cannot connect: " + message);
  }
  command(owner_.get(), "SET client_min_messages = warning");
  command(owner_.get(), "SET client_encoding = 'UTF8'");
}

PgConnection::~PgConnection() = default;

// One broken client session makes the whole object unhealthy, because the pool drops it as a unit.
// PQstatus reports the last state libpq noticed and sends nothing, so broken_ adds the case where
// the server announced its end first.
bool PgConnection::healthy() const noexcept {
  if (broken_ || PQstatus(owner_.get()) != CONNECTION_OK) return false;
  for (const auto& [access, conn] : clients_)
    if (PQstatus(conn.get()) != CONNECTION_OK) return false;
  return true;
}

std::string PgConnection::database() const { return PQdb(owner_.get()); }

void PgConnection::raise(const PGresult* result, pg_conn* conn, const std::string& what) {
  if (PQstatus(conn) != CONNECTION_OK) {
    broken_ = true;
    throw StorageError(StorageFailure::Lost, what + ": " + PQerrorMessage(conn));
  }
  const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
  const std::string code = state ? state : "";
  const std::string detail =
      what + ": " + (result ? PQresultErrorMessage(result) : PQerrorMessage(conn));
  // The server may say it ends the connection (an administrator's or its own shutdown)
  // before libpq has noticed the connection is gone.
  if (code.starts_with("08") || code == "57P01" || code == "57P02" || code == "57P03") {
    broken_ = true;
    throw StorageError(StorageFailure::Lost, detail);
  }
  if (code == "23505") throw StorageError(StorageFailure::UniqueViolation, detail);
  if (code == "P0001" && detail.find(kCounterGuardText) != std::string::npos)
    throw StorageError(StorageFailure::CounterNotIncreased, detail);
  const char* primary = result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
  if (code == "P0001" && primary && std::string(primary).starts_with(kCompanyGuardText))
    throw StorageError(StorageFailure::CompanyNotPermitted, detail, GuardedCompany(primary));
  // Only the statement time limit cancels (receive() keeps its own cancel's reason).
  if (code == "57014") throw StorageLimitError(StorageLimit::TooSlow, detail);
  // A client session past its temporary files (temp_file_limit) did too much work for a
  // look-up, as one past its time does.
  if (code == "53400" && detail.find("temp_file_limit") != std::string::npos)
    throw StorageLimitError(StorageLimit::TooSlow, detail);
  if (code == "22P02" && detail.find(kRowTooLarge) != std::string::npos)
    throw StorageLimitError(StorageLimit::AnswerTooLarge, detail);
  // Data exceptions and program limits: a value out of its type's range or too long.
  if (code.starts_with("22") || code.starts_with("54"))
    throw StorageError(StorageFailure::ValueOutOfBounds, detail);
  // A feature PostgreSQL will not use where the statement puts it (SET inside a query).
  if (code == "42501" || code == "25006" || code.starts_with("0A"))
    throw StorageError(StorageFailure::Refused, detail);
  if (code.starts_with("42")) throw StorageError(StorageFailure::Syntax, detail);
  throw StorageError(StorageFailure::Other, detail);
}

void PgConnection::check(PGresult* raw, pg_conn* conn, const std::string& what) {
  const Result result(raw);
  // libpq returns null when it could not send the command or lacked memory, which counts as a
  // failure here.
  const ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
  if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) raise(result.get(), conn, what);
}

SqlResult PgConnection::receive(pg_conn* conn, const std::string& what) {
  // Takes effect only between sending a statement and the first PQgetResult, so callers send and
  // then come straight here.
  PQsetSingleRowMode(conn);
  SqlResult out;
  AnswerBudget budget(limits_);
  std::exception_ptr failure;  // the first; the results after it are only drained
  bool described = false;
  // The loop must run until PQgetResult returns null, even after a failure, or the connection
  // would not accept its next statement.
  while (PGresult* raw = PQgetResult(conn)) {
    const Result result(raw);
    if (failure) continue;
    const ExecStatusType status = PQresultStatus(raw);
    try {
      if (status == PGRES_SINGLE_TUPLE || status == PGRES_TUPLES_OK) {
        // In single-row mode each row is a result of its own, so columns are taken from the first
        // one only. An empty answer still brings one PGRES_TUPLES_OK result, which describes them.
        if (!described) {
          for (int c = 0; c < PQnfields(raw); ++c) out.columns.push_back(ColumnOf(raw, c));
          described = true;
        }
        for (int r = 0; r < PQntuples(raw); ++r) {
          budget.row();
          std::vector<SqlValue> row;
          row.reserve(out.columns.size());
          for (int c = 0; c < PQnfields(raw); ++c) {
            // The value is counted before it is converted, so one that goes over the budget is not
            // copied.
            budget.bytes(BytesOf(raw, r, c));
            row.push_back(ValueOf(raw, r, c));
          }
          out.rows.push_back(std::move(row));
        }
      } else if (status != PGRES_COMMAND_OK) {
        raise(raw, conn, what);
      }
      // The closing result carries the command's count: an UPDATE of three rows gives "3". A
      // command without a count, such as CREATE TABLE, gives an empty string and so 0.
      if (status != PGRES_SINGLE_TUPLE) {
        const char* tuples = PQcmdTuples(raw);
        out.changes = tuples && *tuples ? std::strtoll(tuples, nullptr, 10) : 0;
      }
    } catch (...) {
      failure = std::current_exception();
      // After a single-row result more rows may follow, so the server is asked to stop. The
      // cancellation then brings its own error result, which the drain skips, leaving the first
      // failure as the one reported.
      if (status == PGRES_SINGLE_TUPLE) Cancel(conn);
    }
  }
  if (failure) std::rethrow_exception(failure);
  // Keeps an answer cut short by a lost connection from passing for a complete one.
  if (PQstatus(conn) != CONNECTION_OK) raise(nullptr, conn, what);
  return out;
}

// PQexec accepts several statements separated by semicolons, which script() and runClient()'s pair
// of SET LOCAL rely on. Outside an open transaction, and without transaction commands in the text,
// they succeed or fail together.
void PgConnection::command(pg_conn* conn, const char* sql) { check(PQexec(conn, sql), conn, sql); }

SqlResult PgConnection::run(const std::string& sql, const std::vector<SqlValue>& params) {
  auto it = prepared_.find(sql);
  if (it == prepared_.end()) {
    // Entries are never removed, so the size gives a fresh name each time: zr1, then zr2. The map
    // matches the session because a rollback keeps prepared statements, and DISCARD ALL, which
    // would drop them, is sent only to client sessions.
    const std::string name = "zr" + std::to_string(prepared_.size() + 1);
    // The text enters the map only after this succeeds, so a statement that failed to prepare is
    // prepared again on its next use. With no types given, the server infers them from the
    // statement.
    check(PQprepare(owner_.get(), name.c_str(), sql.c_str(), 0, nullptr), owner_.get(), "prepare");
    it = prepared_.emplace(sql, name).first;
  }
  const Params p(params);
  if (!PQsendQueryPrepared(owner_.get(), it->second.c_str(), p.count(), p.pointers.data(),
                           p.lengths.data(), p.formats.data(), 0))
    raise(nullptr, owner_.get(), "execute");
  return receive(owner_.get(), "execute");
}

// The returned pointer stays owned by clients_, so callers must not close it.
pg_conn* PgConnection::clientConnection(Access access) {
  if (auto it = clients_.find(access); it != clients_.end()) return it->second.get();
  const std::string role = ClientRoleName(database(), access);
  // Runs on the owner's session, as the table is revoked from PUBLIC and the client roles have no
  // other route to it here. Without a row for this role, which secureClientAccess() writes, the
  // login cannot go on.
  const SqlResult secret = run("SELECT SECRET FROM ZR_CLIENT_ROLES WHERE ROLE_NAME = $1", {role});
  if (secret.rows.empty()) throw StorageError(StorageFailure::Other, "no client role " + role);
  const std::string password = std::get<std::string>(secret.rows[0][0]);
  const char* keys[] = {"dbname", "user", "password", nullptr};
  const char* values[] = {url_.c_str(), role.c_str(), password.c_str(), nullptr};
  // The final 1 lets "dbname" hold a whole connection string. Later keywords override what it
  // contains, so host and port come from the owner's URL while user and password are the role's;
  // moving "dbname" after them would undo that.
  Conn conn(PQconnectdbParams(keys, values, 1));
  if (!conn || PQstatus(conn.get()) != CONNECTION_OK)
    throw StorageError(StorageFailure::Lost, "cannot connect as " + role);
  command(conn.get(), "SET client_encoding = 'UTF8'");
  // Stored only once it is connected and set up; an exception before this point closes the session
  // instead.
  return clients_.emplace(access, std::move(conn)).first->second.get();
}

// Runs one client statement in a transaction of its own. In the wrapper, the newline before the
// closing parenthesis ends a trailing "--" comment in the client's text, which would otherwise
// swallow it. With a byte limit of 1000, a row of 1200 bytes evaluates 'zuvararu_row_too_large
// 1200'::int, whose failure raise() reports as AnswerTooLarge; smaller rows never reach the cast.
SqlResult PgConnection::runClient(const std::string& sql, const std::vector<SqlValue>& params,
                                  Access access, bool query) {
  pg_conn* conn = clientConnection(access);
  // Both in one round trip; companies_ is the server's own array text of numbers.
  const std::string limit =
      "SET LOCAL statement_timeout = " + std::to_string(limits_.statementTimeoutMs) +
      "; SET LOCAL zuvararu.companies = '" + companies_ + "'";
  // The cast fails, naming kRowTooLarge, on the first row larger than the byte limit; it
  // depends on the row, so the planner cannot fold it ahead of the rows.
  const std::string text =
      query ? "SELECT q.* FROM (" + sql + "\n) q WHERE CASE WHEN pg_column_size(q.*) <= " +
                  std::to_string(limits_.maxAnswerBytes) + " THEN true ELSE ('" + kRowTooLarge +
                  " ' || pg_column_size(q.*))::int = 0 END"
            : sql;
  const Params p(params);
  try {
    // The transaction must be open first, since SET LOCAL has no effect outside one and lapses
    // when it ends.
    command(conn, query ? "BEGIN READ ONLY" : "BEGIN");
    command(conn, limit.c_str());
    // This call accepts a single statement, so the server rejects a text that holds two, such as
    // one that tries to commit and then go on.
    if (!PQsendQueryParams(conn, text.c_str(), p.count(), nullptr, p.pointers.data(),
                           p.lengths.data(), p.formats.data(), 0))
      raise(nullptr, conn, "client statement");
    SqlResult result = receive(conn, "client statement");
    // The result is returned only after the commit succeeds. DISCARD ALL has to follow it, because
    // PostgreSQL refuses that command inside a transaction block.
    command(conn, "COMMIT");
    command(conn, "DISCARD ALL");
    return result;
  } catch (...) {
    // Resets the session as after a success, but ignores the outcome so that the original
    // exception is the one that goes on. A lost session has nothing left to reset.
    if (PQstatus(conn) == CONNECTION_OK) {
      PQclear(PQexec(conn, "ROLLBACK"));
      PQclear(PQexec(conn, "DISCARD ALL"));
    }
    throw;
  }
}

void PgConnection::script(const std::string& sql) { command(owner_.get(), sql.c_str()); }

// Companies 7 and 12 give "{7,12}", and an empty list gives "{}", which permits none. The text
// holds only digits, signs, commas and braces, so it fits inside the quotes of runClient()'s SET
// LOCAL.
void PgConnection::permitCompanies(const std::vector<int64_t>& companies) {
  std::string array = "{";
  for (int64_t company : companies)
    array += (array.size() > 1 ? "," : "") + std::to_string(company);
  companies_ = array + "}";
}

void PgConnection::begin() { command(owner_.get(), "BEGIN"); }
void PgConnection::beginBesideClientChange() {
  command(owner_.get(), "BEGIN; SET LOCAL synchronous_commit TO OFF");
}
void PgConnection::commit() { command(owner_.get(), "COMMIT"); }
void PgConnection::rollback() noexcept {
  if (PQstatus(owner_.get()) == CONNECTION_OK) PQclear(PQexec(owner_.get(), "ROLLBACK"));
}

// With a stored value of 5, an update to 6 passes, while 5, 4 or NULL raises. An update that
// leaves the column alone is refused too, since NEW then equals OLD. The function and its trigger
// share `name`.
std::string PgConnection::increasingGuardScript(const std::string& name, const std::string& table,
                                                const std::string& column) const {
  const std::string next = "NEW." + column;
  const std::string last = "OLD." + column;
  return "CREATE FUNCTION " + name + "() RETURNS trigger LANGUAGE plpgsql AS $f$\n" + "BEGIN\n" +
         "  IF " + next + " IS NULL OR " + last + " IS NULL OR " + next + " <= " + last +
         " THEN\n" + "    RAISE EXCEPTION '" + kCounterGuardText +
         "';\n"
         "  END IF;\n"
         "  RETURN NEW;\n"
         "END $f$;\n"
         "CREATE TRIGGER " +
         name + " BEFORE UPDATE ON " + table + "\n" + "  FOR EACH ROW EXECUTE FUNCTION " + name +
         "();\n";
}

// An update is checked on both sides: with only company 7 permitted, moving a row from 9 to 7
// fails on OLD, and from 7 to 9 on NEW. A setting that is missing or empty becomes an empty array,
// which matches no company.
std::string PgConnection::companyWriteGuardScript(const std::string& table) const {
  // The owner is the server itself; the client roles write only the request's companies.
  // The trigger is named after its table, so that it fires before the table's other
  // guards named after it with a later suffix (PostgreSQL fires triggers by name).
  return "CREATE FUNCTION ZR_EMPRESA_PERMITIDA() RETURNS trigger LANGUAGE plpgsql AS $f$\n"
         "DECLARE permitted int[];\n"
         "BEGIN\n"
         "  IF pg_has_role(current_user, (SELECT relowner FROM pg_class WHERE oid = TG_RELID),\n"
         "                 'MEMBER') THEN\n"
         "    RETURN NEW;\n"
         "  END IF;\n"
         "  permitted := coalesce(nullif(current_setting('zuvararu.companies', true), ''), "
         "'{}')::int[];\n"
         "  IF TG_OP = 'UPDATE' AND NOT OLD.COD_EMPR = ANY (permitted) THEN\n"
         "    RAISE EXCEPTION '" +
         std::string(kCompanyGuardText) +
         " %', OLD.COD_EMPR;\n"
         "  END IF;\n"
         "  IF NOT NEW.COD_EMPR = ANY (permitted) THEN\n"
         "    RAISE EXCEPTION '" +
         kCompanyGuardText +
         " %', NEW.COD_EMPR;\n"
         "  END IF;\n"
         "  RETURN NEW;\n"
         "END $f$;\n"
         "CREATE TRIGGER " +
         table + "_EMPRESA BEFORE INSERT OR UPDATE ON " + table +
         "\n"
         "  FOR EACH ROW EXECUTE FUNCTION ZR_EMPRESA_PERMITIDA();\n";
}

// Run it after the tables exist, as the loop covers only those it finds, and only once, as CREATE
// POLICY fails on a repeated name. Policies for the same command are combined with OR, so the
// written table shows its extra rows only in read-write transactions. Row security denies whatever
// no policy allows: INSERT and UPDATE therefore get policies that pass everything and leave the
// decision to the trigger, and DELETE, which has none, reaches no rows.
std::string PgConnection::companyReadScript(const std::string& writtenTable) const {
  // Every table with a company column, the server's own included: the client roles see
  // only the rows of the companies set for their request. A client write of the written
  // table runs in a read-write transaction and sees every row of it, so that the company
  // guard refuses another company's row by name instead of the row silently missing.
  return "DO $r$ DECLARE t record; BEGIN\n"
         "  FOR t IN SELECT c.table_name FROM information_schema.columns c\n"
         "    JOIN information_schema.tables b ON b.table_schema = c.table_schema\n"
         "      AND b.table_name = c.table_name AND b.table_type = 'BASE TABLE'\n"
         "    WHERE c.table_schema = current_schema() AND c.column_name = 'cod_empr'\n"
         "  LOOP\n"
         "    EXECUTE format('ALTER TABLE %I ENABLE ROW LEVEL SECURITY', t.table_name);\n"
         "    EXECUTE format('CREATE POLICY zr_empresas_solicitud ON %I FOR SELECT USING (cod_empr "
         "= ANY (coalesce(nullif(current_setting(''zuvararu.companies'', true), ''''), "
         "''{}'')::int[]))', t.table_name);\n"
         "  END LOOP;\n"
         "END $r$;\n"
         "CREATE POLICY zr_escritura_contador ON " +
         writtenTable +
         " FOR SELECT\n"
         "  USING (NOT current_setting('transaction_read_only')::boolean);\n"
         "CREATE POLICY zr_inserta_contador ON " +
         writtenTable +
         " FOR INSERT WITH CHECK (true);\n"
         "CREATE POLICY zr_actualiza_contador ON " +
         writtenTable + " FOR UPDATE USING (true) WITH CHECK (true);\n";
}

bool PgConnection::hasTable(const std::string& name) {
  // Unquoted names are folded to lower case.
  std::string folded = name;
  for (char& c : folded) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const SqlResult r =
      run("SELECT COUNT(*) FROM pg_tables WHERE tablename = " + placeholder(1), {folded});
  // COUNT(*) yields exactly one row holding an int8, which ValueOf() delivers as int64_t.
  return std::get<int64_t>(r.rows.at(0).at(0)) != 0;
}

namespace {

// Turns 24 random bytes into 48 hex digits, which fit the VARCHAR(64) of SECRET.
std::string RandomHex() {
  std::string hex;
  std::FILE* urandom = std::fopen("/dev/urandom", "rb");
  unsigned char bytes[24] = {};
  const bool read = urandom && std::fread(bytes, 1, sizeof bytes, urandom) == sizeof bytes;
  if (urandom) std::fclose(urandom);
  // A missing device or a short read raises, so the zeros that `bytes` starts with never become a
  // password.
  if (!read) throw StorageError(StorageFailure::Other, "no random bytes");
  static const char digits[] = "0123456789abcdef";
  for (unsigned char b : bytes) {
    // The high half comes first: 0xA7 gives "a7".
    hex += digits[b >> 4];
    hex += digits[b & 15];
  }
  return hex;
}

// Admits only characters that PostgreSQL neither folds nor needs escaped inside quotes. The limit
// of 50 stays below its 63-byte identifiers, as role names derive from this name.
bool PlainIdentifier(const std::string& name) {
  if (name.empty() || name.size() > 50) return false;
  for (char c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return true;
}

}  // namespace

void PgConnection::secureClientAccess() {
  const std::string db = database();
  if (!PlainIdentifier(db))
    throw StorageError(StorageFailure::Other,
                       "database name must be lower-case letters, digits and _");
  std::string sql =
      "CREATE TABLE IF NOT EXISTS ZR_CLIENT_ROLES (ROLE_NAME VARCHAR(63) PRIMARY KEY, SECRET "
      "VARCHAR(64) NOT NULL);\n"
      "REVOKE ALL ON ZR_CLIENT_ROLES FROM PUBLIC;\n"
      "REVOKE EXECUTE ON FUNCTION pg_catalog.set_config(text, text, boolean) FROM PUBLIC;\n"
      "DO $r$ DECLARE f record; BEGIN\n"
      "  FOR f IN SELECT p.oid::regprocedure AS sig FROM pg_proc p JOIN pg_namespace n ON n.oid = "
      "p.pronamespace\n"
      "    WHERE n.nspname = 'pg_catalog' AND (p.proname LIKE 'pg\\_%advisory%' OR p.proname LIKE "
      "'lo\\_%'\n"
      "      OR p.proname IN ('pg_notify', 'pg_sleep', 'pg_sleep_for', 'pg_sleep_until',\n"
      "                       'pg_cancel_backend', 'pg_terminate_backend'))\n"
      "  LOOP EXECUTE 'REVOKE EXECUTE ON FUNCTION ' || f.sig || ' FROM PUBLIC'; END LOOP;\n"
      "END $r$;\n"
      // The company guard fires as a trigger, which needs no grant; clients may not call it.
      "DO $r$ BEGIN IF EXISTS (SELECT 1 FROM pg_proc WHERE proname = 'zr_empresa_permitida') THEN\n"
      "  REVOKE EXECUTE ON FUNCTION ZR_EMPRESA_PERMITIDA() FROM PUBLIC; END IF; END $r$;\n"
      // What shows other sessions, their addresses and the roles.
      "REVOKE SELECT ON pg_catalog.pg_stat_activity, pg_catalog.pg_roles, pg_catalog.pg_user,\n"
      "  pg_catalog.pg_group, pg_catalog.pg_auth_members, pg_catalog.pg_stat_ssl,\n"
      "  pg_catalog.pg_stat_gssapi FROM PUBLIC;\n"
      "REVOKE EXECUTE ON FUNCTION pg_catalog.pg_stat_get_activity(integer) FROM PUBLIC;\n"
      // The statistics: other sessions' statement texts, every company's row counts.
      "DO $r$ DECLARE o record; BEGIN\n"
      "  FOR o IN SELECT p.oid::regprocedure AS sig FROM pg_proc p JOIN pg_namespace n ON n.oid = "
      "p.pronamespace\n"
      "    WHERE n.nspname = 'pg_catalog' AND p.proname LIKE 'pg\\_stat\\_%'\n"
      "  LOOP EXECUTE 'REVOKE EXECUTE ON FUNCTION ' || o.sig || ' FROM PUBLIC'; END LOOP;\n"
      "  FOR o IN SELECT c.oid::regclass AS name FROM pg_class c JOIN pg_namespace n ON n.oid = "
      "c.relnamespace\n"
      "    WHERE n.nspname = 'pg_catalog' AND c.relkind = 'v' AND c.relname LIKE 'pg\\_stat%'\n"
      "  LOOP EXECUTE 'REVOKE SELECT ON ' || o.name || ' FROM PUBLIC'; END LOOP;\n"
      "END $r$;\n"
      "REVOKE CREATE ON SCHEMA public FROM PUBLIC;\n"
      "REVOKE TEMPORARY ON DATABASE " +
      db + " FROM PUBLIC;\n";
  // Only this database's roles: a database restored from another one's backup brought that
  // one's secrets along.
  std::string ownRoles;
  for (Access access : {Access::Lookup, Access::Plan, Access::Company, Access::Counter}) {
    const std::string role = ClientRoleName(db, access);
    ownRoles += (ownRoles.empty() ? "'" : ", '") + role + "'";
    const std::string secret = RandomHex();  // our own hex: safe in the text
    sql += "DO $r$ BEGIN IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = '" + role +
           "') THEN CREATE ROLE " + role + "; END IF; END $r$;\n";
    sql += "ALTER ROLE " + role +
           " WITH LOGIN NOSUPERUSER NOCREATEDB NOCREATEROLE NOINHERIT NOBYPASSRLS CONNECTION LIMIT "
           "200 "
           "PASSWORD '" +
           secret + "';\n";
    sql += "ALTER ROLE " + role +
           " SET statement_timeout = " + std::to_string(kClientStatementTimeoutMs) + ";\n";
    // Memory for one sort or hash, and temporary files for one session. temp_file_limit is a
    // superuser's setting: an owner that may not set it leaves the cluster's own.
    sql += "ALTER ROLE " + role + " SET work_mem = '" + kClientWorkMem + "';\n";
    sql += "DO $r$ BEGIN EXECUTE 'ALTER ROLE " + role + " SET temp_file_limit = ''" +
           kClientTempFileLimit +
           "'''; EXCEPTION WHEN insufficient_privilege THEN RAISE WARNING "
           "'temp_file_limit of " +
           role + " left to the cluster: %', SQLERRM; END $r$;\n";
    sql += "GRANT CONNECT ON DATABASE " + db + " TO " + role +
           ";\nGRANT USAGE ON SCHEMA public TO " + role + ";\n";
    for (const std::string& table : ReadableTables(access))
      sql += "GRANT SELECT ON " + table + " TO " + role + ";\n";
    if (access == Access::Counter) sql += "GRANT INSERT, UPDATE ON GN_CORMT TO " + role + ";\n";
    sql += "INSERT INTO ZR_CLIENT_ROLES VALUES ('" + role + "', '" + secret +
           "') ON CONFLICT (ROLE_NAME) DO UPDATE SET SECRET = EXCLUDED.SECRET;\n";
  }
  sql += "DELETE FROM ZR_CLIENT_ROLES WHERE ROLE_NAME NOT IN (" + ownRoles + ");\n";
  script(sql);
}

// Each request already runs its statements in transactions of its own kind (a read-only
// one for client look-ups), and PostgreSQL takes no file locks per statement.
void PgConnection::beginRead() {}
void PgConnection::endRead() noexcept {}

}  // namespace zuvararu
