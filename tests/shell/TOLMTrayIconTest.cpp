// The tray icon as people use it: a left click shows or hides the alarm
// window; the tooltip names the next alarm and when it rings.
#include <gtest/gtest.h>

#include <QMainWindow>
#include <QMenu>
#include <filesystem>

#include "alarms/TOLMAlarm.h"
#include "alarms/TOLMAlarmsController.h"
#include "archive/TOLMArchiveObject.h"
#include "dates/TOLMZoneScope.h"
#include "firing/TOLMFiringServices.h"
#include "firing/TOLMFiringStandIns.h"
#include "platform/TOLMArchiveFile.h"
#include "platform/TOLMNotificationCenter.h"
#include "platform/TOLMVirtualRunLoop.h"
#include "shell/TOLMCompositionRoot.h"
#include "shell/TOLMMainMenu.h"
#include "shell/TOLMNextAlarmToolTip.h"
#include "shell/TOLMTrayIcon.h"
#include "support/TOLMTemporaryHome.h"

namespace {

// Builds a date from calendar fields with the seconds always zero; the fixture below pins the zone
// these fields are read in to Europe/Berlin.
TOLMDate at(int year, int month, int day, int hour, int minute) {
  const std::int32_t fields[6] = {year, month, day, hour, minute, 0};
  return TOLMDate::initWithIntArray(fields);
}

// "Now" is Monday 22:15, so the cases cover the same day (today), the next day (tomorrow), four
// and six days ahead (a weekday name), and exactly seven days ahead (May 18, shown as month and
// day). A date in another year adds the year, an empty name drops the name, and no date at all
// gives the no-alarm text.
TEST(NextAlarmToolTipTest, NamesTheAlarmAndWhenItRingsFromNow) {
  // 2026-05-11 is a Monday.
  const TOLMDate now = at(2026, 5, 11, 22, 15);
  struct Case {
    std::string name;
    std::optional<TOLMDate> fire;
    const char* text;
  };
  const Case cases[] = {
      {"Wake up", at(2026, 5, 12, 7, 0), "Next alarm: Wake up, tomorrow 07:00"},
      {"Late call", at(2026, 5, 11, 23, 5), "Next alarm: Late call, today 23:05"},
      {"Gym", at(2026, 5, 15, 18, 30), "Next alarm: Gym, Friday 18:30"},
      {"Gym", at(2026, 5, 17, 9, 0), "Next alarm: Gym, Sunday 09:00"},
      {"Rent", at(2026, 5, 18, 9, 0), "Next alarm: Rent, May 18 09:00"},
      {"New year", at(2027, 1, 1, 0, 0), "Next alarm: New year, January 1, 2027 00:00"},
      {"", at(2026, 5, 12, 7, 0), "Next alarm: tomorrow 07:00"},
      {"", std::nullopt, "No alarm is set"},
  };
  for (const Case& c : cases) {
    // The expected text is streamed so that a failure shows which case broke.
    EXPECT_EQ(TOLMNextAlarmToolTip::textFor(c.name, c.fire, now).toStdString(), c.text) << c.text;
  }
  // Across a year's end, "tomorrow" is still tomorrow.
  EXPECT_EQ(TOLMNextAlarmToolTip::whenText(at(2027, 1, 1, 7, 0), at(2026, 12, 31, 23, 0)).toStdString(),
            "tomorrow 07:00");
}

// Sets every month and weekday flag. The set time's own date stays fixed, so only the hour and
// minute differ between alarms.
std::shared_ptr<TOLMAlarm> dailyAlarm(const std::string& name, int hour, int minute) {
  auto alarm = std::make_shared<TOLMAlarm>();
  alarm->setAlarmName(name);
  alarm->setSpecificFireEnabled(false);
  const std::int32_t months[12] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  const std::int32_t days[7] = {1, 1, 1, 1, 1, 1, 1};
  alarm->setMonths(months);
  alarm->setDays(days);
  const std::int32_t time[6] = {2026, 1, 1, hour, minute, 0};
  alarm->setSetTimes({TOLMDate::initWithIntArray(time)});
  alarm->setSetEnabled(true);
  return alarm;
}

class TrayIconTest : public ::testing::Test {
 protected:
  void writeAlarms(const std::vector<std::shared_ptr<TOLMAlarm>>& alarms) {
    const std::string folder = home.path() + "/Library/Preferences/Vekkaro";
    std::filesystem::create_directories(folder);
    TOLMArchiveList list;
    for (const auto& alarm : alarms) list.push_back(TOLMArchiveObject::record(alarm));
    ASSERT_TRUE(TOLMArchiveFile::archiveRootObject_toFile(TOLMArchiveObject::list(std::move(list)), folder + "/alarms"));
  }

  // Declared first, so the zone is in place before the home, the loop and any root in a test body
  // are built, and is restored after they are all destroyed.
  TOLMZoneScope zone{"Europe/Berlin"};
  TOLMTemporaryHome home;
  TOLMNotificationCenter center;
  // The virtual clock starts at Monday 22:15 Berlin time and moves only when a test calls advance.
  TOLMVirtualRunLoop loop{center, at(2026, 5, 11, 22, 15).getDate()};
};

TEST_F(TrayIconTest, TheToolTipFollowsTheAlarmListAndTheDate) {
  writeAlarms({dailyAlarm("Wake up", 7, 0), dailyAlarm("Coffee", 7, 10)});
  TOLMCompositionRoot root(loop, center, home.path(), standInServices());
  root.launch();
  // Work that launch queues on the loop runs here, before the tooltip is read.
  loop.runPending();
  EXPECT_EQ(root.trayIcon().toolTip().toStdString(), "Next alarm: Wake up, tomorrow 07:00");
  // After midnight the same alarm rings today.
  loop.advance(2 * 3600);
  EXPECT_EQ(root.trayIcon().toolTip().toStdString(), "Next alarm: Wake up, today 07:00");
  // Once it has rung, the next one.
  loop.advance(7 * 3600 - 15 * 60 + 2);
  EXPECT_EQ(root.trayIcon().toolTip().toStdString(), "Next alarm: Coffee, today 07:10");
  // With the list emptied, none.
  root.alarms().dataSource().alarms().clear();
  root.alarms().calculateNearestAlarms();
  EXPECT_EQ(root.trayIcon().toolTip().toStdString(), "No alarm is set");
}

TEST_F(TrayIconTest, ALeftClickShowsOrHidesTheAlarmWindow) {
  TOLMCompositionRoot root(loop, center, home.path(), standInServices());
  root.launch();
  QMainWindow* window = root.alarmsWindow();
  // Hiding first gives the clicks a known starting state, whatever launch left on screen.
  window->hide();
  root.trayIcon().click();
  EXPECT_TRUE(window->isVisible());
  root.trayIcon().click();
  EXPECT_FALSE(window->isVisible());
  // A minimised window comes back rather than staying hidden.
  window->showMinimized();
  root.trayIcon().click();
  EXPECT_TRUE(window->isVisible());
  EXPECT_FALSE(window->isMinimized());
}

TEST_F(TrayIconTest, EachWindowIsListedOnceInTheTrayMenu) {
  TOLMCompositionRoot root(loop, center, home.path(), standInServices());
  QStringList titles;
  for (QAction* action : root.mainMenu().trayMenu()->actions()) {
    // Separators are skipped and the mnemonic ampersands are removed, so "&Alarms" compares as
    // "Alarms". The menu is read without calling launch.
    if (!action->isSeparator()) titles << QString(action->text()).remove('&');
  }
  EXPECT_EQ(titles, (QStringList{"Alarms", "Messages", "Clock", "Kitchen Timer", "Stopwatch", "Event Manager", "Calendar",
                                 "Date Inspector", "Preferences\u2026", "Quit Vekkaro"}));
}

}  // namespace
