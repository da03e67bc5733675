#include "platform/rtl/UnicodeString.h"

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/rtl/Ascii.h"
#include "platform/rtl/Utf8.h"

namespace {

constexpr uint16_t kUtf16CodePage = 1200;
constexpr char16_t kReplacement = 0xFFFD;

StrRec* mutableRecord(const char16_t* chars) noexcept {
  return const_cast<StrRec*>(UnicodeString::recordOf(chars));
}

size_t blockSize(int length) {
  return sizeof(StrRec) + (static_cast<size_t>(length) + 1) * sizeof(char16_t);
}

// Decodes one UTF-8 sequence at `i`; a malformed, overlong or surrogate sequence
// yields U+FFFD and consumes one byte, so decoding always moves on.
char32_t decodeUtf8(std::string_view s, size_t& i) {
  const auto lead = static_cast<unsigned char>(s[i]);
  if (lead < 0x80) {
    ++i;
    return lead;
  }
  int extra = 0;
  char32_t cp = 0;
  char32_t minimum = 0;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1, cp = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2, cp = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3, cp = lead & 0x07, minimum = 0x10000;
  } else {
    ++i;
    return kReplacement;
  }
  if (i + static_cast<size_t>(extra) >= s.size()) {
    ++i;
    return kReplacement;
  }
  for (int k = 1; k <= extra; ++k) {
    const auto b = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
    if ((b & 0xC0) != 0x80) {
      ++i;
      return kReplacement;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++i;
    return kReplacement;
  }
  i += static_cast<size_t>(extra) + 1;
  return cp;
}

}  // namespace

char16_t* UnicodeString::allocate(int length) { return allocate(length, length); }

char16_t* UnicodeString::allocate(int length, int room) {
  if (length <= 0) return nullptr;
  void* block = std::malloc(blockSize(room));
  if (!block) throw std::bad_alloc();
  auto* rec = static_cast<StrRec*>(block);
  rec->codePage = kUtf16CodePage;
  rec->elemSize = sizeof(char16_t);
  rec->refCount = 1;
  rec->length = length;
  auto* chars = reinterpret_cast<char16_t*>(static_cast<char*>(block) + sizeof(StrRec));
  chars[length] = u'\0';
  return chars;
}

int UnicodeString::capacity() const noexcept {
  // The allocator may give a block more room than was asked for; all of it is usable.
  const size_t bytes = malloc_usable_size(rec()) - sizeof(StrRec);
  return static_cast<int>(bytes / sizeof(char16_t)) - 1;  // less the NUL
}

bool UnicodeString::soleOwner() const noexcept {
  return data_ && std::atomic_ref<int32_t>(rec()->refCount).load(std::memory_order_acquire) == 1;
}

UnicodeString::UnicodeString(const char16_t* text)
    : UnicodeString(text ? std::u16string_view(text) : std::u16string_view()) {}

UnicodeString::UnicodeString(std::u16string_view text) {
  data_ = allocate(static_cast<int>(text.size()));
  if (data_) std::memcpy(data_, text.data(), text.size() * sizeof(char16_t));
}

UnicodeString::UnicodeString(const char16_t* text, int length)
    : UnicodeString(text && length > 0 ? std::u16string_view(text, static_cast<size_t>(length))
                                       : std::u16string_view()) {}

UnicodeString::UnicodeString(const UnicodeString& other) noexcept : data_(other.data_) {
  addRef(data_);
}

UnicodeString::UnicodeString(UnicodeString&& other) noexcept : data_(other.data_) {
  other.data_ = nullptr;
}

UnicodeString& UnicodeString::operator=(const UnicodeString& other) noexcept {
  addRef(other.data_);
  release(data_);
  data_ = other.data_;
  return *this;
}

UnicodeString& UnicodeString::operator=(UnicodeString&& other) noexcept {
  if (this != &other) {
    release(data_);
    data_ = other.data_;
    other.data_ = nullptr;
  }
  return *this;
}

UnicodeString UnicodeString::fromUtf8(std::string_view utf8) {
  if (IsAscii(utf8)) {
    UnicodeString result;
    if (utf8.empty()) return result;
    result.data_ = allocate(static_cast<int>(utf8.size()));
    std::copy(utf8.begin(), utf8.end(), result.data_);
    return result;
  }
  std::u16string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    const char32_t cp = decodeUtf8(utf8, i);
    if (cp >= 0x10000) {
      const char32_t v = cp - 0x10000;
      out += static_cast<char16_t>(0xD800 + (v >> 10));
      out += static_cast<char16_t>(0xDC00 + (v & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
  }
  return UnicodeString(std::u16string_view(out));
}

std::string UnicodeString::toUtf8() const {
  const std::u16string_view s = view();
  // ASCII, the usual case of names, is its own UTF-8, sized exactly (short names stay in
  // the string's own buffer).
  if (IsAscii(s)) {
    std::string ascii(s.size(), '\0');
    std::transform(s.begin(), s.end(), ascii.begin(),
                   [](char16_t c) { return static_cast<char>(c); });
    return ascii;
  }
  // Three bytes cover any UTF-16 unit, and a surrogate pair takes four for two units.
  std::string out(s.size() * 3, '\0');
  char* p = out.data();
  for (size_t i = 0; i < s.size(); ++i) {
    const char16_t c = s[i];
    if (c < 0x80) {
      *p++ = static_cast<char>(c);
      continue;
    }
    std::string encoded;
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 &&
        s[i + 1] <= 0xDFFF) {
      AppendUtf8(encoded, 0x10000 + ((char32_t(c) - 0xD800) << 10) + (char32_t(s[i + 1]) - 0xDC00));
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      AppendUtf8(encoded, kReplacement);  // a lone surrogate has no UTF-8 form
    } else {
      AppendUtf8(encoded, c);
    }
    p = std::copy(encoded.begin(), encoded.end(), p);
  }
  out.resize(static_cast<size_t>(p - out.data()));
  return out;
}

UnicodeString& UnicodeString::assign(std::u16string_view text) {
  const int newLength = static_cast<int>(text.size());
  // The block always has room for the text it holds, so a shorter text needs no look at
  // the allocator's size of the block.
  if (newLength > 0 && soleOwner() && (newLength <= rec()->length || newLength <= capacity())) {
    std::memmove(data_, text.data(), text.size() * sizeof(char16_t));
    rec()->length = newLength;
    data_[newLength] = u'\0';
    return *this;
  }
  char16_t* fresh = allocate(newLength);
  if (fresh) std::memcpy(fresh, text.data(), text.size() * sizeof(char16_t));
  release(data_);  // only now: `text` may lie inside the old block
  data_ = fresh;
  return *this;
}

UnicodeString& UnicodeString::operator+=(const UnicodeString& other) {
  if (!data_) return *this = other;
  return *this += other.view();
}

UnicodeString& UnicodeString::operator+=(std::u16string_view other) {
  if (other.empty()) return *this;
  const int oldLength = length();
  const int newLength = oldLength + static_cast<int>(other.size());
  const bool inPlace = soleOwner();
  if (inPlace && newLength <= capacity()) {
    // `other` may lie inside this block, but never past its old end, where it is written.
    std::memcpy(data_ + oldLength, other.data(), other.size() * sizeof(char16_t));
    rec()->length = newLength;
    data_[newLength] = u'\0';
    return *this;
  }
  // A string that keeps growing gets half as much room again as it needs, so that n
  // appends copy its text O(log n) times; the first append to a shared text is often the
  // last (a + b), so that one gets just the room it needs.
  const int room = inPlace ? std::max(newLength, oldLength + oldLength / 2) : newLength;
  char16_t* fresh = allocate(newLength, room);
  if (oldLength > 0) std::memcpy(fresh, data_, static_cast<size_t>(oldLength) * sizeof(char16_t));
  std::memcpy(fresh + oldLength, other.data(), other.size() * sizeof(char16_t));
  release(data_);  // only now: `other` may lie inside the old block
  data_ = fresh;
  return *this;
}

UnicodeString& UnicodeString::operator+=(char16_t c) { return *this += std::u16string_view(&c, 1); }

UnicodeString operator+(const UnicodeString& a, const UnicodeString& b) {
  UnicodeString r(a);
  r += b;
  return r;
}

UnicodeString operator+(const UnicodeString& a, std::u16string_view b) {
  UnicodeString r(a);
  r += b;
  return r;
}

UnicodeString operator+(std::u16string_view a, const UnicodeString& b) {
  UnicodeString r(a);
  r += b;
  return r;
}

UnicodeString UnicodeString::substr(int start, int count) const {
  const int len = length();
  if (start < 0) start = 0;
  if (start >= len) return {};
  if (count < 0 || count > len - start) count = len - start;
  if (start == 0 && count == len) return *this;
  return UnicodeString(view().substr(static_cast<size_t>(start), static_cast<size_t>(count)));
}

int UnicodeString::indexOf(std::u16string_view what, int from) const noexcept {
  if (from < 0) from = 0;
  const size_t pos = view().find(what, static_cast<size_t>(from));
  return pos == std::u16string_view::npos ? -1 : static_cast<int>(pos);
}

UnicodeString UnicodeString::shareCounted(const char16_t* chars) noexcept {
  addRef(chars);
  return adoptCounted(chars);
}

UnicodeString UnicodeString::adoptCounted(const char16_t* chars) noexcept {
  UnicodeString s;
  s.data_ = const_cast<char16_t*>(chars);
  return s;
}

const char16_t* UnicodeString::takeCounted() noexcept {
  const char16_t* chars = data_;
  data_ = nullptr;
  return chars;
}

void UnicodeString::addRef(const char16_t* chars) noexcept {
  if (!chars) return;
  StrRec* rec = mutableRecord(chars);
  if (rec->refCount < 0) return;
  std::atomic_ref<int32_t>(rec->refCount).fetch_add(1, std::memory_order_relaxed);
}

void UnicodeString::release(const char16_t* chars) noexcept {
  if (!chars) return;
  StrRec* rec = mutableRecord(chars);
  if (rec->refCount < 0) return;
  std::atomic_ref<int32_t> count(rec->refCount);
  // The last owner frees without a locked decrement: no other thread holds a reference
  // that could raise the count meanwhile.
  if (count.load(std::memory_order_acquire) == 1 ||
      count.fetch_sub(1, std::memory_order_acq_rel) == 1) {
    std::free(rec);
  }
}
