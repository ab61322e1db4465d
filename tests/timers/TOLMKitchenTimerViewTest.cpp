/*
 * Tests the kitchen timer as a countdown. The window's hour, minute and second steppers set the
 * time, Start/Stop runs it on virtual time one second per tick, the sound is asked to play from
 * zero on, and preferences change colour, font and sound. The fixture replaces the sound loader
 * with one that records the path asked for and hands back a RecordingSound, so no audio plays and
 * the rings can be counted.
 */
#include "timers/TOLMKitchenTimerView.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QPushButton>
#include <QSpinBox>

#include "platform/TOLMSound.h"
#include "support/TOLMPreferencesFixture.h"
#include "timers/TOLMKitchenTimerWindow.h"

namespace {

// Counts the requests to play; the test says when the sound has ended.
class RecordingSound : public TOLMSound {
 public:
  explicit RecordingSound(int* plays) : plays_(plays) {}
  void play() override { ++*plays_; }
  // Reports the sound as ended at once.
  bool isPlaying() const override { return false; }

 private:
  int* plays_;
};

class KitchenTimerTest : public TOLMPreferencesFixture {
 protected:
  KitchenTimerTest() {
    // An empty path, which soundPathForName gives for a name with no file, yields no sound; this
    // is how the preference test sees snd() become null.
    view->setSoundLoader([this](const QString& path) -> std::unique_ptr<TOLMSound> {
      loadedPath = path;
      if (path.isEmpty()) return nullptr;
      return std::make_unique<RecordingSound>(&plays);
    });
    // Runs after the loader is replaced, so the sound loaded at set-up already comes from it; by
    // then loadedPath and plays are initialised.
    view->setUpKitchen();
  }
  void set(int hours, int minutes, int seconds) {
    window.hourInc()->setValue(hours);
    window.minInc()->setValue(minutes);
    window.secInc()->setValue(seconds);
  }
  void startStop() { window.startStop()->click(); }
  std::vector<int> steppers() const {
    return {window.hourInc()->value(), window.minInc()->value(), window.secInc()->value()};
  }
  std::vector<int> fields() const { return {view->hous(), view->mins(), view->secs()}; }

  // Declared before window so the window is built with an existing view.
  TOLMKitchenTimerView* view = new TOLMKitchenTimerView(prefs, loop, center);
  TOLMKitchenTimerWindow window{view};
  QString loadedPath;
  int plays = 0;
};

TEST_F(KitchenTimerTest, CountsDownAndRingsAtZeroUntilStopped) {
  set(0, 1, 5);
  EXPECT_EQ(view->time(), "00:01:05") << "a stepper change shows at once while stopped";
  startStop();
  EXPECT_EQ(window.startStop()->text(), "Stop");
  for (QWidget* control : {static_cast<QWidget*>(window.resetButton()), static_cast<QWidget*>(window.hourInc()),
                           static_cast<QWidget*>(window.minInc()), static_cast<QWidget*>(window.secInc())}) {
    EXPECT_FALSE(control->isEnabled());
  }
  loop.advance(1);
  EXPECT_EQ(view->time(), "00:01:04");
  // 64 of the 65 seconds set have passed, so one is left and nothing has rung.
  loop.advance(63);
  EXPECT_EQ(view->time(), "00:00:01");
  EXPECT_EQ(plays, 0);
  loop.advance(1);
  EXPECT_EQ(view->time(), "00:00:00");
  EXPECT_EQ(plays, 1);
  // Three more ticks at zero make four plays in all.
  loop.advance(3);
  EXPECT_EQ(view->time(), "00:00:00");
  EXPECT_EQ(plays, 4) << "asked again at every tick from zero on";
  startStop();
  // Once stopped, ten more seconds add no plays.
  loop.advance(10);
  EXPECT_EQ(plays, 4);
  EXPECT_EQ(window.startStop()->text(), "Start");
  EXPECT_TRUE(window.resetButton()->isEnabled());
}

TEST_F(KitchenTimerTest, StoppingKeepsTheTimeLeftAndStartContinues) {
  set(0, 1, 5);
  startStop();
  // 10.5 s is ten whole ticks; stopping writes the 55 s left back to the steppers and fields, and
  // the half second is lost.
  loop.advance(10.5);
  startStop();
  EXPECT_EQ(steppers(), (std::vector<int>{0, 0, 55}));
  EXPECT_EQ(fields(), (std::vector<int>{0, 0, 55}));
  EXPECT_EQ(view->time(), "00:00:55") << "the last tick's text";
  // While stopped, the shown time does not move.
  loop.advance(30);
  EXPECT_EQ(view->time(), "00:00:55");
  startStop();
  loop.advance(1);
  EXPECT_EQ(view->time(), "00:00:54");
  // 1 + 54 s bring the 55 left to zero, ringing once.
  loop.advance(54);
  EXPECT_EQ(view->time(), "00:00:00");
  EXPECT_EQ(plays, 1);
}

TEST_F(KitchenTimerTest, StoppingLongAfterZeroLeavesZero) {
  set(0, 0, 5);
  startStop();
  // The 5 s run out long before 100 s pass; stopping writes zeros, not a negative time.
  loop.advance(100);
  startStop();
  EXPECT_EQ(steppers(), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(fields(), (std::vector<int>{0, 0, 0}));
}

TEST_F(KitchenTimerTest, StartingAtZeroRingsAtTheFirstTick) {
  // With nothing set, the timer still waits one tick before ringing.
  startStop();
  loop.advance(1);
  EXPECT_EQ(view->time(), "00:00:00");
  EXPECT_EQ(plays, 1);
}

TEST_F(KitchenTimerTest, ShowsHundredHoursAndTwoDigitFields) {
  struct Case {
    int hours, minutes, seconds;
    const char* text;
  };
  for (const Case c : {Case{100, 0, 0, "100:00:00"}, Case{0, 5, 0, "00:05:00"}, Case{12, 34, 56, "12:34:56"}}) {
    set(c.hours, c.minutes, c.seconds);
    EXPECT_EQ(view->time(), c.text);
  }
  set(100, 0, 0);
  startStop();
  loop.advance(1);
  EXPECT_EQ(view->time(), "99:59:59");
}

TEST_F(KitchenTimerTest, ResetClearsOnlyWhileStopped) {
  set(1, 2, 3);
  startStop();
  // Two seconds off 1:02:03 leave 1:02:01.
  loop.advance(2);
  view->reset();
  EXPECT_EQ(view->time(), "01:02:01") << "ignored while running";
  startStop();
  window.resetButton()->click();
  EXPECT_EQ(view->time(), "00:00:00");
  EXPECT_EQ(steppers(), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(fields(), (std::vector<int>{0, 0, 0}));
}

TEST_F(KitchenTimerTest, SettingTheWallClockMovesNothing) {
  for (const double step : {3600.0, -3600.0}) {
    SCOPED_TRACE(step);
    set(0, 1, 5);
    startStop();
    loop.advance(10);
    // After 10 s, 55 are left; the jump does not change the next tick, which leaves 54.
    loop.jumpClockTo(loop.now() + step);
    loop.advance(1);
    EXPECT_EQ(view->time(), "00:00:54");
    loop.advance(54);
    EXPECT_EQ(view->time(), "00:00:00");
    // Stopped and cleared so the next step starts from a stopped timer.
    startStop();
    view->reset();
  }
}

TEST_F(KitchenTimerTest, PreferenceChangeRefitsAndRecoloursWithoutOpening) {
  EXPECT_FALSE(window.isVisible());
  // The loader already ran once, during the fixture's set-up, with the default sound's path.
  EXPECT_TRUE(loadedPath.endsWith("/Temple.aiff")) << loadedPath.toStdString();
  EXPECT_TRUE(QFileInfo(loadedPath).isFile());
  EXPECT_NE(view->snd(), nullptr);
  const QFont before = view->atr().font;
  setColor("kitchenFontColor", QColor(255, 0, 0));
  setColor("kitchenColor", QColor(0, 0, 80));
  store.setString("kitchenFontName", "Courier-Bold");
  // A name with no file gives an empty path, which the test loader turns into no sound.
  store.setString("kitchenSound", "NoSuchSound");
  view->setUpKitchen();
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(view->atr().foregroundColor, QColor(255, 0, 0));
  EXPECT_EQ(view->backgroundColor(), QColor(0, 0, 80));
  EXPECT_NE(view->atr().font.family(), before.family());
  EXPECT_EQ(view->snd(), nullptr) << "a missing sound leaves the timer silent";
}

TEST_F(KitchenTimerTest, DigitsAreFittedToTheViewAndFollowItsSize) {
  window.show();
  const auto fits = [this] {
    const QSizeF text = view->atr().sizeOfString("00:00:00");
    return text.width() <= view->width() && text.height() <= view->height();
  };
  EXPECT_TRUE(fits());
  const int before = view->atr().font.pixelSize();
  // Doubling the window must enlarge the fitted font while the digits still fit.
  window.resize(window.width() * 2, window.height() * 2);
  EXPECT_TRUE(fits());
  EXPECT_GT(view->atr().font.pixelSize(), before);
}

TEST(KitchenSoundTest, NamesAreLookedUpInTheSoundsFolderAndFullPathsTakenAsGiven) {
  const QString folder = TOLMPreferenceController::systemSoundsDirectory();
  const QString temple = folder + "/Temple.aiff";
  ASSERT_TRUE(QFileInfo(temple).isFile());
  struct Case {
    QString name;
    QString expected;
  };
  // A bare name without extension is looked up as name.aiff in the folder, and a full path to an
  // existing file is kept; a name with a path part or an extension, or one with no file, gives an
  // empty path.
  for (const Case& c : {Case{"Temple", temple}, Case{temple, temple}, Case{"Nothing", ""}, Case{"", ""},
                        Case{"../sounds/Temple", ""}, Case{folder + "/Nothing.aiff", ""}, Case{"Temple.aiff", ""}}) {
    EXPECT_EQ(TOLMKitchenTimerView::soundPathForName(c.name, folder), c.expected) << c.name.toStdString();
  }
}

}  // namespace
