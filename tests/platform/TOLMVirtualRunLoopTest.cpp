/*
 * Tests a virtual run loop that moves simulated time by hand and fires its timers in fire-date
 * order, plus an owning timer handle. The fixture builds a notification center and a PassLoop
 * starting at kStart, and record() turns a name into an action that logs where the loop's clock
 * stood when it ran. Each test schedules timers, drives the loop with advance, runPending,
 * firePass, runFor or jumpClockTo, then compares the log with an expected list of Fired entries.
 * The loop is built on the center, so the center must exist first and be destroyed last.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "dates/TOLMClock.h"
#include "platform/TOLMNotificationCenter.h"
#include "platform/TOLMOwnedTimer.h"
#include "platform/TOLMVirtualRunLoop.h"

namespace {

constexpr double kStart = 1'700'000'000.0;

// One log entry; `at` is the loop's time when the action actually ran, which can differ from the
// timer's fire date.
struct Fired {
  std::string name;
  double at;  // seconds after kStart
  // Compares name and time exactly, so EXPECT_EQ on whole vectors checks both order and dates.
  bool operator==(const Fired&) const = default;
};

// Lets gtest print readable entries when a vector comparison fails.
std::ostream& operator<<(std::ostream& out, const Fired& fired) {
  return out << fired.name << "@" << fired.at;
}

// Exposes single passes, to see what one pass fires.
class PassLoop : public TOLMVirtualRunLoop {
 public:
  using TOLMVirtualRunLoop::TOLMVirtualRunLoop;
  using TOLMRunLoop::firePass;
};

class VirtualRunLoopTest : public ::testing::Test {
 protected:
  // The name is moved into the lambda; `this` gives access to `loop` and `fired` at fire time.
  TOLMTimer::Action record(std::string name) {
    return [this, name = std::move(name)](TOLMTimer&) { fired.push_back({name, loop.now() - kStart}); };
  }
  // Empty user info, so the action's timer reports no value, as UserInfoIsHandedToTheAction
  // checks.
  std::shared_ptr<TOLMTimer> schedule(std::string name, double interval, bool repeats = false) {
    return loop.scheduledTimerWithTimeInterval(interval, record(std::move(name)), {}, repeats);
  }

  TOLMNotificationCenter center;
  // Declared after `center`, so it is constructed after the center it takes and destroyed before
  // it.
  PassLoop loop{center, kStart};
  std::vector<Fired> fired;
};

struct TimerSetup {
  std::string name;
  double interval;
  bool repeats;
};

struct OrderCase {
  const char* label;
  std::vector<TimerSetup> timers;
  double advance;
  std::vector<Fired> expected;
};

TEST_F(VirtualRunLoopTest, FiresInFireDateOrderEachAtItsOwnDate) {
  const std::vector<OrderCase> cases = {
      {"by fire date, not by scheduling",
       {{"late", 3, false}, {"early", 1, false}, {"mid", 2, false}},
       5,
       {{"early", 1}, {"mid", 2}, {"late", 3}}},
      {"equal dates in scheduling order",
       {{"a", 5, false}, {"b", 5, false}, {"c", 5, false}},
       5,
       {{"a", 5}, {"b", 5}, {"c", 5}}},
      {"zero and negative fire at the next pass, in scheduling order",
       {{"one", 1, false}, {"zero", 0, false}, {"negative", -4, false}},
       2,
       {{"zero", 0}, {"negative", 0}, {"one", 1}}},
      {"repeating every interval among one-shots",
       {{"every2", 2, true}, {"once3", 3, false}},
       7,
       {{"every2", 2}, {"once3", 3}, {"every2", 4}, {"every2", 6}}},
      {"repeating timers meeting on a date keep their scheduling order",
       {{"b", 1.5, true}, {"a", 1.0, true}, {"c", 1.5, true}},
       3,
       {{"a", 1}, {"b", 1.5}, {"c", 1.5}, {"a", 2}, {"b", 3}, {"a", 3}, {"c", 3}}},
      {"nothing past the target", {{"later", 10, false}}, 9.999, {}},
  };
  // Each case gets its own center and loop, so timers and clock from one case cannot leak into the
  // next.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    TOLMNotificationCenter localCenter;
    TOLMVirtualRunLoop localLoop(localCenter, kStart);
    std::vector<Fired> log;
    std::vector<std::shared_ptr<TOLMTimer>> timers;
    for (const auto& setup : c.timers) {
      timers.push_back(localLoop.scheduledTimerWithTimeInterval(
          setup.interval, [&log, &localLoop, name = setup.name](TOLMTimer&) { log.push_back({name, localLoop.now() - kStart}); },
          {}, setup.repeats));
    }
    // Scheduling only queues the timer; even a zero or negative interval waits for a pass.
    EXPECT_TRUE(log.empty()) << "nothing fires inside the scheduling call";
    localLoop.advance(c.advance);
    EXPECT_EQ(log, c.expected);
    // The clock ends on the target even when the last timer fired earlier, e.g. at 5 after the
    // last fire at 3.
    EXPECT_DOUBLE_EQ(localLoop.now(), kStart + c.advance);
  }
}

// A one-shot is already invalid while its action runs; a repeating timer is moved on by its
// interval, from 1 to 2, and stays scheduled, so the count drops from 2 to 1.
TEST_F(VirtualRunLoopTest, OneShotIsInvalidWhenItsActionRunsAndRepeatingStaysValid) {
  bool validInAction = true;
  auto once = loop.scheduledTimerWithTimeInterval(
      1, [&](TOLMTimer& timer) { validInAction = timer.isValid(); }, {}, false);
  auto every = schedule("every", 1, true);
  EXPECT_DOUBLE_EQ(once->fireDate(), kStart + 1);
  EXPECT_EQ(loop.scheduledTimerCount(), 2u);

  loop.advance(1);
  EXPECT_FALSE(validInAction);
  EXPECT_FALSE(once->isValid());
  EXPECT_TRUE(every->isValid());
  EXPECT_DOUBLE_EQ(every->fireDate(), kStart + 2);
  EXPECT_EQ(loop.scheduledTimerCount(), 1u);
}

// firePass returns how many timers it fired. The inner timer is due at once, yet it is left for
// the second pass, so each pass reports 1.
TEST_F(VirtualRunLoopTest, ZeroIntervalTimerScheduledByAFiringWaitsForTheNextPass) {
  auto outer = loop.scheduledTimerWithTimeInterval(
      0, [&](TOLMTimer&) {
        fired.push_back({"outer", 0});
        schedule("inner", 0);
      },
      {}, false);
  EXPECT_EQ(loop.firePass(), 1u);
  EXPECT_EQ(fired, (std::vector<Fired>{{"outer", 0}}));
  EXPECT_EQ(loop.firePass(), 1u);
  EXPECT_EQ(fired, (std::vector<Fired>{{"outer", 0}, {"inner", 0}}));

  // advance() runs those later passes itself.
  loop.scheduledTimerWithTimeInterval(
      0, [&](TOLMTimer&) { schedule("chained", 0); }, {}, false);
  // runPending keeps making passes until nothing is due, so the chained timer fires without any
  // time passing.
  loop.runPending();
  EXPECT_EQ(fired.back(), (Fired{"chained", 0}));
}

// Invalidating twice, and invalidating a timer that already fired, has no effect.
TEST_F(VirtualRunLoopTest, InvalidateWorksFromAnyActionAndIsHarmlessTwice) {
  // Its own repeating timer, from inside its action.
  auto selfStopping = loop.scheduledTimerWithTimeInterval(
      1, [&](TOLMTimer& timer) {
        fired.push_back({"self", loop.now() - kStart});
        timer.invalidate();
        timer.invalidate();
      },
      {}, true);
  // Other timers due in the same pass must then not fire.
  std::shared_ptr<TOLMTimer> victim, repeatingVictim;
  // Scheduled before its victims with the same date, so it runs first in the pass at 2 and neither
  // victim fires; it is a one-shot, so nothing is left scheduled.
  auto killer = loop.scheduledTimerWithTimeInterval(
      2, [&](TOLMTimer&) {
        victim->invalidate();
        repeatingVictim->invalidate();
      },
      {}, false);
  victim = schedule("victim", 2);
  repeatingVictim = schedule("repeatingVictim", 2, true);

  loop.advance(5);
  EXPECT_EQ(fired, (std::vector<Fired>{{"self", 1}}));
  EXPECT_FALSE(selfStopping->isValid());
  EXPECT_FALSE(victim->isValid());
  EXPECT_FALSE(repeatingVictim->isValid());
  EXPECT_EQ(loop.scheduledTimerCount(), 0u);
  killer->invalidate();  // already fired: nothing happens
  EXPECT_FALSE(killer->isValid());
}

// While the action runs, arm() overwrites the only outside pointer to the running timer. `current`
// must stay usable afterwards, which means the loop holds its own reference during the call. The
// timer fires at 1, 2 and 3 and re-arms only while count < 3.
TEST_F(VirtualRunLoopTest, ActionMayReplaceTheOnlyReferenceToItsOwnTimer) {
  // The usual self re-arming pattern: the owner's pointer is the only one
  // outside the loop, and the action overwrites it while running.
  struct Owner {
    PassLoop* loop;
    std::shared_ptr<TOLMTimer> timer;
    int count = 0;
    void arm() {
      timer = loop->scheduledTimerWithTimeInterval(
          1, [this](TOLMTimer& current) {
            ++count;
            EXPECT_FALSE(current.isValid());
            if (count < 3) arm();
            EXPECT_EQ(std::any_cast<int>(current.userInfo()), 7);  // still readable
          },
          7, false);
    }
  } owner{&loop, nullptr};
  owner.arm();
  loop.advance(10);
  EXPECT_EQ(owner.count, 3);
  EXPECT_FALSE(owner.timer->isValid());
}

// fire() runs the action at once, at offset 0, and invalidates a one-shot. A repeating timer keeps
// its date of 5, so advance(5) still fires it there.
TEST_F(VirtualRunLoopTest, FireRunsTheActionNow) {
  auto once = schedule("once", 5);
  once->fire();
  EXPECT_EQ(fired, (std::vector<Fired>{{"once", 0}}));
  EXPECT_FALSE(once->isValid());
  once->fire();  // invalid: nothing runs

  auto every = schedule("every", 5, true);
  every->fire();
  EXPECT_TRUE(every->isValid());
  EXPECT_DOUBLE_EQ(every->fireDate(), kStart + 5);  // the schedule is kept
  loop.advance(5);
  EXPECT_EQ(fired, (std::vector<Fired>{{"once", 0}, {"every", 0}, {"every", 5}}));
}

// 40 days is 3,456,000 s. Stopping 0.001 short fires nothing; the next advance fires it at exactly
// that date, not at the end of the step, and EXPECT_EQ compares the doubles exactly.
TEST_F(VirtualRunLoopTest, FortyDayOneShotFiresAtExactlyItsDate) {
  const double forty = 40 * 86400.0;
  auto timer = schedule("forty", forty);
  loop.advance(forty - 0.001);
  EXPECT_TRUE(fired.empty());
  loop.advance(1);
  ASSERT_EQ(fired.size(), 1u);
  EXPECT_EQ(fired[0].at, forty);
}

// The dates 2 to 10 were all missed, yet they give a single late fire at 10.5. The next date is
// 11, the next whole interval after it, so advance(1.5) adds fires at 11 and 12.
TEST_F(VirtualRunLoopTest, LateRepeatingTimerFiresOnceThenResumesItsSchedule) {
  auto every = schedule("every", 1, true);
  loop.advance(1);
  // A handler held the loop, or the machine slept: 9.5 seconds go by.
  loop.jumpClockTo(kStart + 10.5);
  loop.runPending();
  EXPECT_EQ(fired, (std::vector<Fired>{{"every", 1}, {"every", 10.5}}));
  EXPECT_DOUBLE_EQ(every->fireDate(), kStart + 11);
  loop.advance(1.5);
  EXPECT_EQ(fired, (std::vector<Fired>{{"every", 1}, {"every", 10.5}, {"every", 11}, {"every", 12}}));
}

TEST_F(VirtualRunLoopTest, UserInfoIsHandedToTheAction) {
  std::string seen;
  loop.scheduledTimerWithTimeInterval(
      1, [&](TOLMTimer& timer) { seen = std::any_cast<std::string>(timer.userInfo()); }, std::string("snooze"), false);
  auto none = schedule("none", 1);
  loop.advance(1);
  EXPECT_EQ(seen, "snooze");
  EXPECT_FALSE(none->userInfo().has_value());
}

// The intervals count from the firing at 2: the delay of 1 lands at 3 and the nested interval of 3
// at 5, so the delayed call is logged first.
TEST_F(VirtualRunLoopTest, NestedSchedulingCountsFromTheFiringInstant) {
  loop.scheduledTimerWithTimeInterval(
      2, [&](TOLMTimer&) {
        schedule("nested", 3);
        loop.performAfterDelay(1.0, [&] { fired.push_back({"delayed", loop.now() - kStart}); });
      },
      {}, false);
  loop.advance(10);
  EXPECT_EQ(fired, (std::vector<Fired>{{"delayed", 3}, {"nested", 5}}));
}

// runFor(2) runs the loop nested inside the action until 3. Within it, `every` (due in the outer
// pass at 1), `during` and two more `every` fires run. The outer advance(2) then finds the clock
// already at 3 and leaves it there.
TEST_F(VirtualRunLoopTest, RunForInsideAnActionFiresOthersOnceAndTimeNeverGoesBack) {
  loop.scheduledTimerWithTimeInterval(
      1, [&](TOLMTimer&) {
        loop.runFor(2);  // waits without blocking other timers
        fired.push_back({"back", loop.now() - kStart});
      },
      {}, false);
  schedule("every", 1, true);  // due in the same pass; fired by the nested one
  schedule("during", 1.5);
  schedule("after", 4);
  loop.advance(2);
  EXPECT_EQ(fired, (std::vector<Fired>{{"every", 1}, {"during", 1.5}, {"every", 2}, {"every", 3}, {"back", 3}}));
  EXPECT_DOUBLE_EQ(loop.now(), kStart + 3);
  loop.advance(1);
  EXPECT_EQ(fired.back(), (Fired{"after", 4}));
}

// The jump posts one notification, with this loop as its object and no zone change, and fires
// nothing, even though `missed` is now an hour late.
TEST_F(VirtualRunLoopTest, ClockJumpPostsTheNotificationWithoutFiringOnTheWay) {
  std::vector<double> heard;
  auto token = center.addObserver(TOLMRunLoop::clockDidChangeNotification, nullptr, [&](const TOLMNotification& n) {
    EXPECT_EQ(n.object, static_cast<const TOLMRunLoop*>(&loop));
    EXPECT_FALSE(TOLMClockChange::of(n).zoneChanged);
    heard.push_back(loop.now() - kStart);
  });
  schedule("missed", 60);
  loop.jumpClockTo(kStart + 3600);
  EXPECT_EQ(heard, std::vector<double>{3600});
  EXPECT_TRUE(fired.empty());
  loop.runPending();  // a passed wall-clock date fires at once, late
  EXPECT_EQ(fired, (std::vector<Fired>{{"missed", 3600}}));
}

// Stepping back an hour would leave `every` due at 1, 3600.5 s away. The loop instead caps the
// wait at its interval: `every` fires at -3599, one second after the new time, and `once` fires at
// -3590, ten seconds after it.
TEST_F(VirtualRunLoopTest, BackwardClockStepDoesNotStallTimersBeyondTheirInterval) {
  auto every = schedule("every", 1, true);
  auto once = schedule("once", 10);
  loop.advance(0.5);
  loop.jumpClockTo(kStart - 3600);  // the clock is set back an hour
  loop.advance(1);
  EXPECT_EQ(fired, (std::vector<Fired>{{"every", -3599}}));
  loop.advance(9);
  EXPECT_EQ(fired.back(), (Fired{"once", -3590})) << "at most its own interval after the step";
}

// Durations are measured on the elapsed clock: time passing moves it, a
// wall-clock step in either direction does not.
TEST_F(VirtualRunLoopTest, ElapsedClockFollowsTimePassingButNotClockSteps) {
  // Trace: elapsed 1 and 2 come from advance(2.5), and both jumps leave elapsed at 2.5. advance(1)
  // fires once, capped, at 3.5, and runFor(0.25) brings elapsed to 3.75.
  const double start = loop.elapsedTime();
  std::vector<double> elapsedAtFire;
  auto every = loop.scheduledTimerWithTimeInterval(
      1, [&](TOLMTimer&) { elapsedAtFire.push_back(loop.elapsedTime() - start); }, {}, true);
  loop.advance(2.5);
  loop.jumpClockTo(kStart + 3600);
  EXPECT_DOUBLE_EQ(loop.elapsedTime() - start, 2.5);
  loop.jumpClockTo(kStart - 3600);
  loop.advance(1);
  loop.runFor(0.25);
  EXPECT_DOUBLE_EQ(loop.elapsedTime() - start, 3.75);
  EXPECT_EQ(elapsedAtFire, (std::vector<double>{1, 2, 3.5})) << "the fire after the steps comes within its interval";
}

// While a loop exists, TOLMClock::now() reads its simulated time; a newer loop's clock takes over
// until that loop is deleted.
TEST_F(VirtualRunLoopTest, InstallsItsClockForItsLifetime) {
  EXPECT_DOUBLE_EQ(TOLMClock::now(), kStart);
  loop.advance(42);
  EXPECT_DOUBLE_EQ(TOLMClock::now(), kStart + 42);
  {
    TOLMNotificationCenter other;
    auto* inner = new TOLMVirtualRunLoop(other, 5.0);
    EXPECT_DOUBLE_EQ(TOLMClock::now(), 5.0);
    delete inner;
  }
  EXPECT_GT(TOLMClock::now(), kStart) << "the system clock is back (it is later than 2023)";
}

// Destroying the loop invalidates its timers; invalidate() and fire() on them afterwards do
// nothing.
TEST_F(VirtualRunLoopTest, TimersOutliveTheirLoopSafely) {
  std::shared_ptr<TOLMTimer> kept;
  {
    TOLMNotificationCenter other;
    TOLMVirtualRunLoop shortLived(other, kStart);
    kept = shortLived.scheduledTimerWithTimeInterval(1, [](TOLMTimer&) {}, {}, true);
  }
  EXPECT_FALSE(kept->isValid());
  kept->invalidate();
  kept->fire();
}

}  // namespace

// An owner that goes away with its timer pending is never called back, and a
// replaced timer is gone with the replacement.
TEST(OwnedTimerTest, InvalidatesOnDestructionAndReplacement) {
  // Outside the unnamed namespace, yet kStart is still visible in this file.
  TOLMNotificationCenter center;
  TOLMVirtualRunLoop loop(center, kStart);
  struct Owner {
    explicit Owner(TOLMVirtualRunLoop& loop, int& calls)
        : timer(loop.scheduledTimerWithTimeInterval(5, [this, &calls](TOLMTimer&) { calls += value; }, {}, false)) {}
    int value = 1;
    TOLMOwnedTimer timer;
  };
  int calls = 0;
  // Destroying the owner also destroys its TOLMOwnedTimer, which must keep the action, which holds
  // `this`, from running.
  auto owner = std::make_unique<Owner>(loop, calls);
  EXPECT_TRUE(owner->timer.isPending());
  owner.reset();  // ASan reports a use after free if the action still runs
  loop.advance(10);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(loop.scheduledTimerCount(), 0u);

  TOLMOwnedTimer held = loop.scheduledTimerWithTimeInterval(1, [&](TOLMTimer&) { calls += 10; }, {}, false);
  // Assigning a new timer cancels the replaced one, so the +10 never happens. The moved-from
  // handle is then empty, and only the +100 fires, at 2.
  held = loop.scheduledTimerWithTimeInterval(2, [&](TOLMTimer&) { calls += 100; }, {}, false);
  TOLMOwnedTimer moved = std::move(held);
  EXPECT_FALSE(held.isPending());
  loop.advance(3);
  EXPECT_EQ(calls, 100);
  EXPECT_FALSE(moved.isPending());  // fired
}

// A zone change and a clock jump each post the notification, flagged true and false in that order;
// neither makes `later`, due at 60, fire.
TEST_F(VirtualRunLoopTest, ZoneChangeIsReportedAsSuchWithoutMovingTime) {
  std::vector<bool> zoneChanged;
  auto token = center.addObserver(TOLMRunLoop::clockDidChangeNotification, nullptr, [&](const TOLMNotification& n) {
    zoneChanged.push_back(TOLMClockChange::of(n).zoneChanged);
  });
  schedule("later", 60);
  loop.timeZoneDidChange();
  loop.jumpClockTo(kStart + 1);
  EXPECT_EQ(zoneChanged, (std::vector<bool>{true, false}));
  EXPECT_TRUE(fired.empty());
}
