#include "platform/TOLMWallClockTimer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dates/TOLMUtcInstant.h"
#include "dates/TOLMZoneScope.h"
#include "platform/TOLMNotificationCenter.h"
#include "platform/TOLMVirtualRunLoop.h"

namespace {

class WallClockTimerTest : public ::testing::Test {
 protected:
  void startAt(double instant) {
    timer.reset();
    loop = std::make_unique<TOLMVirtualRunLoop>(center, instant);
    timer = std::make_unique<TOLMWallClockTimer>(*loop);
    fires.clear();
  }
  void advanceTo(double instant) { loop->advance(instant - loop->now()); }
  TOLMWallClockTimer::Action record() {
    return [this] { fires.push_back(loop->now()); };
  }

  TOLMNotificationCenter center;
  std::unique_ptr<TOLMVirtualRunLoop> loop;
  std::unique_ptr<TOLMWallClockTimer> timer;
  std::vector<double> fires;
};

double at(int hour, int minute, int second) { return TOLMUtcInstant(2026, 7, 1, hour, minute, second); }

// After a step the minute is computed from the new time; when the minute shown
// is no longer the current one, the action runs at once as well.
TEST_F(WallClockTimerTest, MinuteTimerFollowsClockSteps) {
  TOLMZoneScope zone("UTC");
  struct Case {
    const char* label;
    double stepFrom;
    double stepTo;
    double end;
    std::vector<double> expected;
  };
  const std::vector<Case> cases = {
      {"no step", at(10, 0, 40), at(10, 0, 40), at(10, 3, 0), {at(10, 1, 0), at(10, 2, 0), at(10, 3, 0)}},
      {"forward over minutes", at(10, 0, 40), at(10, 5, 10), at(10, 7, 0),
       {at(10, 5, 10), at(10, 6, 0), at(10, 7, 0)}},
      {"backward over a minute", at(10, 0, 40), at(9, 58, 20), at(10, 1, 0),
       {at(9, 58, 20), at(9, 59, 0), at(10, 0, 0), at(10, 1, 0)}},
      {"forward within the minute", at(10, 0, 40), at(10, 0, 50), at(10, 2, 0), {at(10, 1, 0), at(10, 2, 0)}},
      {"backward within the minute", at(10, 0, 40), at(10, 0, 5), at(10, 2, 0), {at(10, 1, 0), at(10, 2, 0)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    startAt(at(10, 0, 30));
    timer->fireEveryMinute(record());
    EXPECT_EQ(timer->fireDate(), at(10, 1, 0));
    advanceTo(c.stepFrom);
    if (c.stepTo != c.stepFrom) loop->jumpClockTo(c.stepTo);
    advanceTo(c.end);
    EXPECT_EQ(fires, c.expected);
  }
}

TEST_F(WallClockTimerTest, MinuteAndMidnightAreComputedAnewAfterAZoneChange) {
  {
    // An offset of 30 seconds puts the local whole minute at :30 UTC.
    TOLMZoneScope zone("UTC");
    startAt(at(10, 0, 10));
    timer->fireEveryMinute(record());
    TOLMZoneScope odd("<+000030>-00:00:30");
    loop->timeZoneDidChange();
    advanceTo(at(10, 2, 0));
    EXPECT_EQ(fires, (std::vector<double>{at(10, 0, 30), at(10, 1, 30)}));
  }
  struct Case {
    const char* label;
    double changeAt;
    std::vector<double> expected;
  };
  const std::vector<Case> cases = {
      // 08:00 in New York and 21:00 in Tokyo, both on 1 July.
      {"same date", at(12, 0, 0), {at(15, 0, 1), TOLMUtcInstant(2026, 7, 2, 15, 0, 1)}},
      // 12:00 on 1 July in New York is 01:00 on 2 July in Tokyo.
      {"the date moves on", at(16, 0, 0), {at(16, 0, 0), TOLMUtcInstant(2026, 7, 2, 15, 0, 1)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TOLMZoneScope zone("America/New_York");
    startAt(at(11, 0, 0));
    timer->fireEveryMidnight(record());
    EXPECT_EQ(timer->fireDate(), TOLMUtcInstant(2026, 7, 2, 4, 0, 1));
    advanceTo(c.changeAt);
    TOLMZoneScope tokyo("Asia/Tokyo");
    loop->timeZoneDidChange();
    advanceTo(TOLMUtcInstant(2026, 7, 2, 16, 0, 0));
    EXPECT_EQ(fires, c.expected);
  }
}

// One second after each local midnight, on days of 23 and 25 hours and on a
// day whose midnight the clocks skip.
TEST_F(WallClockTimerTest, MidnightTimerOnDaylightSavingDays) {
  struct Case {
    const char* zone;
    double start;
    double end;
    std::vector<double> expected;
  };
  const std::vector<Case> cases = {
      {"America/New_York", TOLMUtcInstant(2026, 3, 7, 17, 0, 0), TOLMUtcInstant(2026, 3, 10, 6, 0, 0),
       {TOLMUtcInstant(2026, 3, 8, 5, 0, 1), TOLMUtcInstant(2026, 3, 9, 4, 0, 1),
        TOLMUtcInstant(2026, 3, 10, 4, 0, 1)}},
      {"America/New_York", TOLMUtcInstant(2026, 10, 31, 16, 0, 0), TOLMUtcInstant(2026, 11, 3, 6, 0, 0),
       {TOLMUtcInstant(2026, 11, 1, 4, 0, 1), TOLMUtcInstant(2026, 11, 2, 5, 0, 1),
        TOLMUtcInstant(2026, 11, 3, 5, 0, 1)}},
      // 4 November 2018: midnight became 01:00; the date changed at 03:00 UTC.
      {"America/Sao_Paulo", TOLMUtcInstant(2018, 11, 3, 15, 0, 0), TOLMUtcInstant(2018, 11, 5, 12, 0, 0),
       {TOLMUtcInstant(2018, 11, 4, 3, 0, 1), TOLMUtcInstant(2018, 11, 5, 2, 0, 1)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zone);
    TOLMZoneScope zone(c.zone);
    startAt(c.start);
    timer->fireEveryMidnight(record());
    advanceTo(c.end);
    EXPECT_EQ(fires, c.expected);
  }
}

// The loop caps a timer a backward step left waiting beyond its interval; an
// instant must stay that instant.
TEST_F(WallClockTimerTest, AnInstantStaysPutWhicheverWayTheClockMoves) {
  TOLMZoneScope zone("UTC");
  startAt(at(10, 0, 0));
  timer->fireAt(at(11, 0, 0), record());
  loop->jumpClockTo(at(8, 0, 0));
  advanceTo(at(10, 59, 59));
  EXPECT_TRUE(fires.empty());
  advanceTo(at(12, 0, 0));
  EXPECT_EQ(fires, (std::vector<double>{at(11, 0, 0)}));
  EXPECT_FALSE(timer->isPending());

  fires.clear();
  timer->fireAt(at(13, 0, 0), record());
  loop->jumpClockTo(at(14, 0, 0));
  advanceTo(at(15, 0, 0));
  EXPECT_EQ(fires, (std::vector<double>{at(14, 0, 0)}));
}

TEST_F(WallClockTimerTest, DestroyedOrCancelledWhilePendingNothingRuns) {
  TOLMZoneScope zone("UTC");
  for (const bool cancelInstead : {false, true}) {
    SCOPED_TRACE(cancelInstead ? "cancelled" : "destroyed");
    startAt(at(10, 0, 0));
    timer->fireEveryMinute(record());
    if (cancelInstead) {
      timer->cancel();
      EXPECT_FALSE(timer->fireDate().has_value());
    } else {
      timer.reset();
    }
    EXPECT_EQ(loop->scheduledTimerCount(), 0u);
    loop->jumpClockTo(at(11, 0, 30));  // no observer left behind
    advanceTo(at(12, 0, 0));
    EXPECT_TRUE(fires.empty());
  }

  // An owner may go away from inside the action (a window closed by it).
  startAt(at(10, 0, 0));
  int runs = 0;
  timer->fireEveryMidnight([&] {
    ++runs;
    timer.reset();
  });
  advanceTo(at(10, 0, 0) + 3 * 86400.0);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(loop->scheduledTimerCount(), 0u);
}

}  // namespace
