#pragma once
// Conversions at the provider boundary: storage values to variants and data packets,
// and parameter variants to storage values. Texts travel as AnsiText (code page 1252),
// blobs as AnsiText bytes, timestamps as Date variants, SMALLINT as SmallInt, INTEGER
// as Integer, floats as Double, NULL as Null. Fixed-width text loses its trailing
// blanks on both back-ends, so that both return the same values. A 64-bit integer column
// (a count) is Integer while its values fit 32 bits and Double otherwise, so that its
// values come back whole. A value that its field cannot hold (a fraction for an integer,
// a number past the field's range, a date outside the years 1 to 9999, NaN or infinity)
// is refused with EDatabaseError naming the field, never cut or wrapped.
// Thread rule: pure functions; a PacketReader reads one answer on one thread.

#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/DataPacket.h"
#include "platform/protocol/AppServer.h"
#include "server/ServerExport.h"
#include "server/storage/Connection.h"
#include "server/storage/SqlValue.h"

namespace zuvararu {

// "YYYY-MM-DD HH:MM:SS.mmm" and back; the text form is what both back-ends store.
// Requires: IsStorableDate(value).
ZUVARARU_EXPORT std::string TimestampText(TDateTime value);
// True for a finite date of the years 1 to 9999, to the millisecond.
ZUVARARU_EXPORT bool IsStorableDate(TDateTime value) noexcept;
ZUVARARU_EXPORT TDateTime TimestampValue(std::string_view text);

// Field shapes: a declared shape of the same name wins; otherwise the column's type,
// and for an expression the first non-null value. Takes the result over and lets each
// row go once converted, so that the answer is not held twice.
ZUVARARU_EXPORT DataPacket ToPacket(SqlResult result, const std::vector<FieldDef>& declared);

// Builds the data packet of an answer from its values as they are read, with the fields and
// values ToPacket gives. The values of a field whose shape waits on them (an expression's
// type, an integer column's width, the width of text declared without one) are held until
// take(); the others are converted as they come. The refusal is that of the first value, in
// reading order, that its field cannot hold, raised by take() once the whole answer is read.
class ZUVARARU_EXPORT PacketReader : public RowSink {
 public:
  // Holds on to `declared`, which outlives the reader.
  explicit PacketReader(const std::vector<FieldDef>& declared) : declared_(declared) {}
  explicit PacketReader(const std::vector<FieldDef>&&) = delete;

  void columns(const std::vector<SqlColumn>& columns, size_t expectedRows) override;
  void value(const SqlCell& cell) override;
  // At a row's start, with a value for each column.
  void row(const SqlCell* cells, size_t count) override;
  // The packet of the values read; once.
  DataPacket take();

 private:
  // Reads `cell` as the value of column `c`.
  void read(size_t c, const SqlCell& cell);

  const std::vector<FieldDef>& declared_;
  DataPacket packet_;
  // Per column, the index into held_ of a field that waits on its values, or -1; empty
  // while no field waits.
  std::vector<int> waiting_;
  // Per waiting field, its column and its values in row order.
  std::vector<size_t> heldColumns_;
  std::vector<std::vector<SqlValue>> held_;
  size_t next_ = 0;  // the column of the next value
  std::exception_ptr refusal_;
  size_t refusedAt_ = 0;  // index into packet_.values of the refused value
};

// `field` names the value in a refusal.
ZUVARARU_EXPORT Variant ToVariant(const SqlValue& value, TFieldType type, const std::string& field);

// The whole number `value` is for a field `field` of type `type` (Smallint or Integer); a
// fraction, a number past the type's range, NaN, infinity or a text that is no number is
// refused with EDatabaseError naming the field, never rounded. Requires: `value` not null.
ZUVARARU_EXPORT int64_t WholeNumberOf(const Variant& value, TFieldType type,
                                      const std::string& field);

// Whether a text variant can be stored and given back as it is: it holds no NUL (PostgreSQL
// ends a text there, SQLite keeps it) and only characters of code page 1252, in which
// variants give texts back.
ZUVARARU_EXPORT bool IsStorableText(const Variant& value);

// Raises EDatabaseError when the variant cannot be a statement parameter (an array) or
// the field `field` of type `type` cannot hold it.
ZUVARARU_EXPORT SqlValue ToSqlValue(const Variant& value, TFieldType type,
                                    const std::string& field);

}  // namespace zuvararu
