/*
 * Pins down how fire times are derived from an alarm's three kinds of schedule and merged. The set
 * kind uses selected months, weekdays and times of day; the specific kind uses listed dates; the
 * periodic kind uses a reference date plus multiples of an interval. Most cases build a blank
 * alarm, configure it, and compare the formatted results of a search from a start date with
 * expected text. Later tests cover the earliest-of-three tie rule, wrappers that order many
 * alarms' fire times, time till fire on a set clock, and small numeric helpers.
 */
#include "alarms/TOLMAlarmFireDates.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "alarms/TOLMAlarmFireTimeWrapper.h"
#include "alarms/TOLMRulesTestSupport.h"
#include "dates/TOLMZoneScope.h"

using namespace rules_test;

namespace {

// The schedules below lie in July 2005 (2005-07-04 is a Monday), away from any
// daylight-saving change, in a zone that has them.
class FireDates : public ::testing::Test {
 protected:
  // Every test in this fixture runs with the process zone set to New York for the fixture's
  // lifetime. Wall-clock fields then map to a fixed offset, and the expected texts hold on any
  // machine.
  TOLMZoneScope zone_{"America/New_York"};
};

// One table row: configure fills a blank alarm, start and count go to
// nearestFiresAfterDate_ForAlarm_count, and expected lists the fire times as text in order.
struct Case {
  std::string name;
  std::function<void(TOLMAlarm&)> configure;
  TOLMDate start;
  int count;
  std::vector<std::string> expected;
};

// Each case gets a fresh blankAlarm, so no setting leaks from one row into the next. The trace
// labels any failure with the case name.
void expectCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto alarm = blankAlarm();
    c.configure(*alarm);
    EXPECT_EQ(texts(TOLMAlarmFireDates::nearestFiresAfterDate_ForAlarm_count(c.start, *alarm, c.count)), c.expected);
  }
}

}  // namespace

TEST_F(FireDates, SetKindWalksWeekdaysMonthEndsLeapYearsAndTheYearEnd) {
  // 2005-07-08 is a Friday. With weekdays 1 to 5, the 07:15 start gives Friday 07:30, skips the
  // weekend, and resumes on Monday the 11th at 07:00 and 07:30. The second row shows a set time
  // equal to the start is included.
  const std::vector<TOLMDate> workTimes = {timeOfDay(7, 0), timeOfDay(7, 30)};
  expectCases({
      {"weekend skipped",
       [&](TOLMAlarm& a) { selectSet(a, kAllMonths, {1, 2, 3, 4, 5}, workTimes); },
       at(2005, 7, 8, 7, 15),
       3,
       {"2005-07-08 07:30:00", "2005-07-11 07:00:00", "2005-07-11 07:30:00"}},
      {"a time equal to the start fires at the start",
       [&](TOLMAlarm& a) { selectSet(a, kAllMonths, {1, 2, 3, 4, 5}, workTimes); },
       at(2005, 7, 8, 7, 30),
       1,
       {"2005-07-08 07:30:00"}},
      {"December only rolls over the year and every month up to December",
       [](TOLMAlarm& a) { selectSet(a, {12}, kAllWeekdays, {timeOfDay(8, 0)}); },
       at(2005, 12, 31, 9),
       2,
       {"2006-12-01 08:00:00", "2006-12-02 08:00:00"}},
      {"last second of the year",
       [](TOLMAlarm& a) { selectSet(a, kAllMonths, kAllWeekdays, {timeOfDay(0, 0)}); },
       at(2005, 12, 31, 23, 59, 59),
       1,
       {"2006-01-01 00:00:00"}},
      {"month end of a 30-day month",
       [](TOLMAlarm& a) { selectSet(a, kAllMonths, kAllWeekdays, {timeOfDay(6, 0)}); },
       at(2005, 4, 30, 7),
       1,
       {"2005-05-01 06:00:00"}},
      {"February of a leap year has a 29th",
       [](TOLMAlarm& a) { selectSet(a, {2}, kAllWeekdays, {timeOfDay(8, 0)}); },
       at(2004, 2, 28, 9),
       2,
       {"2004-02-29 08:00:00", "2005-02-01 08:00:00"}},
      {"February of a common year has none; 2100 is not leap either",
       [](TOLMAlarm& a) { selectSet(a, {2}, kAllWeekdays, {timeOfDay(8, 0)}); },
       at(2100, 2, 28, 9),
       1,
       {"2101-02-01 08:00:00"}},
      {"a selected month whose remaining days lack the weekday waits a year",
       [](TOLMAlarm& a) { selectSet(a, {7}, {1}, {timeOfDay(6, 0)}); },
       at(2005, 7, 30, 0),  // Saturday; Sunday the 31st is the month's last day
       1,
       {"2006-07-03 06:00:00"}},
      {"unsorted times still give the earliest first",
       [](TOLMAlarm& a) { selectSet(a, kAllMonths, kAllWeekdays, {timeOfDay(8, 0), timeOfDay(7, 0)}); },
       at(2005, 7, 4, 6),
       3,
       {"2005-07-04 07:00:00", "2005-07-04 08:00:00", "2005-07-05 07:00:00"}},
      {"times outside a day match nothing, the valid one still fires",
       [](TOLMAlarm& a) { selectSet(a, kAllMonths, kAllWeekdays, {timeOfDay(25, 0), timeOfDay(9, 61), timeOfDay(9, 0)}); },
       at(2005, 7, 4, 6),
       2,
       {"2005-07-04 09:00:00", "2005-07-05 09:00:00"}},
  });
}

// Each setup leaves months, weekdays or times empty, or gives only 24:00, which lies outside a
// day. Both the full search and the next-date step must return no value instead of walking on
// forever.
TEST_F(FireDates, SetKindWithNothingSelectedHasNoFireTimeAndNeverLoops) {
  const std::vector<std::function<void(TOLMAlarm&)>> setups = {
      [](TOLMAlarm& a) { selectSet(a, {}, kAllWeekdays, {timeOfDay(7, 0)}); },
      [](TOLMAlarm& a) { selectSet(a, kAllMonths, {}, {timeOfDay(7, 0)}); },
      [](TOLMAlarm& a) { selectSet(a, kAllMonths, kAllWeekdays, {}); },
      [](TOLMAlarm& a) { selectSet(a, kAllMonths, kAllWeekdays, {timeOfDay(24, 0)}); },
  };
  for (std::size_t i = 0; i < setups.size(); ++i) {
    auto alarm = blankAlarm();
    setups[i](*alarm);
    SCOPED_TRACE("setup " + std::to_string(i));
    EXPECT_FALSE(TOLMAlarmFireDates::nearestSetFireForAlarm_afterDate(*alarm, at(2005, 7, 4)));
    EXPECT_FALSE(TOLMAlarmFireDates::nextSetDateForAlarm_afterDate(*alarm, at(2005, 7, 4)));
  }

  // Selection is "nonzero", so values that add up to zero still select.
  auto alarm = blankAlarm();
  selectSet(*alarm, {}, kAllWeekdays, {timeOfDay(7, 0)});
  // January holds 1 and February holds -1. July 2005 is past both, so the first fire is 1 January
  // 2006 at 07:00.
  const std::int32_t months[12] = {1, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  alarm->setMonths(months);
  EXPECT_EQ(text(TOLMAlarmFireDates::nearestSetFireForAlarm_afterDate(*alarm, at(2005, 7, 4))), "2006-01-01 07:00:00");
}

// fixDate_forAlarm_afterDate_atDateIndex rewrites a six-field candidate (year to second) by
// entering the walk at the given field, and reports whether a fire was found. Only Mondays of July
// at 07:00 are selected, and the start is Tuesday 5 July at noon.
TEST_F(FireDates, TheWalkCanBeEnteredAtEachField) {
  auto alarm = blankAlarm();
  selectSet(*alarm, {7}, {1}, {timeOfDay(7, 0)});  // Mondays of July at 07:00
  struct Entry {
    int index;
    std::int32_t candidate[6];
    bool found;
    std::string result;
  };
  const TOLMDate start = at(2005, 7, 5, 12);
  // The rows trace each entry point. Index 0 gives the next Monday, the 11th. Index 1 with August
  // moves on to the first Monday of July 2006. Index 2 keeps the Monday the 25th. Index 3 sets
  // only the time, so Tuesday the 12th stands, but on the 5th 07:00 falls before the noon start
  // and the walk carries on to the 11th. Index 4 is expected to find nothing.
  const std::vector<Entry> entries = {
      {0, {2005, 7, 5, 12, 0, 0}, true, "2005-07-11 07:00:00"},
      {1, {2005, 8, 1, 0, 0, 0}, true, "2006-07-03 07:00:00"},   // August is skipped to next July
      {2, {2005, 7, 25, 0, 0, 0}, true, "2005-07-25 07:00:00"},  // a Monday later than start
      {3, {2005, 7, 12, 0, 0, 0}, true, "2005-07-12 07:00:00"},  // the time step alone: a Tuesday
      {3, {2005, 7, 5, 0, 0, 0}, true, "2005-07-11 07:00:00"},   // 07:00 on the 5th is before start
      {4, {2005, 7, 5, 12, 0, 0}, false, ""},
  };
  for (const Entry& e : entries) {
    std::int32_t c[6];
    std::copy(e.candidate, e.candidate + 6, c);
    SCOPED_TRACE("index " + std::to_string(e.index));
    // The candidate is a copy because the call writes through it. ASSERT stops the row before the
    // fields are read when the found flag is wrong.
    ASSERT_EQ(TOLMAlarmFireDates::fixDate_forAlarm_afterDate_atDateIndex(c, *alarm, start, e.index), e.found);
    if (e.found) {
      EXPECT_EQ(text(TOLMDate::initWithIntArray(c)), e.result);
    }
  }
}

// Specific dates exclude a date equal to the start, unlike the set kind, while fire-after and
// fire-before bounds include dates equal to them. The two dates are given out of order and must
// come back sorted.
TEST_F(FireDates, SpecificKindExcludesTheStartAndHonoursTheWindow) {
  const std::vector<TOLMDate> dates = {at(2005, 7, 20, 8), at(2005, 7, 10, 8)};  // unsorted on purpose
  // specific adds the same two dates to every case and then applies that case's window setter.
  // after and before build window setters that enable one bound at a given date.
  const auto specific = [dates](std::function<void(TOLMAlarm&)> window) {
    return [dates, window](TOLMAlarm& a) {
      a.setSpecificFireEnabled(true);
      a.setSpecificFireDates(dates);
      window(a);
    };
  };
  const auto after = [](TOLMDate d) {
    return [d](TOLMAlarm& a) {
      a.setFireAfterEnabled(true);
      a.setFireAfterDate(d);
    };
  };
  const auto before = [](TOLMDate d) {
    return [d](TOLMAlarm& a) {
      a.setFireBeforeEnabled(true);
      a.setFireBeforeDate(d);
    };
  };
  const auto none = [](TOLMAlarm&) {};
  // In the last row, fire-before at 07:59:59 on the 10th lies one second before the earlier date,
  // so neither the 10th nor the 20th at 08:00 fires.
  expectCases({
      {"no window", specific(none), at(2005, 7, 1), 3, {"2005-07-10 08:00:00", "2005-07-20 08:00:00"}},
      {"fire-after", specific(after(at(2005, 7, 15))), at(2005, 7, 1), 3, {"2005-07-20 08:00:00"}},
      {"fire-before", specific(before(at(2005, 7, 15))), at(2005, 7, 1), 3, {"2005-07-10 08:00:00"}},
      {"a date equal to the start does not fire", specific(none), at(2005, 7, 10, 8), 1, {"2005-07-20 08:00:00"}},
      {"dates equal to the bounds fire",
       specific([](TOLMAlarm& a) {
         a.setFireAfterEnabled(true);
         a.setFireAfterDate(at(2005, 7, 10, 8));
         a.setFireBeforeEnabled(true);
         a.setFireBeforeDate(at(2005, 7, 20, 8));
       }),
       at(2005, 7, 1),
       3,
       {"2005-07-10 08:00:00", "2005-07-20 08:00:00"}},
      {"a window excluding both", specific(before(at(2005, 7, 10, 7, 59, 59))), at(2005, 7, 1), 3, {}},
  });
}

// Fields out of range are read as the instant they name, for the window test
// as much as for the fire time, so the two cannot disagree.
TEST_F(FireDates, FieldsOutOfRangeAreCarriedBeforeTheyAreCompared) {
  const auto specific = [](std::vector<TOLMDate> dates) {
    return [dates](TOLMAlarm& a) {
      a.setSpecificFireEnabled(true);
      a.setSpecificFireDates(dates);
    };
  };
  // Worked values: 09:00 minus 120 minutes is 07:00, before the 08:00 start, so nothing fires;
  // 11:00 minus 120 minutes is 09:00. Day 32 of July is 1 August. Month 13 of 2005 moves the bound
  // to 1 January 2006, which shuts out 20 December. Second 60 after 08:00:00 is 08:01:00, and a
  // set time equal to that start fires.
  expectCases({
      {"minute -120 is two hours earlier, before the start", specific({at(2005, 7, 10, 9, -120)}),
       at(2005, 7, 10, 8), 1, {}},
      {"minute -120 after the start", specific({at(2005, 7, 10, 11, -120)}), at(2005, 7, 10, 8), 1,
       {"2005-07-10 09:00:00"}},
      {"day 32 of July is 1 August", specific({at(2005, 7, 32, 8)}), at(2005, 7, 31), 1, {"2005-08-01 08:00:00"}},
      {"a fire-after bound of month 13 is January of the next year",
       [](TOLMAlarm& a) {
         a.setSpecificFireEnabled(true);
         a.setSpecificFireDates({at(2005, 12, 20, 8), at(2006, 1, 20, 8)});
         a.setFireAfterEnabled(true);
         a.setFireAfterDate(at(2005, 13, 1));
       },
       at(2005, 7, 1), 3, {"2006-01-20 08:00:00"}},
      {"a set-kind start with second 60",
       [](TOLMAlarm& a) { selectSet(a, kAllMonths, kAllWeekdays, {timeOfDay(8, 1)}); }, at(2005, 7, 10, 8, 0, 60), 1,
       {"2005-07-10 08:01:00"}},
  });
}

// The scheduler's search counts a specific date in its start second, which
// follows a fire it already rang or is the present second.
TEST_F(FireDates, ASearchFromADateCountsASpecificDateAtThatDate) {
  // The After search drops the specific date equal to the start, 08:00:01. The From search keeps
  // it, which is how a scheduler counts a date in its start second.
  auto alarm = blankAlarm();
  alarm->setSpecificFireEnabled(true);
  alarm->setSpecificFireDates({at(2005, 7, 10, 8, 0, 1), at(2005, 7, 10, 8, 0, 2)});
  const TOLMDate start = at(2005, 7, 10, 8, 0, 1);
  EXPECT_EQ(texts(TOLMAlarmFireDates::nearestFiresAfterDate_ForAlarm_count(start, *alarm, 3)),
            (std::vector<std::string>{"2005-07-10 08:00:02"}));
  EXPECT_EQ(texts(TOLMAlarmFireDates::nearestFiresFromDate_ForAlarm_count(start, *alarm, 3)),
            (std::vector<std::string>{"2005-07-10 08:00:01", "2005-07-10 08:00:02"}));
}

// Periodic fire times are the reference plus whole multiples of the interval, before or after it;
// the reference here is 4 July 06:00. With 1h30, the series runs 06:00, 07:30, 09:00, 10:30, so a
// start of 08:59:59 gives 09:00 then 10:30. A single fire is reference plus one interval, 5 July
// 06:00, and is reported only for starts after the reference up to and including that time. A zero
// interval gives nothing.
TEST_F(FireDates, PeriodicKindBeforeAtAndAfterTheReference) {
  const auto periodic = [](bool single, TOLMDate interval) {
    return [single, interval](TOLMAlarm& a) {
      a.setReferenceDate(at(2005, 7, 4, 6));
      a.setIntervalDate(interval);
      a.setMultipleFireEnabled(!single);
      a.setSingleFireEnabled(single);
    };
  };
  const TOLMDate day = at(0, 0, 1, 0, 0, 0);
  expectCases({
      {"repeating, after the reference", periodic(false, day), at(2005, 7, 6, 7), 2,
       {"2005-07-07 06:00:00", "2005-07-08 06:00:00"}},
      {"repeating, before the reference", periodic(false, day), at(2005, 7, 1, 12), 1, {"2005-07-02 06:00:00"}},
      {"repeating, at the reference", periodic(false, day), at(2005, 7, 4, 6), 1, {"2005-07-04 06:00:00"}},
      {"a negative interval is the same series", periodic(false, at(0, 0, -1, 0, 0, 0)), at(2005, 7, 6, 7), 1,
       {"2005-07-07 06:00:00"}},
      {"an interval of hours and minutes", periodic(false, at(0, 0, 0, 1, 30, 0)), at(2005, 7, 4, 8, 59, 59), 2,
       {"2005-07-04 09:00:00", "2005-07-04 10:30:00"}},
      {"single, within the interval", periodic(true, day), at(2005, 7, 4, 12), 3, {"2005-07-05 06:00:00"}},
      {"single, at its fire time", periodic(true, day), at(2005, 7, 5, 6), 1, {"2005-07-05 06:00:00"}},
      {"single, past it", periodic(true, day), at(2005, 7, 6, 7), 1, {}},
      {"single, at the reference", periodic(true, day), at(2005, 7, 4, 6), 1, {}},
      {"single, before the reference", periodic(true, day), at(2005, 7, 1), 1, {}},
      {"zero interval", periodic(false, at(0, 0, 0, 0, 0, 0)), at(2005, 7, 1), 1, {}},
      {"fire-before equal to a point includes it",
       [&](TOLMAlarm& a) {
         periodic(false, day)(a);
         a.setFireBeforeEnabled(true);
         a.setFireBeforeDate(at(2005, 7, 8, 6));
       },
       at(2005, 7, 6, 7), 5, {"2005-07-07 06:00:00", "2005-07-08 06:00:00"}},
      {"fire-after moves the search",
       [&](TOLMAlarm& a) {
         periodic(false, day)(a);
         a.setFireAfterEnabled(true);
         a.setFireAfterDate(at(2005, 7, 10, 6, 0, 1));
       },
       at(2005, 7, 6, 7), 1, {"2005-07-11 06:00:00"}},
      // More than 2^31 seconds from the reference: the step is not cut to 32 bits.
      {"every second since 1900",
       [](TOLMAlarm& a) {
         // From 1 January 1900 to July 2005 is about 3.3 billion seconds, past the 2,147,483,647 a
         // signed 32-bit count can hold.
         a.setReferenceDate(at(1900, 1, 1));
         a.setIntervalDate(at(0, 0, 0, 0, 0, 1));
         a.setMultipleFireEnabled(true);
       },
       at(2005, 7, 4, 12, 0, 30), 2, {"2005-07-04 12:00:30", "2005-07-04 12:00:31"}},
  });
}

// However long an interval with months or years is taken to be, the step is
// the interval's own length in seconds.
TEST_F(FireDates, PeriodicStepIsTheIntervalsLengthInSeconds) {
  // The search starts one second after the reference, so the first fire found is the reference
  // plus one step. Its distance from the reference must equal convertToSeconds for each interval,
  // with months, years, 400 days or 86401 seconds.
  const TOLMDate reference = at(2005, 1, 31, 6);
  for (const TOLMDate& interval : {at(0, 1, 0, 0, 0, 0), at(0, 14, 0, 0, 0, 0), at(1, 0, 0, 0, 0, 0),
                                   at(0, 0, 400, 0, 0, 0), at(0, 0, 0, 0, 0, 86401)}) {
    auto alarm = blankAlarm();
    alarm->setReferenceDate(reference);
    alarm->setIntervalDate(interval);
    alarm->setMultipleFireEnabled(true);
    const std::optional<TOLMDate> fire =
        TOLMAlarmFireDates::nearestPeriodicFireForAlarm_afterDate(*alarm, reference.incrementSecond());
    ASSERT_TRUE(fire) << text(interval);
    EXPECT_EQ(fire->getDate() - reference.getDate(), interval.convertToSeconds()) << text(interval);
  }
}

// Fire times from all kinds merge into one ascending list, and an instant produced by two kinds
// appears twice.
TEST_F(FireDates, KindsMergeInOrderWithTheSameInstantTwice) {
  expectCases({
      {"specific, then set, at the same instant",
       [](TOLMAlarm& a) {
         a.setSpecificFireEnabled(true);
         a.setSpecificFireDates({at(2005, 7, 5, 7)});
         selectSet(a, kAllMonths, kAllWeekdays, {timeOfDay(7, 0)});
       },
       at(2005, 7, 4, 12), 3, {"2005-07-05 07:00:00", "2005-07-05 07:00:00", "2005-07-06 07:00:00"}},
      {"all three kinds",
       [](TOLMAlarm& a) {
         a.setSpecificFireEnabled(true);
         a.setSpecificFireDates({at(2005, 7, 5, 6, 30)});
         selectSet(a, kAllMonths, kAllWeekdays, {timeOfDay(7, 0)});
         a.setReferenceDate(at(2005, 7, 4, 6));
         a.setIntervalDate(at(0, 0, 1, 0, 0, 0));
         a.setMultipleFireEnabled(true);
       },
       at(2005, 7, 4, 12), 4,
       {"2005-07-05 06:00:00", "2005-07-05 06:30:00", "2005-07-05 07:00:00", "2005-07-06 06:00:00"}},
      // The search goes on from the second after each fire; a date in that very
      // second still fires.
      {"specific dates one second apart",
       [](TOLMAlarm& a) {
         a.setSpecificFireEnabled(true);
         a.setSpecificFireDates({at(2005, 7, 5, 7, 0, 1), at(2005, 7, 5, 7, 0, 0)});
       },
       at(2005, 7, 4), 3, {"2005-07-05 07:00:00", "2005-07-05 07:00:01"}},
      {"a single fire waits until the start has passed its reference",
       [](TOLMAlarm& a) {
         // The single fire is 5 July 12:00, one day after its noon reference. The 06:00 start
         // precedes the reference, yet the fire appears once the search has moved past the
         // reference by continuing after each earlier set fire.
         selectSet(a, kAllMonths, kAllWeekdays, {timeOfDay(7, 0)});
         a.setReferenceDate(at(2005, 7, 4, 12));
         a.setIntervalDate(at(0, 0, 1, 0, 0, 0));
         a.setSingleFireEnabled(true);
       },
       at(2005, 7, 4, 6), 4,
       {"2005-07-04 07:00:00", "2005-07-05 07:00:00", "2005-07-05 12:00:00", "2005-07-06 07:00:00"}},
      {"a fresh record has no fire times", [](TOLMAlarm& a) { a = TOLMAlarm(); }, at(2005, 7, 4), 3, {}},
      {"a disabled alarm has none whatever it holds",
       [](TOLMAlarm& a) {
         a.setSpecificFireEnabled(true);
         a.setSpecificFireDates({at(2005, 7, 5, 7)});
         selectSet(a, kAllMonths, kAllWeekdays, {timeOfDay(7, 0)});
         a.setMultipleFireEnabled(true);
         a.setIntervalDate(at(0, 0, 1, 0, 0, 0));
         a.setAlarmIsEnabled(false);
       },
       at(2005, 7, 4), 3, {}},
  });
}

TEST_F(FireDates, EarliestOfThreeBreaksTiesTowardsTheFirst) {
  const std::optional<TOLMDate> none;
  const TOLMDate early = at(2005, 7, 4, 7);
  const TOLMDate late = at(2005, 7, 4, 8);
  // Ties are told apart by the weekday field, which the comparison ignores.
  const TOLMDate earlyToo = early.makeCopy();
  struct Pick {
    std::optional<TOLMDate> a, b, c;
    int expectedWeekday;  // -1: none
    std::string expected;
  };
  // The expected weekday shows which argument won. Row 3 has equal early instants and returns the
  // first given. Row 4 returns earlyToo, given first. Row 5 skips the later 08:00 and returns
  // earlyToo, the first of the tied earliest.
  const std::vector<Pick> picks = {
      {none, none, none, -1, "none"},
      {late, none, early, 0, "2005-07-04 07:00:00"},
      {none, late, none, 0, "2005-07-04 08:00:00"},
      {early, earlyToo, none, 0, "2005-07-04 07:00:00"},
      {earlyToo, early, early, 1, "2005-07-04 07:00:00"},
      {late, earlyToo, early, 1, "2005-07-04 07:00:00"},
  };
  for (std::size_t i = 0; i < picks.size(); ++i) {
    SCOPED_TRACE("pick " + std::to_string(i));
    const std::optional<TOLMDate> r = TOLMAlarmFireDates::compareDatesA_B_C(picks[i].a, picks[i].b, picks[i].c);
    EXPECT_EQ(text(r), picks[i].expected);
    if (r) {
      EXPECT_EQ(r->dayOfWeek(), picks[i].expectedWeekday);
    }
  }
}

TEST_F(FireDates, NearestWrappersOverManyAlarmsAscendingAndLimited) {
  auto daily7 = blankAlarm();
  daily7->setAlarmName("daily 7");
  selectSet(*daily7, kAllMonths, kAllWeekdays, {timeOfDay(7, 0)});
  auto once = blankAlarm();
  once->setAlarmName("once");
  once->setSpecificFireEnabled(true);
  once->setSpecificFireDates({at(2005, 7, 5, 6, 30)});
  auto alsoDaily7 = blankAlarm();
  alsoDaily7->setAlarmName("also daily 7");
  selectSet(*alsoDaily7, kAllMonths, kAllWeekdays, {timeOfDay(7, 0)});
  auto disabled = blankAlarm();
  disabled->setAlarmName("disabled");
  disabled->setSpecificFireEnabled(true);
  disabled->setSpecificFireDates({at(2005, 7, 4, 13)});
  disabled->setAlarmIsEnabled(false);

  // The null entry and the disabled alarm contribute no fire times. Ties at 07:00 keep list order,
  // daily 7 before also daily 7, and the count caps the total across all alarms.
  const TOLMAlarmFireDates::Alarms alarms = {daily7, nullptr, once, alsoDaily7, disabled};
  const auto names = [](const TOLMAlarmFireDates::Wrappers& ws) {
    std::vector<std::string> out;
    for (const auto& w : ws) out.push_back(w->alarm()->alarmName() + " " + text(w->alarmFireDate()));
    return out;
  };
  const TOLMDate start = at(2005, 7, 4, 12);
  EXPECT_EQ(names(TOLMAlarmFireDates::nearestFireWrappersForAlarms_count_date(alarms, 4, start)),
            (std::vector<std::string>{"once 2005-07-05 06:30:00", "daily 7 2005-07-05 07:00:00",
                                      "also daily 7 2005-07-05 07:00:00", "daily 7 2005-07-06 07:00:00"}));
  // Three fire times per alarm at most: 3 + 1 + 3.
  EXPECT_EQ(TOLMAlarmFireDates::nearestFireWrappersForAlarms_count_date(alarms, 100, start).size(), 7u);
  EXPECT_EQ(names(TOLMAlarmFireDates::nearestFireWrappersForAlarms_count_date(alarms, 1, start)),
            (std::vector<std::string>{"once 2005-07-05 06:30:00"}));
  EXPECT_TRUE(TOLMAlarmFireDates::nearestFireWrappersForAlarms_count_date(alarms, 0, start).empty());
  EXPECT_TRUE(TOLMAlarmFireDates::nearestFireWrappersForAlarms_count_date({disabled}, 3, start).empty());

  // compareWithWrapper orders wrappers by fire time, returning -1, 1 or 0.
  const auto w = TOLMAlarmFireTimeWrapper::wrapperForAlarm_fireTime(once, at(2005, 7, 5, 6, 30));
  const auto v = TOLMAlarmFireTimeWrapper::wrapperForAlarm_fireTime(daily7, at(2005, 7, 5, 7));
  EXPECT_EQ(w->compareWithWrapper(*v), -1);
  EXPECT_EQ(v->compareWithWrapper(*w), 1);
  EXPECT_EQ(w->compareWithWrapper(*w), 0);
  EXPECT_EQ(w->alarm(), once);
}

TEST_F(FireDates, TimeTillFireCountsFromTheClockToTheFractionAndNeverGoesNegative) {
  auto alarm = blankAlarm();
  // In July, New York is four hours behind UTC, so the 07:30 fire is 11:30 UTC. From 11:00 UTC
  // that is 1800 seconds, and 0.75 seconds later it is 1799.25. At or past the fire time the
  // result stays 0.
  const auto wrapper = TOLMAlarmFireTimeWrapper::wrapperForAlarm_fireTime(alarm, at(2005, 7, 4, 7, 30));
  ClockScope clock(utc(2005, 7, 4, 11, 0, 0));  // 07:00:00 in New York
  struct Moment {
    double now;
    double expected;
  };
  for (const Moment& m : std::vector<Moment>{{utc(2005, 7, 4, 11, 0, 0), 1800.0},
                                             {utc(2005, 7, 4, 11, 0, 0) + 0.75, 1799.25},
                                             {utc(2005, 7, 4, 11, 30, 0), 0.0},
                                             {utc(2005, 7, 4, 12, 0, 0), 0.0}}) {
    clock.set(m.now);
    EXPECT_EQ(wrapper->timeTillFire(), m.expected) << "now " << m.now;
  }
}

TEST(FireDatesHelpers, SumMinAndMax) {
  const std::int32_t values[4] = {2147483647, 1, -5, 3};
  // 1 + -5 + 3 is -1. INT32_MAX plus 1 stays at INT32_MAX.
  EXPECT_EQ(sumArray(values + 1, 3), -1);
  EXPECT_EQ(sumArray(values, 2), 2147483647);  // saturates instead of overflowing
  EXPECT_EQ(min(3, -2), -2);
  EXPECT_EQ(max(1.5, 2.5), 2.5);
  EXPECT_EQ(max(2.5, 1.5), 2.5);
}
