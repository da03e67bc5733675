/*
 * Checks the cache of date-time patterns and the date texts that must follow the format settings
 * as they change. One test leads DateToStr and DateTimeToStr through a chain of edits to the
 * global settings, where each step builds on the one before. The slot tests call a cache of their
 * own with a slot and a format text and compare the pointers it returns. The thread tests share
 * one cache, or the global settings, among several threads, count wrong results per thread and
 * look at the counts only after joining.
 */
#include "platform/rtl/DateTimePatternCache.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/rtl/DateUtils.h"
#include "platform/rtl/FormatSettings.h"
#include "tests/support/ColombianSettings.h"

namespace {

using Slot = DateTimePatternCache::Slot;

// Lives as long as the program, so a string that shares its text cannot outlast it.
constexpr CountedLiteral kIsoDate(u"yyyy-mm-dd");

TEST(ColombianDates, DateTimeToStrFollowsEveryChangeOfTheFormats) {
  const ColombianSettings colombian;
  // Day, month and hour have one digit each, so the formats d and dd, or h and hh, give different
  // texts.
  const TDateTime value = EncodeDate(2024, 3, 5) + EncodeTime(7, 8, 9, 0);
  struct Step {
    const char* name;
    void (*change)(TFormatSettings& fs);
    const char* date;      // DateToStr
    const char* dateTime;  // DateTimeToStr
  };
  // The rows cannot be reordered. ShortDateAppendedTo extends the "dd.mm.yy" set by the row before
  // it, giving "05.03.24 año 2024", and "h:nn" stays in force until the whole settings are
  // assigned again. SameTextInAnotherBlock replaces a string with an equal one, which must change
  // nothing. A blank date format still leaves the separating blank before the time, as in " 7:08".
  const Step steps[] = {
      {"Colombian", [](TFormatSettings&) {}, "5/03/2024", "5/03/2024 07:08:09"},
      {"NewShortDate", [](TFormatSettings& fs) { fs.ShortDateFormat = u"dd.mm.yy"; }, "05.03.24",
       "05.03.24 07:08:09"},
      {"ShortDateAppendedTo", [](TFormatSettings& fs) { fs.ShortDateFormat += u" 'año' yyyy"; },
       "05.03.24 año 2024", "05.03.24 año 2024 07:08:09"},
      {"NewLongTime", [](TFormatSettings& fs) { fs.LongTimeFormat = u"h:nn"; }, "05.03.24 año 2024",
       "05.03.24 año 2024 7:08"},
      {"SameTextInAnotherBlock",
       [](TFormatSettings& fs) { fs.LongTimeFormat = UnicodeString(fs.LongTimeFormat.view()); },
       "05.03.24 año 2024", "05.03.24 año 2024 7:08"},
      {"LiteralShortDate",
       [](TFormatSettings& fs) {
         fs.ShortDateFormat = UnicodeString::shareCounted(kIsoDate.text());
       },
       "2024-03-05", "2024-03-05 7:08"},
      {"BlankShortDate", [](TFormatSettings& fs) { fs.ShortDateFormat = UnicodeString(); }, "",
       " 7:08"},
      {"WholeSettingsAssigned", [](TFormatSettings& fs) { fs = ColombianFormatSettings(); },
       "5/03/2024", "5/03/2024 07:08:09"},
      {"OnlySeparatorsChanged",
       [](TFormatSettings& fs) {
         // Both format texts stay as they were, so a pattern kept for the text "d/MM/yyyy" must
         // not have the old separator fixed in it: 5/03/2024 has to become 5-03-2024.
         fs.DateSeparator = u'-';
         fs.TimeSeparator = u'.';
       },
       "5-03-2024", "5-03-2024 07.08.09"},
  };
  for (const Step& step : steps) {
    // The change is made on the live settings after the previous row has already formatted with
    // them, so anything remembered from that row would show up as a stale text.
    step.change(FormatSettings());
    EXPECT_EQ(DateToStr(value).toUtf8(), step.date) << step.name;
    EXPECT_EQ(DateTimeToStr(value).toUtf8(), step.dateTime) << step.name;
  }
}

TEST(DateTimePatternCacheSlots, KeepAPatternWhileTheTextStaysTheSame) {
  const DateTimePatternCache cache;
  const UnicodeString format(u"dd/mm");
  // The later checks compare this pointer, not just the text, because only the same object proves
  // that the pattern was kept and not built again.
  const auto first = cache.pattern(Slot::ShortDate, format);
  EXPECT_EQ(cache.pattern(Slot::ShortDate, format), first);
  // A separate string with equal content must also find the kept pattern, so the match depends on
  // the text and not on the string object.
  EXPECT_EQ(cache.pattern(Slot::ShortDate, UnicodeString(u"dd/mm")), first);
  EXPECT_EQ(first->format(), u"dd/mm");
  const auto time = cache.pattern(Slot::LongTime, UnicodeString(u"hh"));
  EXPECT_EQ(cache.pattern(Slot::ShortDate, format), first);  // slots are independent
  EXPECT_EQ(time->format(), u"hh");
}

// A caller may still hold a pattern when the slot moves on to another text; reading before after
// the change requires that its pattern is still alive.
TEST(DateTimePatternCacheSlots, PatternHandedOutOutlivesAChangeOfText) {
  const DateTimePatternCache cache;
  const auto before = cache.pattern(Slot::ShortDate, UnicodeString(u"dd"));
  const auto after = cache.pattern(Slot::ShortDate, UnicodeString(u"mm"));
  EXPECT_NE(before, after);
  EXPECT_EQ(before->format(), u"dd");
  EXPECT_EQ(after->format(), u"mm");
  EXPECT_EQ(cache.pattern(Slot::ShortDate, UnicodeString(u"mm")), after);
}

// The threads ask the same slot for different texts at once, so each request may meet a pattern
// left by another thread.
TEST(DateTimePatternCacheThreads, EachThreadGetsThePatternOfItsOwnText) {
  const DateTimePatternCache cache;
  const std::u16string texts[] = {u"d/m/yyyy", u"yyyy-mm-dd", u"hh:nn", u"dd.mm.yy"};
  // Each thread writes only its own element, so the counters need no lock; they are read after the
  // joins.
  std::vector<int> mismatches(std::size(texts), 0);
  std::vector<std::thread> threads;
  for (size_t t = 0; t < std::size(texts); ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 2000; ++i) {
        const UnicodeString format(texts[t]);  // a block of its own each time
        // A pattern knows the text it was made from, so one that belongs to another thread's
        // format is counted as a mismatch.
        if (cache.pattern(Slot::ShortDate, format)->format() != format) ++mismatches[t];
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(mismatches, std::vector<int>(std::size(texts), 0));
}

TEST(ColombianDates, DateTimeToStrOnSeveralThreadsAtOnce) {
  const ColombianSettings colombian;
  std::vector<TDateTime> values;
  std::vector<UnicodeString> expected;
  // The expected texts are made on one thread before the others start. Steps of 0.37 days vary
  // both date and time, and the first value is a midnight, which prints without a time.
  for (int i = 0; i < 500; ++i) {
    values.push_back(EncodeDate(2024, 1, 1) + i * 0.37);
    expected.push_back(DateTimeToStr(values.back()));
  }
  std::vector<int> mismatches(4, 0);
  std::vector<std::thread> threads;
  for (size_t t = 0; t < mismatches.size(); ++t) {
    threads.emplace_back([&, t] {
      // Ten rounds over 500 values on each of four threads make 20,000 calls, all reading the same
      // global settings, which nothing changes meanwhile.
      for (int round = 0; round < 10; ++round) {
        for (size_t i = 0; i < values.size(); ++i)
          if (DateTimeToStr(values[i]) != expected[i]) ++mismatches[t];
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(mismatches, std::vector<int>(4, 0));
}

}  // namespace
