// What came due while the clock jumped or the machine slept: each event once,
// at its latest fire time in the span.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dates/TOLMDate.h"
#include "dates/TOLMZoneScope.h"
#include "events/TOLMNearestEventSearch.h"
#include "events/TOLMRepetitiveEvent.h"

namespace {

using Event = std::shared_ptr<TOLMRepetitiveEvent>;
using List = TOLMRepetitiveEvent::List;

// Fields not given default to midnight.
TOLMDate at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
  const std::int32_t fields[6] = {year, month, day, hour, minute, second};
  return TOLMDate::initWithIntArray(fields);
}

// Makes an event that is active on every day of the year, from 1 to 366, with no first or last
// date and an empty message. Only the time of day is taken from the 1981 date, as the expected
// 2026 fire times show.
Event event(const std::string& name, int hour, int minute = 0) {
  auto e = TOLMRepetitiveEvent::initWithName_message_firstDate_lastDate(name, "", std::nullopt, std::nullopt);
  List every;
  for (int day = 1; day <= 366; ++day) every.push_back(day);
  e->setDaysOfYear(every);
  e->setTimeOfNotification(at(1981, 8, 11, hour, minute, 0));
  return e;
}

// Gives one "name date" string per entry in group order, so expectations check both the members
// and their order.
std::vector<std::string> described(const TOLMNearestEventSearch::Group& group) {
  std::vector<std::string> out;
  for (const auto& n : group) out.push_back(n.event->name() + " " + n.fireDate.convertToString());
  return out;
}

class TOLMNearestEventSearchTest : public ::testing::Test {
 protected:
  // The zone stays set for each test's life, so every wall-clock time below is read in New York.
  TOLMZoneScope zone_{"America/New_York"};
};

// The span runs from 2 March 09:30 to 5 March 12:00, and each due event appears once, at its
// latest time, ordered by that time. daily's last fire is 5 March 10:00. third has only 3 March
// 23:00. ended stops at 3 March 23:59:59, so its last fire is 3 March 09:00. mondays has no time
// in the span.
TEST_F(TOLMNearestEventSearchTest, WhatCameDueNotifiesEachEventOnceAtItsLatestTime) {
  auto daily = event("daily", 10);
  auto mondays = event("mondays", 8);
  mondays->setDaysOfWeek_weeksOfMonth_monthsOfYear(List{1}, List{1, 2, 3, 4, 5}, List{3});
  auto third = event("third", 23);
  third->setDaysOfYear(List{62});  // 3 March 2026
  auto ended = event("ended", 9);
  ended->setLastActiveDate(at(2026, 3, 3, 23, 59, 59));
  auto given = event("given", 11);
  const TOLMNearestEventSearch::Events events{daily, mondays, third, ended, given};

  // Monday 2 March 09:30 to Thursday 5 March 12:00; "given" was notified on the 4th.
  const auto due = TOLMNearestEventSearch::dueBetween(
      events, at(2026, 3, 2, 9, 30), at(2026, 3, 5, 12, 0), [&](const TOLMRepetitiveEvent& e, const TOLMDate& fire) {
        // The callback reports given's fires up to 4 March 11:00 as already notified; its 5 March
        // 11:00 fire was not, so it stays due.
        return &e == given.get() && fire.compareWithDate(at(2026, 3, 4, 11, 0)) <= 0;
      });
  EXPECT_EQ(described(due), (std::vector<std::string>{"ended 03/03/2026 9:00:00", "third 03/03/2026 23:00:00",
                                                      "daily 03/05/2026 10:00:00", "given 03/05/2026 11:00:00"}));
}

// Both ends of the span count: a span of the single instant 10:00 holds "ten". Starting one second
// later and ending one second before the next day's 10:00 finds nothing.
TEST_F(TOLMNearestEventSearchTest, TheSpanEndsAtItsLastSecondAndStartsAtItsFirst) {
  auto ten = event("ten", 10);
  EXPECT_EQ(described(TOLMNearestEventSearch::dueBetween({ten}, at(2026, 3, 2, 10), at(2026, 3, 2, 10))),
            (std::vector<std::string>{"ten 03/02/2026 10:00:00"}));
  EXPECT_TRUE(TOLMNearestEventSearch::dueBetween({ten}, at(2026, 3, 2, 10, 0, 1), at(2026, 3, 3, 9, 59, 59)).empty());
}

// Across ten years of sleep, only the last year is searched. 1 January 2026 falls inside it, but
// the last 29 February, in 2024, does not, so the leap-day event is not reported.
TEST_F(TOLMNearestEventSearchTest, YearsOfSleepAreLookedAtOverTheirLastYearOnly) {
  auto newYear = event("new year", 0);
  newYear->setDaysOfYear(List{1});
  auto leapDay = event("leap day", 12);
  leapDay->setDaysOfMonth_monthsOfYear(List{29}, List{2});  // 29 February: last in 2024
  const auto due = TOLMNearestEventSearch::dueBetween({newYear, leapDay}, at(2016, 1, 1), at(2026, 3, 2, 9));
  EXPECT_EQ(described(due), (std::vector<std::string>{"new year 01/01/2026 0:00:00"}));
}

// An hour of 25 or -1 still gives exactly one due time, and it lies in the final day of the span,
// from 8 to 9 March.
TEST_F(TOLMNearestEventSearchTest, TimesOfDayOutOfRangeNeverHoldTheSearchBack) {
  // A hand-made file: 25:00:00 is 01:00 of the next day, -1:00:00 23:00 of the one before.
  for (const auto& e : {event("late", 25), event("early", -1)}) {
    SCOPED_TRACE(e->name());
    const auto due = TOLMNearestEventSearch::dueBetween({e}, at(2026, 3, 2), at(2026, 3, 9));
    ASSERT_EQ(due.size(), 1u);
    EXPECT_LE(due[0].fireDate.compareWithDate(at(2026, 3, 9)), 0);
    EXPECT_GE(due[0].fireDate.compareWithDate(at(2026, 3, 8)), 0);
  }
}

TEST_F(TOLMNearestEventSearchTest, TimesInTheSpringForwardGapKeepTheirOwnGroups) {
  // 2026-03-08 02:00 to 03:00 does not exist in New York.
  auto gap = event("gap", 2, 30);
  auto three = event("three", 3);
  // From 01:00, the group holds "gap" alone. Its instant is 03:00 in practice, yet it is kept
  // apart from "three".
  const auto first = TOLMNearestEventSearch::nearestGroupFrom({gap, three}, at(2026, 3, 8, 1));
  EXPECT_EQ(described(first), (std::vector<std::string>{"gap 03/08/2026 2:30:00"}));
  EXPECT_EQ(first.front().fireDate.getDate(), at(2026, 3, 8, 3).getDate()) << "fires after the gap";
  // The search after it still finds 03:00.
  EXPECT_EQ(described(TOLMNearestEventSearch::nearestGroupFrom({gap, three}, at(2026, 3, 8, 2, 30, 1))),
            (std::vector<std::string>{"three 03/08/2026 3:00:00"}));
}

}  // namespace

// Every occurrence in (from, through], in order, the earliest `limit` of them;
// the hour the clocks repeat gives its occurrence once.
TEST(TOLMEventOccurrences, EveryOccurrenceInTheSpanInOrderUpToTheLimit) {
  const TOLMZoneScope zone{"America/New_York"};
  // In each case, occurrences come in time order across events and days, and the limit keeps the
  // earliest ones.
  const std::vector<Event> events{event("Tea", 16), event("Walk", 8), event("Night", 1, 30)};
  struct Case {
    const char* what;
    TOLMDate from, through;
    std::size_t limit;
    std::vector<std::string> expected;
  };
  // "from is left out" excludes Tea at 16:00 itself. On 1 November 2026 the New York clocks repeat
  // 01:00 to 02:00, yet Night at 01:30 appears once.
  const Case cases[] = {
      {"two days", at(2026, 3, 2, 9), at(2026, 3, 3, 16), 10,
       {"Tea 03/02/2026 16:00:00", "Night 03/03/2026 1:30:00", "Walk 03/03/2026 8:00:00", "Tea 03/03/2026 16:00:00"}},
      {"from is left out", at(2026, 3, 2, 16), at(2026, 3, 3, 2), 10, {"Night 03/03/2026 1:30:00"}},
      {"the earliest within the limit", at(2026, 3, 2, 0), at(2026, 3, 9, 0), 2,
       {"Night 03/02/2026 1:30:00", "Walk 03/02/2026 8:00:00"}},
      {"the repeated hour", at(2026, 11, 1, 0), at(2026, 11, 1, 3), 10, {"Night 11/01/2026 1:30:00"}},
      {"an empty span", at(2026, 3, 3, 9), at(2026, 3, 3, 9), 10, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The search takes raw instants through getDate(), not TOLMDate objects.
    EXPECT_EQ(described(TOLMNearestEventSearch::occurrencesBetween(events, c.from.getDate(), c.through.getDate(), c.limit)),
              c.expected);
  }
}
