/*
 * Typed reads of a parameter's value: an empty or null one is answered here with an empty string
 * or zero, and other values go through the variant's own conversion, whatever type was declared.
 */
#include "platform/db/TParam.h"

TParam::TParam(UnicodeString name, TFieldType type, TParamType paramType)
    : name_(std::move(name)), nameUtf8_(name_.toUtf8()), type_(type), paramType_(paramType) {}

UnicodeString TParam::AsString() const { return IsNull() ? UnicodeString() : value_.toString(); }

void TParam::setAsString(const UnicodeString& text) { value_ = Variant(text); }

int32_t TParam::AsInteger() const { return IsNull() ? 0 : value_.toInt(); }

int16_t TParam::AsSmallInt() const { return IsNull() ? int16_t(0) : value_.toSmallInt(); }

double TParam::AsFloat() const { return IsNull() ? 0.0 : value_.toDouble(); }

TDateTime TParam::AsDateTime() const { return IsNull() ? 0.0 : value_.toDateTime(); }
