#pragma once
// FuzzedValues: values of the runtime and of the storage layer made from a fuzz input,
// for the targets that feed conversions. Each function takes what it needs from the
// front of `input` and gives a value of any kind, special doubles (NaN, infinities,
// huge and tiny) and nested arrays included; an exhausted input gives the simplest value.
// Thread rule: call from one thread (the provider is not shared).

#include <fuzzer/FuzzedDataProvider.h>

#include "platform/db/FieldType.h"
#include "platform/rtl/Variant.h"
#include "server/storage/SqlValue.h"

TFieldType FuzzedFieldType(FuzzedDataProvider& input);
double FuzzedDouble(FuzzedDataProvider& input);
// A timestamp text: mostly "YYYY-MM-DD HH:MM:SS.mmm" with any numbers in its places.
std::string FuzzedTimestampText(FuzzedDataProvider& input);
// Arrays nest at most `depth` deep.
Variant FuzzedVariant(FuzzedDataProvider& input, int depth = 3);
zuvararu::SqlValue FuzzedSqlValue(FuzzedDataProvider& input);
