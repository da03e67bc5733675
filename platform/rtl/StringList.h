#pragma once
// TStringList: an ordered list of texts, unsorted, duplicates kept.
// Index errors raise EListError "Índice de lista fuera de límites (<i>)".
// Thread rule: not shared between threads.

#include <vector>

#include "platform/rtl/RtlExport.h"
#include "platform/rtl/UnicodeString.h"

class YRTL_EXPORT TStringList {
 public:
  TStringList() = default;

  int Count() const noexcept { return static_cast<int>(items_.size()); }
  const UnicodeString& operator[](int index) const;  // Strings[index]
  const UnicodeString& Strings(int index) const { return (*this)[index]; }
  void setString(int index, const UnicodeString& text);
  int Add(const UnicodeString& text);  // returns the new index
  void Insert(int index, const UnicodeString& text);
  void Delete(int index);
  void Clear() noexcept { items_.clear(); }
  int IndexOf(const UnicodeString& text) const noexcept;  // case-insensitive a-z; -1 when absent
  void Assign(const TStringList& other) { items_ = other.items_; }

  // Items joined, each followed by CR LF.
  UnicodeString Text() const;
  // Splits at CR LF, LF or CR; a final line break adds no empty item.
  void setText(const UnicodeString& text);

  // Items joined by commas; an item holding a blank (code up to 32), comma or double
  // quote is quoted, its double quotes doubled. A list of one empty item gives "\"\"".
  UnicodeString CommaText() const;
  // Commas separate; blanks (codes up to 32) outside double quotes separate too;
  // double quotes enclose an item, a doubled quote inside stands for one, and the item
  // ends at the next lone quote (an unclosed quote takes the rest of the text). Blanks
  // around separators are skipped. Empty items between commas are kept: "a,,b" gives
  // a, "", b; ",a" gives "", a; a trailing comma adds an empty item: "a," gives a, "".
  // The empty or all-blank text gives no items.
  void setCommaText(const UnicodeString& text);

  const std::vector<UnicodeString>& items() const noexcept { return items_; }

 private:
  std::vector<UnicodeString> items_;
};
