#pragma once
// Conversions at the provider boundary: storage values to variants and data packets,
// and parameter variants to storage values. Texts travel as AnsiText (code page 1252),
// blobs as AnsiText bytes, timestamps as Date variants, SMALLINT as SmallInt, INTEGER
// as Integer, floats as Double, NULL as Null. Fixed-width text loses its trailing
// blanks on both back-ends, so that both return the same values.
// Thread rule: pure functions.

#include <string>
#include <vector>

#include "platform/db/DataPacket.h"
#include "platform/remote/AppServer.h"
#include "server/storage/SqlValue.h"

// "YYYY-MM-DD HH:MM:SS.mmm" and back; the text form is what both back-ends store.
std::string TimestampText(TDateTime value);
TDateTime TimestampValue(const std::string& text);

// Field shapes: a declared shape of the same name wins; otherwise the column's type,
// and for an expression the first non-null value.
DataPacket ToPacket(const SqlResult& result, const std::vector<FieldDef>& declared);
Variant ToVariant(const SqlValue& value, TFieldType type);

// Raises EDatabaseError when the variant cannot be a statement parameter (an array).
SqlValue ToSqlValue(const Variant& value, TFieldType type);
