/*
 * Tests the view as a stop watch: formatting elapsed seconds as hours, minutes, seconds and
 * hundredths, ticking on virtual time, stopping, resetting, wall-clock jumps, and colours and
 * opening taken from the preferences. The fixture builds the view, hands it to the window, and
 * sets it up as a stop watch, so the window's Start/Stop and Reset buttons drive it as a user
 * would.
 */
#include "timers/TOLMCountdownTimerView.h"

#include <gtest/gtest.h>

#include <QPushButton>

#include "support/TOLMPreferencesFixture.h"
#include "timers/TOLMCountdownTimerWindow.h"

namespace {

class StopWatchTest : public TOLMPreferencesFixture {
 protected:
  StopWatchTest() { view->setUpStopWatch(); }
  void startStop() { window.startStop()->click(); }

  // Declared before window so the view exists when the window is built with it.
  TOLMCountdownTimerView* view = new TOLMCountdownTimerView(prefs, loop, center);
  TOLMCountdownTimerWindow window{view};
};

TEST(StopWatchDisplayTest, ShowsHoursMinutesSecondsAndHundredthsExactly) {
  struct Case {
    double seconds;
    const char* text;
  };
  // 59.999 shows .99 because the hundredths are cut, not rounded into the next second; 360000 s is
  // 100 hours, so the hours field grows past two digits.
  for (const Case c : {Case{0, "00:00:00.00"}, Case{2.47, "00:00:02.47"}, Case{3725.5, "01:02:05.50"},
                       Case{59.999, "00:00:59.99"}, Case{360000, "100:00:00.00"},
                       // Past 36 hours single precision could no longer tell these apart.
                       Case{130000.29, "36:06:40.29"}, Case{130000.3, "36:06:40.30"},
                       Case{3600.0 * 1000 + 0.01, "1000:00:00.01"}}) {
    EXPECT_EQ(TOLMCountdownTimerView::timeForElapsedSeconds(c.seconds), c.text) << c.seconds;
  }
  EXPECT_EQ(TOLMCountdownTimerView::fixMilliSeconds(0.29), "29");
  EXPECT_EQ(TOLMCountdownTimerView::fixMilliSeconds(0.05), "05");
  EXPECT_EQ(TOLMCountdownTimerView::timeForHours_minutes_seconds_milliseconds(1, 2, 5, 0.5), "01:02:05.50");
}

TEST_F(StopWatchTest, CountsEveryThirteenHundredthsAndContinuesAfterAStop) {
  startStop();
  EXPECT_EQ(window.startStop()->text(), "Stop");
  EXPECT_FALSE(window.resetButton()->isEnabled());
  loop.advance(0.13);
  EXPECT_EQ(view->time(), "00:00:00.13");
  // 2.5 s in all: 19 whole ticks of 0.13 s make 2.47, and the 0.03 s beyond them is lost at the
  // stop.
  loop.advance(2.5 - 0.13);
  EXPECT_EQ(view->time(), "00:00:02.47") << "the 19th tick";
  startStop();
  EXPECT_EQ(view->time(), "00:00:02.47") << "the time after the last tick is not counted";
  EXPECT_TRUE(window.resetButton()->isEnabled());
  // The 60 s spent stopped are not counted; one tick after restarting adds 0.13 to 2.47, giving
  // 2.60.
  loop.advance(60);
  startStop();
  loop.advance(0.13);
  EXPECT_EQ(view->time(), "00:00:02.60");
}

TEST_F(StopWatchTest, ResetsOnlyWhileStopped) {
  startStop();
  // 1.31 s holds ten ticks of 0.13, so 1.30 is shown.
  loop.advance(1.31);
  view->reset();
  EXPECT_EQ(view->time(), "00:00:01.30") << "ignored while running";
  startStop();
  window.resetButton()->click();
  EXPECT_EQ(view->time(), "00:00:00.00");
  EXPECT_EQ(view->seconds(), 0);
  startStop();
  loop.advance(0.13);
  EXPECT_EQ(view->time(), "00:00:00.13") << "from zero again";
}

TEST_F(StopWatchTest, SettingTheWallClockMovesNothing) {
  for (const double step : {3600.0, -3600.0}) {
    SCOPED_TRACE(step);
    startStop();
    loop.advance(1.3);
    // The wall clock jumps an hour either way between the two stretches of virtual time, which add
    // up to 1.8 s.
    loop.jumpClockTo(loop.now() + step);
    loop.advance(0.5);
    startStop();
    // The last tick came within one interval of the 1.8 s that passed.
    EXPECT_GT(view->seconds(), 1.8 - TOLMCountdownTimerView::kTick - 1e-6);
    EXPECT_LE(view->seconds(), 1.8 + 1e-6);
    EXPECT_TRUE(view->time().startsWith("00:00:01.")) << view->time().toStdString();
    view->reset();
  }
}

TEST_F(StopWatchTest, PreferencesRecolourAndOpenTheWindowOnlyAtLaunch) {
  EXPECT_FALSE(window.isVisible());
  setColor("stopWatchFontColor", QColor(0, 128, 0));
  setColor("stopWatchColor", QColor(250, 250, 200));
  store.setBool("stopWatchWindowOpen", true);
  view->setUpStopWatch();
  EXPECT_FALSE(window.isVisible()) << "not the first set-up";
  EXPECT_EQ(view->atr().foregroundColor, QColor(0, 128, 0));
  EXPECT_EQ(view->backgroundColor(), QColor(250, 250, 200));

  TOLMCountdownTimerView* atLaunch = new TOLMCountdownTimerView(prefs, loop, center);
  TOLMCountdownTimerWindow launched(atLaunch);
  // The new view was built after stopWatchWindowOpen was stored as true, so the launch
  // notification opens its window; the digits must then fit inside the view.
  center.postNotificationName(NSApplicationDidFinishLaunchingNotification);
  EXPECT_TRUE(launched.isVisible());
  const QSizeF text = atLaunch->atr().sizeOfString("00:00:00.00");
  EXPECT_LE(text.width(), atLaunch->width());
  EXPECT_LE(text.height(), atLaunch->height());
}

}  // namespace
