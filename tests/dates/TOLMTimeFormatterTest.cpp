/*
 * Checks that the time formatter reads times as shown and as typed, in New York with the clock
 * fixed at 9:30 on 2 March 2026. Each accepted string is stored through timeForString. The stored
 * time must then print through stringForObjectValue, read back through getObjectValue_forString
 * and read again after a date through dateForString, all as the same text. Refused input must fail
 * with a non-empty error.
 */
#include <gtest/gtest.h>

#include <string>

#include "dates/TOLMClock.h"
#include "dates/TOLMDate.h"
#include "dates/TOLMTimeFormatter.h"
#include "dates/TOLMZoneScope.h"

namespace {

// The six fields go in the order year, month, day, hour, minute, second.
TOLMDate at(int year, int month, int day, int hour, int minute, int second) {
  const std::int32_t fields[6] = {year, month, day, hour, minute, second};
  return TOLMDate::initWithIntArray(fields);
}

// The time columns read what they show and what people type; what they store
// prints and reads back as itself, alone and after a date.
TEST(TOLMTimeFormatterTest, ReadsShownAndTypedTimesAndStoresWhatDateForStringReadsBack) {
  TOLMZoneScope zone("America/New_York");
  const double now = at(2026, 3, 2, 9, 30, 0).getDate();
  // A fixed now, so strings read against the current day give the same result on every run; the
  // source is cleared again at the end.
  TOLMClock::setSource([now] { return now; });
  const TOLMTimeFormatter formatter;
  const struct {
    const char* typed;
    const char* stored;  // timeString of what is stored; empty: refused
  } cases[] = {
      {"9:05:00", "9:05:00"},          {"09:05:00", "9:05:00"},    {" 21:30 ", "21:30:00"},
      {"7:30 pm", "19:30:00"},         {"12:00 am", "0:00:00"},    {"noon", "12:00:00"},
      {"midnight", "0:00:00"},         {"0:00:00", "0:00:00"},     {"07/04/2005 9:05:00", "9:05:00"},
      {"2026-03-02T23:59:59", "23:59:59"},
      {"", ""},                        {"   ", ""},                 {"later", ""},
      {"25:00:00", ""},                {"9:61", ""},               {"13:00 pm", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    const auto stored = formatter.timeForString(c.typed);
    // An empty expected string marks a refusal, as for an hour of 25, a minute of 61 or "13:00
    // pm".
    if (!*c.stored) {
      EXPECT_FALSE(stored.ok());
      EXPECT_FALSE(stored.error().empty());
      continue;
    }
    ASSERT_TRUE(stored.ok()) << stored.error();
    EXPECT_EQ(stored.value().timeString(), c.stored);
    const std::string shown = formatter.stringForObjectValue(stored.value());
    EXPECT_EQ(shown, c.stored);
    const auto again = formatter.getObjectValue_forString(shown);
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(again.value().timeString(), shown);
    // The printed time must also survive being read after a date.
    const auto dated = dateForString("3/2/2026 " + shown);
    ASSERT_TRUE(dated);
    EXPECT_EQ(dated->timeString(), shown);
  }
  TOLMClock::setSource({});
}

}  // namespace
