/*
 * Keeps each error's message both as given and as UTF-8, so that what() only returns a pointer and
 * converts nothing.
 */
#include "platform/rtl/Exceptions.h"

#include <utility>

Exception::Exception(UnicodeString message)
    : message_(std::move(message)), utf8_(message_.toUtf8()) {}

Exception::~Exception() = default;

void Exception::setMessage(UnicodeString message) {
  // Converted before the move below empties the argument; a pointer taken from what() earlier must
  // not be used after this.
  utf8_ = message.toUtf8();
  message_ = std::move(message);
}

const char* Exception::what() const noexcept { return utf8_.c_str(); }

EConvertError::~EConvertError() = default;
EVariantError::~EVariantError() = default;
EVariantTypeCastError::~EVariantTypeCastError() = default;

EDatabaseError::EDatabaseError(UnicodeString message, std::string detail, std::string reason)
    : Exception(std::move(message)), detail_(std::move(detail)), reason_(std::move(reason)) {}

EDatabaseError::~EDatabaseError() = default;

EListError::~EListError() = default;
