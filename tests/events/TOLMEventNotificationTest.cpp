// When the event manager notifies, and what it hands to the firing queue:
// one timer for the next group of today's or tomorrow's events, on virtual
// time, across clock steps and zone changes.
#include "events/TOLMEventManagerTestSupport.h"

namespace events_test {
namespace {

// One row of the table: events go into the events file, the clock is set to start before launch,
// and time runs to runTo. expected lists the deliveries in order, and armedAfter is armedAt() at
// the end, where "none" means no timer is armed.
struct NotificationCase {
  const char* what;
  std::vector<Event> events;
  double start;
  double runTo;
  std::vector<Delivery> expected;
  std::string armedAfter;
};

// Each helper changes the event through its pointer and returns it, so calls nest inside a case
// initializer.
Event withLastDate(Event event, const TOLMDate& last) {
  event->setLastActiveDate(last);
  return event;
}

Event flags(Event event, bool message, bool beep) {
  event->setNotifiesOfEventWithMessage(message);
  event->setNotifiesOfDateWithBeep(beep);
  return event;
}

// Replaces the whole day list with one day of the year; in 2026, day 61 is 2 March (31 + 28 + 2).
Event onDayOfYear(Event event, int day) {
  event->setDaysOfYear(List{day});
  return event;
}

// The message counters (%Y, %M, %D) count from this date. From 1 January 2020 to 2 March 2026 they
// give 6 years, 2 months, 1 day.
Event countingFrom(Event event, const TOLMDate& first) {
  event->setFirstActiveDate(first);
  return event;
}

// Each case relaunches the manager on a fresh file and clock, runs virtual time to runTo, then
// compares what was handed to the firing queue in order and the instant still armed. The outcome
// depends only on the case's own data.
TEST_F(EventManagerTest, NotificationsReachTheQueueAtTheirTimeAsTheSearchGroupsThem) {
  // In the third case, Alpha and Beta share 10:00:00, so one timer hands over both, in file order;
  // Gamma at 10:00:01 forms the next group, which is why the run goes to 10:00:02. A third
  // Delivery field of true marks a beep; an empty message means the message flag was off.
  const NotificationCase cases[] = {
      {"at 09:30 the 08:00 event has passed: 20:00 today, then tomorrow's earliest",
       {daily("eight", 8, 0), daily("twenty", 20, 0)},
       march(2, 9, 30),
       march(2, 20, 30),
       {{"03/02/2026 20:00:00", "twenty"}},
       "03/03/2026 8:00:00"},
      {"at 20:30 with no event tomorrow nothing is armed",
       {onDayOfYear(daily("only the second of March", 8, 0), 61)},
       march(2, 20, 30),
       march(4, 12, 0),
       {},
       "none"},
      {"two events at one time: one timer, both alarms, in order",
       {daily("Alpha", 10, 0, 0, "a"), daily("Beta", 10, 0, 0, "b"), daily("Gamma", 10, 0, 1, "c")},
       march(2, 9, 30),
       march(2, 10, 0, 2),
       {{"03/02/2026 10:00:00", "a"}, {"03/02/2026 10:00:00", "b"}, {"03/02/2026 10:00:01", "c"}},
       "03/03/2026 10:00:00"},
      {"an event at now's very second fires at once, and once",
       {daily("now", 9, 30, 0)},
       march(2, 9, 30),
       march(2, 23, 0),
       {{"03/02/2026 9:30:00", "now"}},
       "03/03/2026 9:30:00"},
      {"a last active date that ended yesterday at 23:59:59",
       {withLastDate(daily("ended", 10, 0), fields(2026, 3, 1, 23, 59, 59))},
       march(2, 9, 30),
       march(3, 12, 0),
       {},
       "none"},
      {"both flags off: still an alarm, carrying nothing",
       {flags(daily("quiet", 10, 0), false, false)},
       march(2, 9, 30),
       march(2, 10, 30),
       {{"03/02/2026 10:00:00", ""}},
       "03/03/2026 10:00:00"},
      {"beep only: the sound and no message",
       {flags(daily("bell", 10, 0), false, true)},
       march(2, 9, 30),
       march(2, 10, 30),
       {{"03/02/2026 10:00:00", "", true}},
       "03/03/2026 10:00:00"},
      {"the message's counters are those of the fire instant",
       {countingFrom(daily("birthday", 10, 0, 0, "%Y years, %M months, %D days"), fields(2020, 1, 1))},
       march(2, 9, 30),
       march(2, 10, 30),
       {{"03/02/2026 10:00:00", "6 years, 2 months, 1 days"}},
       "03/03/2026 10:00:00"},
  };
  // The order matters: the file is written before launch so launch reads it, and the records are
  // cleared before launch so the next check sees only what launch itself handed over.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    close();
    loop().jumpClockTo(c.start);
    writeEventsFile(c.events);
    delivered.clear();
    alarms.clear();
    launch();
    // This holds even for an event at now's very second: it is delivered by the loop after set-up,
    // never from inside launch.
    EXPECT_TRUE(delivered.empty()) << "nothing is handed over during set-up";
    advanceTo(c.runTo);
    EXPECT_EQ(delivered, c.expected);
    // After a run the next timer points at tomorrow's group; for example, "twenty" fired at 20:00,
    // so 08:00 on 3 March is armed. An event whose last active date ended the day before arms
    // nothing.
    EXPECT_EQ(armedAt(), c.armedAfter);
  }
}

TEST_F(EventManagerTest, ABeepingNotificationPlaysTheTempleSoundWithNoPause) {
  writeEventsFile({flags(daily("bell", 10, 0), true, true)});
  launch();
  // Half a minute past the fire time is enough for the hand-over at 10:00:00.
  advanceTo(march(2, 10, 0, 30));
  ASSERT_EQ(alarms.size(), 1u);
  const TOLMAlarm& alarm = *alarms[0];
  EXPECT_TRUE(alarm.manualSongIsEnabled());
  // The beep uses a bundled sound file, which must exist on disk.
  EXPECT_EQ(fs::path(alarm.manualSongLocation()).filename(), "Temple.aiff");
  EXPECT_TRUE(fs::exists(alarm.manualSongLocation())) << alarm.manualSongLocation();
  EXPECT_EQ(alarm.secondsBetweenSongs(), 0);
  EXPECT_EQ(alarm.alarmMessage(), "bell");
}

// Alpha and Beta at 10:00 form one group and Later at 11:00 falls outside it, so the group holds 2
// events.
TEST_F(EventManagerTest, OneTimerAndOneWrapperPerEventOfTheGroup) {
  writeEventsFile({daily("Alpha", 10, 0), daily("Beta", 10, 0), daily("Later", 11, 0)});
  launch();
  const std::size_t before = loop().scheduledTimerCount();
  ASSERT_EQ(creator->nearestEvents().size(), 2u);
  // Every search replaces the armed timer; none piles up.
  for (int i = 0; i < 3; ++i) creator->findNearestEvent();
  // applyChanges searches again too. If any search added a timer instead of replacing the armed
  // one, the count would grow.
  creator->applyChanges();
  EXPECT_EQ(loop().scheduledTimerCount(), before);
  EXPECT_EQ(armedAt(), "03/02/2026 10:00:00");
}

TEST_F(EventManagerTest, ASearchInTheSecondOfANotificationDoesNotNotifyItAgain) {
  writeEventsFile({daily("ten", 10, 0)});
  launch();
  advanceTo(march(2, 10, 0, 0));
  ASSERT_EQ(delivered.size(), 1u);
  // Still 10:00:00 to the second: an apply searches from there.
  loop().advance(0.5);
  creator->applyChanges();
  advanceTo(march(2, 12, 0));
  EXPECT_EQ(delivered.size(), 1u);
  EXPECT_EQ(armedAt(), "03/03/2026 10:00:00");
}

TEST_F(EventManagerTest, ChangesToTheListReArmTheTimer) {
  writeEventsFile({daily("ten", 10, 0)});
  launch();
  ASSERT_EQ(armedAt(), "03/02/2026 10:00:00");
  // An earlier time typed in the table notifies at that time, not at the old one.
  type(0, "2", "9:45:00");
  EXPECT_EQ(armedAt(), "03/02/2026 9:45:00");
  select(0);
  // Removing the only event disarms the timer, so no 10:00 delivery comes afterwards.
  creator->removeEvent();
  EXPECT_EQ(armedAt(), "none");
  advanceTo(march(2, 11, 0));
  EXPECT_TRUE(delivered.empty());
}

// One step of a clock story: let time run to a wall-clock time, or set the clock to it.
struct Step {
  // day is a day of March 2026, passed to march() with the hour and minute.
  enum Kind { RunTo, SetClockTo } kind;
  int day, hour, minute;
};

// Every story starts on 2 March at 09:30 with a daily event. A step of the clock delivers what it
// passed over at the new time, with the counters of its latest fire time. For example, the jump to
// 5 March 12:00 gives "day 4", counting from 1 March, and is delivered once, not once per day
// slept.
TEST_F(EventManagerTest, ClockStepsNotifyWhatWasSteppedOverOnceAndNothingTwice) {
  const struct {
    const char* story;
    std::vector<Event> events;
    std::vector<Step> steps;
    std::vector<Delivery> expected;
  } cases[] = {
      {"forward over a notification: once, late",
       {daily("ten", 10, 0)},
       {{Step::SetClockTo, 2, 11, 0}, {Step::RunTo, 3, 9, 59}, {Step::RunTo, 3, 10, 1}},
       {{"03/02/2026 11:00:00", "ten"}, {"03/03/2026 10:00:00", "ten"}}},
      {"forward over three days (a machine that slept): once, not once a day",
       {countingFrom(daily("daily", 10, 0, 0, "day %D"), fields(2026, 3, 1))},
       {{Step::SetClockTo, 5, 12, 0}, {Step::RunTo, 6, 9, 0}},
       {{"03/05/2026 12:00:00", "day 4"}}},
      {"forward over two events of one evening: each once, in their order",
       {daily("eleven", 11, 0), daily("ten", 10, 0)},
       {{Step::SetClockTo, 2, 12, 0}, {Step::RunTo, 2, 23, 0}},
       {{"03/02/2026 12:00:00", "ten"}, {"03/02/2026 12:00:00", "eleven"}}},
      {"forward but not as far as the notification: at its own time",
       {daily("ten", 10, 0)},
       {{Step::SetClockTo, 2, 9, 50}, {Step::RunTo, 2, 10, 30}},
       {{"03/02/2026 10:00:00", "ten"}}},
      {"back over a notification already given: not again",
       {daily("ten", 10, 0)},
       {{Step::RunTo, 2, 10, 30}, {Step::SetClockTo, 2, 9, 50}, {Step::RunTo, 2, 10, 30}, {Step::RunTo, 3, 10, 1}},
       {{"03/02/2026 10:00:00", "ten"}, {"03/03/2026 10:00:00", "ten"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.story);
    close();
    loop().jumpClockTo(march(2, 9, 30));
    writeEventsFile(c.events);
    delivered.clear();
    launch();
    for (const Step& step : c.steps) {
      if (step.kind == Step::SetClockTo) {
        // After the jump, runPending runs at once the timers whose time has now passed, so
        // stepped-over events are delivered at the new clock time, such as 11:00:00.
        loop().jumpClockTo(march(step.day, step.hour, step.minute));
        loop().runPending();
      } else {
        // RunTo lets time flow, so events due before the target fire at their own times.
        advanceTo(march(step.day, step.hour, step.minute));
      }
    }
    // Deliveries follow fire-time order, not file order: "ten" comes before "eleven" even though
    // the file lists "eleven" first.
    EXPECT_EQ(delivered, c.expected);
  }
}

class EventZoneChangeTest : public EventManagerTest {
 protected:
  // Local wall-clock time starts at 07:00 on 2 March in Berlin.
  EventZoneChangeTest() : EventManagerTest("Europe/Berlin", localInstant(2026, 3, 2, 7, 0, 0)) {}
};

TEST_F(EventZoneChangeTest, AfterTheZoneChangesTheEventNotifiesAtTheNewWallClockTime) {
  writeEventsFile({daily("eight", 8, 0)});
  launch();
  EXPECT_EQ(armedAt(), "03/02/2026 8:00:00");
  // Berlin 07:00 is New York 01:00; the armed instant would be New York 02:00.
  TOLMZoneScope newYork("America/New_York");
  // The loop is told of the new zone. The instant armed for Berlin 08:00 must be replaced by New
  // York 08:00.
  loop().timeZoneDidChange();
  advanceTo(localInstant(2026, 3, 2, 7, 59, 0));
  EXPECT_TRUE(delivered.empty());
  // From here on, localInstant is read in New York, so the delivery comes at 08:00 local time and
  // carries that wall-clock time.
  advanceTo(localInstant(2026, 3, 2, 8, 1, 0));
  EXPECT_EQ(delivered, (std::vector<Delivery>{{"03/02/2026 8:00:00", "eight"}}));
}

TEST_F(EventManagerTest, TheDailySearchFindsEventsBeyondTomorrow) {
  // 4 March is day 63 of 2026; two days ahead, out of the first search's sight.
  writeEventsFile({onDayOfYear(daily("fourth", 9, 0), 63)});
  launch();
  // The first search looks only at today and tomorrow, so nothing is armed for 4 March yet.
  EXPECT_EQ(armedAt(), "none");
  // By 4 March the daily search has come within sight of the event, and it fires at 09:00.
  advanceTo(march(4, 9, 30));
  EXPECT_EQ(delivered, (std::vector<Delivery>{{"03/04/2026 9:00:00", "fourth"}}));
}

}  // namespace
}  // namespace events_test
