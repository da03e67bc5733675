/*
 * Allocates, measures and frees BSTRs, and ties their lifetime to OleString. Each block starts
 * with its byte length, and callers hold a pointer just past it, so freeing and measuring first
 * step back through prefixOf.
 */
#include "platform/rtl/OleString.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

namespace {

constexpr size_t kPrefix = sizeof(uint32_t);

uint32_t* prefixOf(const char16_t* bstr) {
  return reinterpret_cast<uint32_t*>(
      const_cast<char*>(reinterpret_cast<const char*>(bstr) - kPrefix));
}

}  // namespace

extern "C" {

BSTR SysAllocStringLen(const char16_t* text, uint32_t len) {
  const uint64_t bytes = uint64_t(len) * sizeof(char16_t);
  // The sum is done in 64 bits so that a large len cannot wrap; prefix, text and terminator
  // together must fit in 32 bits.
  if (bytes > UINT32_MAX - kPrefix - sizeof(char16_t)) return nullptr;
  void* block = std::malloc(kPrefix + bytes + sizeof(char16_t));
  if (!block) return nullptr;
  const auto byteLength = static_cast<uint32_t>(bytes);
  std::memcpy(block, &byteLength, kPrefix);
  auto* chars = reinterpret_cast<char16_t*>(static_cast<char*>(block) + kPrefix);
  if (text) {
    std::memcpy(chars, text, bytes);
  } else {
    std::memset(chars, 0, bytes);
  }
  chars[len] = u'\0';
  return chars;
}

BSTR SysAllocString(const char16_t* text) {
  if (!text) return nullptr;
  return SysAllocStringLen(text, static_cast<uint32_t>(std::char_traits<char16_t>::length(text)));
}

int SysReAllocString(BSTR* target, const char16_t* text) {
  if (!target) return 0;
  // The copy is made before the old string is freed, so text may point into *target. A null text
  // gives a null copy, which counts as success.
  BSTR fresh = SysAllocString(text);
  if (text && !fresh) return 0;
  SysFreeString(*target);
  *target = fresh;
  return 1;
}

void SysFreeString(BSTR bstr) {
  if (bstr) std::free(prefixOf(bstr));
}

uint32_t SysStringLen(BSTR bstr) {
  if (!bstr) return 0;
  uint32_t bytes = 0;
  std::memcpy(&bytes, prefixOf(bstr), kPrefix);
  return bytes / sizeof(char16_t);
}

}  // extern "C"

OleString::OleString(const UnicodeString& text) {
  // Empty text stays the null BSTR and needs no allocation.
  if (text.isEmpty()) return;
  bstr_ = SysAllocStringLen(text.c_str(), static_cast<uint32_t>(text.length()));
  if (!bstr_) throw std::bad_alloc();
}

OleString OleString::adopt(BSTR bstr) noexcept {
  OleString s;
  s.bstr_ = bstr;
  return s;
}

OleString::OleString(OleString&& other) noexcept : bstr_(other.release()) {}

OleString& OleString::operator=(OleString&& other) noexcept {
  // Without this test, moving an object onto itself would free its block and then keep the dead
  // pointer.
  if (this != &other) {
    SysFreeString(bstr_);
    bstr_ = other.release();
  }
  return *this;
}

OleString::~OleString() { SysFreeString(bstr_); }

BSTR OleString::release() noexcept {
  BSTR b = bstr_;
  bstr_ = nullptr;
  return b;
}

UnicodeString OleString::toUnicode() const { return FromOle(bstr_); }

UnicodeString FromOle(const char16_t* bstr) {
  if (!bstr) return {};
  // The length comes from the prefix, so embedded NULs survive, but the pointer must be a real
  // BSTR.
  return UnicodeString(bstr, static_cast<int>(SysStringLen(const_cast<BSTR>(bstr))));
}
