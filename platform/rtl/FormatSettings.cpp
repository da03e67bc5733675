#include "platform/rtl/FormatSettings.h"

#include <string_view>
#include <utility>

#include <langinfo.h>
#include <locale.h>

#include <cstdlib>
#include <string>

namespace {

// The locale name that governs one category: LC_ALL, then the category, then LANG.
std::string localeNameFor(const char* category) {
  for (const char* var : {"LC_ALL", category, "LANG"}) {
    const char* value = std::getenv(var);
    if (value && *value) return value;
  }
  return {};
}

bool isPlainLocale(const std::string& name) {
  return name.empty() || name == "C" || name == "POSIX" || name.rfind("C.", 0) == 0;
}

// A locale of one category, or none when the name is plain or not installed.
class CategoryLocale {
 public:
  CategoryLocale(const char* variable, int mask) {
    const std::string name = localeNameFor(variable);
    if (!isPlainLocale(name)) handle_ = newlocale(mask, name.c_str(), locale_t(nullptr));
  }
  ~CategoryLocale() {
    if (handle_) freelocale(handle_);
  }
  CategoryLocale(const CategoryLocale&) = delete;
  CategoryLocale& operator=(const CategoryLocale&) = delete;

  explicit operator bool() const { return handle_ != locale_t(nullptr); }
  UnicodeString text(nl_item item) const {
    return UnicodeString::fromUtf8(nl_langinfo_l(item, handle_));
  }

 private:
  locale_t handle_ = locale_t(nullptr);
};

char16_t firstChar(const UnicodeString& s, char16_t fallback) {
  return s.isEmpty() ? fallback : s[0];
}

constexpr std::pair<char16_t, std::u16string_view> kStrftimeTokens[] = {
    {u'd', u"dd"}, {u'e', u"d"},  {u'm', u"MM"}, {u'Y', u"yyyy"}, {u'y', u"yy"},
    {u'H', u"hh"}, {u'I', u"hh"}, {u'M', u"nn"}, {u'S', u"ss"},
};

// Translates a strftime date or time pattern into the runtime's tokens; the first
// separator found becomes the separator of that kind.
UnicodeString fromStrftime(const UnicodeString& pattern, char16_t& separator) {
  UnicodeString out;
  bool separatorSeen = false;
  const std::u16string_view p = pattern.view();
  for (size_t i = 0; i < p.size(); ++i) {
    if (p[i] != u'%' || i + 1 == p.size()) {
      if (!separatorSeen) separator = p[i], separatorSeen = true;
      out += p[i];
      continue;
    }
    // Week days, month names and the like have no token here and are dropped.
    const char16_t conversion = p[++i];
    for (const auto& [from, to] : kStrftimeTokens)
      if (from == conversion) out += to;
  }
  return out;
}

}  // namespace

TFormatSettings ColombianFormatSettings() {
  TFormatSettings s;
  s.ShortDateFormat = u"d/MM/yyyy";
  s.LongTimeFormat = u"hh:nn:ss";
  s.DateSeparator = u'/';
  s.TimeSeparator = u':';
  s.DecimalSeparator = u',';
  s.ThousandSeparator = u'.';
  s.CurrencyString = u"$";
  s.CurrencyFormat = 0;
  s.CurrencyDecimals = 2;
  return s;
}

namespace {

TFormatSettings readLocale() {
  TFormatSettings s = ColombianFormatSettings();
  if (const CategoryLocale numeric("LC_NUMERIC", LC_NUMERIC_MASK); numeric) {
    s.DecimalSeparator = firstChar(numeric.text(RADIXCHAR), s.DecimalSeparator);
    s.ThousandSeparator = firstChar(numeric.text(THOUSEP), s.ThousandSeparator);
  }
  if (const CategoryLocale time("LC_TIME", LC_TIME_MASK); time) {
    const UnicodeString date = fromStrftime(time.text(D_FMT), s.DateSeparator);
    if (!date.isEmpty()) s.ShortDateFormat = date;
    const UnicodeString clock = fromStrftime(time.text(T_FMT), s.TimeSeparator);
    if (!clock.isEmpty()) s.LongTimeFormat = clock;
  }
  if (const CategoryLocale money("LC_MONETARY", LC_MONETARY_MASK); money) {
    // CRNCYSTR starts with "-" when the symbol goes before the amount, "+" after.
    const UnicodeString symbol = money.text(CRNCYSTR);
    if (symbol.length() > 1) {
      s.CurrencyString = symbol.substr(1);
      s.CurrencyFormat = symbol[0] == u'+' ? 1 : 0;
    }
  }
  return s;
}

}  // namespace

TFormatSettings& FormatSettings() {
  static TFormatSettings settings = readLocale();
  return settings;
}

void LoadFormatSettingsFromLocale() { FormatSettings() = readLocale(); }
