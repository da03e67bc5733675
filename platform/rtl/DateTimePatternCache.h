#pragma once
// The short date and long time formats of one TFormatSettings read into patterns, kept
// until the settings' format text changes: each request compares the text it is given with
// the one its pattern was read from and reads the new text when they differ.
// Thread rule: any number of threads may ask at the same time (protected by mutex_). A
// pattern handed out stays valid while the caller holds it, also after the format changes.

#include <memory>
#include <mutex>

#include "platform/rtl/DateTimePattern.h"
#include "platform/rtl/RtlExport.h"
#include "platform/rtl/UnicodeString.h"

class YRTL_EXPORT DateTimePatternCache {
 public:
  enum class Slot { ShortDate, LongTime };

  DateTimePatternCache() = default;
  // A copy starts empty and an assignment keeps what it has: either way every pattern is
  // checked against the text of the settings that hold it before it is used.
  DateTimePatternCache(const DateTimePatternCache&) noexcept {}
  DateTimePatternCache& operator=(const DateTimePatternCache&) noexcept { return *this; }

  // The pattern of `format`, the current text of the format in `slot`.
  std::shared_ptr<const DateTimePattern> pattern(Slot slot, const UnicodeString& format) const;

 private:
  mutable std::mutex mutex_;
  mutable std::shared_ptr<const DateTimePattern> patterns_[2];  // guarded by mutex_
};
