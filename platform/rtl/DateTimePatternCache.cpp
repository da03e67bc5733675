#include "platform/rtl/DateTimePatternCache.h"

std::shared_ptr<const DateTimePattern> DateTimePatternCache::pattern(
    Slot slot, const UnicodeString& format) const {
  const std::lock_guard lock(mutex_);
  std::shared_ptr<const DateTimePattern>& cached = patterns_[static_cast<int>(slot)];
  // The cached pattern holds a reference to its text's block, so that block cannot change
  // or be reused while it is cached: the same block means the same text.
  const bool current =
      cached && (cached->format().counted() == format.counted() || cached->format() == format);
  if (!current) cached = std::make_shared<const DateTimePattern>(format);
  return cached;
}
