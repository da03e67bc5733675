#pragma once
// UnicodeString: the runtime's counted UTF-16 string, the general text type of the
// platform and the third string form of the module boundary.
//
// Memory layout of one string, shared with the host (every field little-endian):
//   uint16 codePage (1200) | uint16 elemSize (2) | int32 refCount | int32 length |
//   char16_t chars[length] | char16_t NUL
// A UnicodeString holds a pointer to chars[0]; the empty text is the null pointer.
// A refCount of -1 marks a literal: never counted, never freed.
// Blocks come from malloc and go back with free. A block may have room past the NUL:
// appends to a string with one owner fill it in place, and a string that outgrows its
// block moves to one half as large again, so building a text by appends costs linear time.
//
// Thread rule: the reference count is atomic, so copies may cross threads; one
// UnicodeString object must not be written from two threads at once.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/rtl/RtlExport.h"

struct StrRec {
  uint16_t codePage;
  uint16_t elemSize;
  int32_t refCount;
  int32_t length;
};
static_assert(sizeof(StrRec) == 12);

class YRTL_EXPORT UnicodeString {
 public:
  UnicodeString() noexcept = default;
  UnicodeString(const char16_t* text);  // NUL-terminated; null is the empty text
  UnicodeString(std::u16string_view text);
  UnicodeString(const char16_t* text, int length);
  UnicodeString(const UnicodeString& other) noexcept;
  UnicodeString(UnicodeString&& other) noexcept;
  UnicodeString& operator=(const UnicodeString& other) noexcept;
  UnicodeString& operator=(UnicodeString&& other) noexcept;
  ~UnicodeString() {
    if (data_) release(data_);
  }

  // UTF-8 is the form of source literals, Qt, JSON and the log.
  static UnicodeString fromUtf8(std::string_view utf8);
  std::string toUtf8() const;

  int length() const noexcept { return data_ ? rec()->length : 0; }
  bool isEmpty() const noexcept { return data_ == nullptr; }
  std::u16string_view view() const noexcept {
    return data_ ? std::u16string_view(data_, static_cast<size_t>(rec()->length))
                 : std::u16string_view();
  }
  std::u16string toStdU16() const { return std::u16string(view()); }
  // Always a valid NUL-terminated text (u"" when empty).
  const char16_t* c_str() const noexcept { return data_ ? data_ : u""; }
  // 0-based. Requires: 0 <= index < length().
  char16_t operator[](int index) const noexcept { return data_[index]; }

  // Replaces the text. A string that is its block's sole owner and has room keeps its
  // block, so that a caller writing many texts one after another into one string (a walk
  // showing every value) allocates only when a text outgrows the block; the empty text
  // gives the block up. `text` may lie inside this string's block.
  UnicodeString& assign(std::u16string_view text);

  UnicodeString& operator+=(const UnicodeString& other);
  UnicodeString& operator+=(std::u16string_view other);
  UnicodeString& operator+=(char16_t c);
  // Literal overloads: without them u"..." would convert equally well to both forms above.
  UnicodeString& operator+=(const char16_t* text) {
    return *this += (text ? std::u16string_view(text) : std::u16string_view());
  }
  friend UnicodeString operator+(const UnicodeString& a, const char16_t* b) {
    return a + (b ? std::u16string_view(b) : std::u16string_view());
  }
  friend UnicodeString operator+(const char16_t* a, const UnicodeString& b) {
    return (a ? std::u16string_view(a) : std::u16string_view()) + b;
  }
  friend bool operator==(const UnicodeString& a, const char16_t* b) noexcept {
    return a.view() == (b ? std::u16string_view(b) : std::u16string_view());
  }
  friend YRTL_EXPORT UnicodeString operator+(const UnicodeString& a, const UnicodeString& b);
  friend YRTL_EXPORT UnicodeString operator+(const UnicodeString& a, std::u16string_view b);
  friend YRTL_EXPORT UnicodeString operator+(std::u16string_view a, const UnicodeString& b);
  friend bool operator==(const UnicodeString& a, const UnicodeString& b) noexcept {
    return a.view() == b.view();
  }
  friend bool operator==(const UnicodeString& a, std::u16string_view b) noexcept {
    return a.view() == b;
  }
  friend auto operator<=>(const UnicodeString& a, const UnicodeString& b) noexcept {
    return a.view() <=> b.view();
  }

  // 0-based substring, clamped to the text.
  UnicodeString substr(int start, int count = -1) const;
  int indexOf(std::u16string_view what, int from = 0) const noexcept;  // -1 when absent

  // Module boundary. `chars` points to chars[0] of a counted string (or is null).
  // adopt: takes one reference that the caller already raised; share: raises one.
  static UnicodeString shareCounted(const char16_t* chars) noexcept;
  static UnicodeString adoptCounted(const char16_t* chars) noexcept;
  // Hands this string's reference to the caller (who must release it) and leaves the
  // empty text; null when empty.
  const char16_t* takeCounted() noexcept;
  // Pointer to chars[0] of this string's block, or null for the empty text.
  const char16_t* counted() const noexcept { return data_; }
  static const StrRec* recordOf(const char16_t* chars) noexcept {
    return reinterpret_cast<const StrRec*>(reinterpret_cast<const char*>(chars) - sizeof(StrRec));
  }
  static void addRef(const char16_t* chars) noexcept;   // no-op for null or literals
  static void release(const char16_t* chars) noexcept;  // frees at zero; no-op for literals

 private:
  StrRec* rec() const noexcept {
    return reinterpret_cast<StrRec*>(reinterpret_cast<char*>(data_) - sizeof(StrRec));
  }
  // A block of `length` characters (uninitialised but for the NUL after them) with room
  // for `room` >= length; null when length is 0.
  static char16_t* allocate(int length);
  static char16_t* allocate(int length, int room);
  // Characters this string's block can hold (without the NUL). Requires: a counted block.
  int capacity() const noexcept;
  // Whether this string may write its block in place: it holds the block's one reference.
  bool soleOwner() const noexcept;
  char16_t* data_ = nullptr;
};

// A literal counted string placed in static storage (reference count -1), as a
// compiler places string constants; tests and hosts use it to check literals stay untouched.
template <size_t N>
struct CountedLiteral {
  StrRec rec;
  char16_t chars[N];
  constexpr CountedLiteral(const char16_t (&text)[N]) : rec{1200, 2, -1, int32_t(N - 1)}, chars{} {
    for (size_t i = 0; i < N; ++i) chars[i] = text[i];
  }
  const char16_t* text() const { return chars; }
};

// Convenience for UTF-8 source text.
inline UnicodeString operator""_us(const char* text, size_t length) {
  return UnicodeString::fromUtf8(std::string_view(text, length));
}

template <>
struct std::hash<UnicodeString> {
  size_t operator()(const UnicodeString& s) const noexcept {
    return std::hash<std::u16string_view>()(s.view());
  }
};
