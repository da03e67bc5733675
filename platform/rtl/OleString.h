#pragma once
// OLE strings (BSTR), the second string form of the module boundary, and a small owner
// for one of them.
//
// Layout: a 32-bit length in BYTES directly before the UTF-16 characters, then a NUL
// character. A BSTR points to the first character; the null BSTR is the empty text.
// The five allocator functions are exported with C linkage under the system's names,
// so a host and the module share one allocator.
// Thread rule: the functions may run on any thread; one OleString object belongs to
// one thread at a time.

#include <cstdint>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/RtlExport.h"
#include "platform/rtl/UnicodeString.h"

using BSTR = char16_t*;

extern "C" {
// A new BSTR holding the NUL-terminated `text`; null for a null `text`.
YRTL_EXPORT BSTR SysAllocString(const char16_t* text);
// A new BSTR of `len` characters copied from `text` (zeros when `text` is null).
YRTL_EXPORT BSTR SysAllocStringLen(const char16_t* text, uint32_t len);
// Replaces *target by a new copy of `text` and frees the old one; 1 on success, 0 when
// out of memory (then *target is unchanged).
YRTL_EXPORT int SysReAllocString(BSTR* target, const char16_t* text);
// Frees a BSTR; null is allowed.
YRTL_EXPORT void SysFreeString(BSTR bstr);
// Characters of a BSTR (embedded NULs included); 0 for null.
YRTL_EXPORT uint32_t SysStringLen(BSTR bstr);
}

// Owns one BSTR and frees it when it goes away; move-only.
class YRTL_EXPORT OleString {
 public:
  OleString() noexcept = default;
  explicit OleString(const UnicodeString& text);
  // Takes ownership of `bstr`, which must come from the allocator above (or be null).
  static OleString adopt(BSTR bstr) noexcept;
  OleString(OleString&& other) noexcept;
  OleString& operator=(OleString&& other) noexcept;
  OleString(const OleString&) = delete;
  OleString& operator=(const OleString&) = delete;
  ~OleString();

  BSTR get() const noexcept { return bstr_; }  // still owned by this object
  BSTR release() noexcept;                     // the caller owns the result
  UnicodeString toUnicode() const;
  uint32_t length() const noexcept { return SysStringLen(bstr_); }

 private:
  BSTR bstr_ = nullptr;
};

// A copy of the text of a BSTR (by its stored length); null is the empty text.
YRTL_EXPORT UnicodeString FromOle(const char16_t* bstr);
