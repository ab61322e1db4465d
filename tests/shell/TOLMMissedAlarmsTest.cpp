// What rang while the program was not running is listed at the next start,
// once, with its time, and does not ring.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <filesystem>
#include <random>

#include "alarms/TOLMAlarm.h"
#include "archive/TOLMArchiveObject.h"
#include "dates/TOLMZoneScope.h"
#include "events/TOLMRepetitiveEvent.h"
#include "firing/TOLMAlarmFiringQueue.h"
#include "firing/TOLMAlarmMessageLog.h"
#include "firing/TOLMFiringServices.h"
#include "firing/TOLMFiringStandIns.h"
#include "platform/TOLMArchiveFile.h"
#include "platform/TOLMNotificationCenter.h"
#include "platform/TOLMVirtualRunLoop.h"
#include "shell/TOLMCompositionRoot.h"
#include "shell/TOLMMissedAlarms.h"
#include "support/TOLMTemporaryHome.h"

namespace {

// Turns local calendar fields into the instant TOLMDate holds, in the zone in force, which is
// Europe/Berlin in these tests. The second defaults to 0.
double local(int year, int month, int day, int hour, int minute, int second = 0) {
  const std::int32_t fields[6] = {year, month, day, hour, minute, second};
  return TOLMDate::initWithIntArray(fields).getDate();
}

// A daily alarm with every month and every weekday enabled, ringing at the hour and minute of its
// single set time. The "echo name" script lets a test see whether the alarm ran its command.
std::shared_ptr<TOLMAlarm> dailyAlarm(const std::string& name, int hour, int minute) {
  auto alarm = std::make_shared<TOLMAlarm>();
  alarm->setAlarmName(name);
  alarm->setAlarmMessage(name + "!");
  alarm->setSpecificFireEnabled(false);
  const std::int32_t months[12] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  const std::int32_t days[7] = {1, 1, 1, 1, 1, 1, 1};
  alarm->setMonths(months);
  alarm->setDays(days);
  const std::int32_t time[6] = {2026, 1, 1, hour, minute, 0};
  alarm->setSetTimes({TOLMDate::initWithIntArray(time)});
  alarm->setSetEnabled(true);
  alarm->setShouldLaunchScripts(true);
  alarm->setScriptsArray({"echo " + name});
  return alarm;
}

// The program's runs, each a composition root on virtual time in one home.
class MissedAlarmsTest : public ::testing::Test {
 protected:
  // Each Run builds a fresh center, loop and root in the shared home on virtual time starting at
  // start. Launching and running pending work in the constructor finishes the start-up, including
  // the missed-alarm listing, before the test looks.
  struct Run {
    Run(TOLMTemporaryHome& home, double start)
        : loop(center, start), root(loop, center, home.path(), services()) {
      root.launch();
      loop.runPending();
    }
    TOLMFiringServices services() {
      TOLMFiringServices s;
      auto playerStandIn = std::make_unique<TOLMRecordingPlayer>();
      auto runnerStandIn = std::make_unique<TOLMRecordingCommandRunner>();
      player = playerStandIn.get();
      runner = runnerStandIn.get();
      s.player = std::move(playerStandIn);
      s.speaker = std::make_unique<TOLMRecordingSpeaker>();
      s.commandRunner = std::move(runnerStandIn);
      s.systemVolume = std::make_unique<TOLMRecordingSystemVolume>();
      return s;
    }
    // Only log lines that begin with "Missed" are kept; empty lines are dropped first.
    QStringList missedLines() {
      QStringList lines = root.queue().messageLog().text().split('\n', Qt::SkipEmptyParts);
      lines = lines.filter(QRegularExpression("^Missed"));
      return lines;
    }
    // Declared before root, so their nullptr initializers run before root's constructor calls
    // services() and sets them. Declared after root, they would be reset to null.
    TOLMRecordingPlayer* player = nullptr;
    TOLMRecordingCommandRunner* runner = nullptr;
    TOLMNotificationCenter center;
    TOLMVirtualRunLoop loop;
    TOLMCompositionRoot root;
  };

  // Writes the alarms as a list of records to the data folder's alarms file, creating the folders
  // first. A failed write fails the test.
  void writeAlarms(const std::vector<std::shared_ptr<TOLMAlarm>>& alarms) {
    const std::string folder = home.path() + "/Library/Preferences/Vekkaro";
    std::filesystem::create_directories(folder);
    TOLMArchiveList list;
    for (const auto& alarm : alarms) list.push_back(TOLMArchiveObject::record(alarm));
    ASSERT_TRUE(TOLMArchiveFile::archiveRootObject_toFile(TOLMArchiveObject::list(std::move(list)), folder + "/alarms"));
  }

  // Writes any archive object under the given name in the data folder, for the calendar and event
  // files.
  void writeFile(const std::string& name, const TOLMArchiveObject& root) {
    const std::string folder = home.path() + "/Library/Preferences/Vekkaro";
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(TOLMArchiveFile::archiveRootObject_toFile(root, folder + "/" + name));
  }

  // Declared first, so the zone is in force for the home and every Run in the test and is restored
  // last.
  TOLMZoneScope zone{"Europe/Berlin"};
  TOLMTemporaryHome home;
};

TOLMArchiveObject dictionaryOf(std::initializer_list<std::pair<const std::string, TOLMArchiveObject>> fields) {
  return TOLMArchiveObject::dictionary(TOLMArchiveDictionary(fields));
}

TOLMArchiveObject calendarEntry(const std::string& time, const std::string& message, bool showMessage) {
  return dictionaryOf({{"time", TOLMArchiveObject::string(time)},
                       {"message", TOLMArchiveObject::string(message)},
                       {"showMessage", TOLMArchiveObject::boolean(showMessage)},
                       {"beep", TOLMArchiveObject::boolean(true)}});
}

// One day's times in the calendar file's tree.
TOLMArchiveObject calendarDay(int year, int month, int day, TOLMArchiveList times) {
  // Nests year, month and day as unpadded decimal keys, then a "times" list: for example 2026,
  // then 5, then 11.
  return dictionaryOf({{std::to_string(year),
                        dictionaryOf({{std::to_string(month),
                                       dictionaryOf({{std::to_string(day),
                                                      dictionaryOf({{"times", TOLMArchiveObject::list(std::move(times))}})}})}})}});
}

// The event is listed for days of the year 1 to 366, so every day counts in leap years too. Only
// the hour and minute of the notification time set when it fires.
std::shared_ptr<TOLMRepetitiveEvent> dailyEvent(const std::string& name, int hour, int minute) {
  auto event = TOLMRepetitiveEvent::initWithName_message_firstDate_lastDate(name, name + " now", std::nullopt, std::nullopt);
  std::vector<std::int32_t> everyDay;
  for (int day = 1; day <= 366; ++day) everyDay.push_back(day);
  event->setDaysOfYear(everyDay);
  const std::int32_t time[6] = {1981, 8, 11, hour, minute, 0};
  event->setTimeOfNotification(TOLMDate::initWithIntArray(time));
  event->setNotifiesOfEventWithMessage(true);
  return event;
}

// Day alarms of the calendar and event notifications are missed like alarms:
// listed in time order with the others, each occurrence once, none rung.
TEST_F(MissedAlarmsTest, CalendarAlarmsAndEventNotificationsAreListedWithTheAlarms) {
  // The first run starts at 22:00 on May 10 and leaves a record. The second starts at 12:00 on May
  // 11, so 7:00, 7:30, 8:00 and 11:00 fall in between, and 13:00 comes after the start.
  writeAlarms({dailyAlarm("Wake up", 7, 0)});
  writeFile("calendar", calendarDay(2026, 5, 11,
                                    {calendarEntry("7:30", "Dentist", true), calendarEntry("11:00", "Not yet", false),
                                     calendarEntry("13:00", "After the start", true)}));
  writeFile("event", TOLMArchiveObject::list(TOLMArchiveList{TOLMArchiveObject::record(dailyEvent("Stretch", 8, 0))}));
  {
    Run first(home, local(2026, 5, 10, 22, 0, 0));
    // There is no earlier record, so nothing can be counted as missed.
    EXPECT_TRUE(first.missedLines().empty());
  }
  {
    Run second(home, local(2026, 5, 11, 12, 0, 0));
    // The lines are sorted by time across all sources. The 11:00 entry has showMessage false, so
    // its line ends at the time without a message.
    EXPECT_EQ(second.missedLines(), (QStringList{"Missed: Wake up (05/11/2026 7:00:00): Wake up!",
                                                 "Missed: Calendar (05/11/2026 7:30:00): Dentist",
                                                 "Missed: Stretch (05/11/2026 8:00:00): Stretch now",
                                                 "Missed: Calendar (05/11/2026 11:00:00)"}));
    EXPECT_TRUE(second.player->played.empty());
    EXPECT_TRUE(second.root.queue().alarmQueue().empty());
  }
}

TEST_F(MissedAlarmsTest, AlarmsThatFellWhileItWasNotRunningAreListedOnceWithoutRinging) {
  writeAlarms({dailyAlarm("Wake up", 7, 0), dailyAlarm("Leave", 8, 30), dailyAlarm("Lunch", 12, 0)});
  {
    // Starts at 05:58:30, and 90 seconds later it is 06:00. Wake up (7:00) and Leave (8:30) then
    // fall between 06:00 and the next start at 9:00, while Lunch (12:00) is still ahead.
    Run first(home, local(2026, 5, 11, 5, 58, 30));
    EXPECT_TRUE(first.missedLines().empty()) << "the first run has nothing to compare with";
    first.loop.advance(90);  // quits at 06:00
  }
  {
    Run second(home, local(2026, 5, 11, 9, 0, 0));
    EXPECT_EQ(second.missedLines(),
              (QStringList{"Missed: Wake up (05/11/2026 7:00:00): Wake up!", "Missed: Leave (05/11/2026 8:30:00): Leave!"}));
    // Nothing rang: no song, no command, nothing in the queue.
    EXPECT_TRUE(second.player->played.empty());
    EXPECT_TRUE(second.runner->commands.empty());
    EXPECT_TRUE(second.root.queue().alarmQueue().empty());
    // The next alarm still rings as usual.
    second.loop.advance(3 * 3600);
    EXPECT_EQ(second.runner->started(), std::vector<std::string>{"echo Lunch"});
    second.loop.advance(60);
  }
  {
    Run third(home, local(2026, 5, 11, 12, 1, 30));
    // The record is 12:01 and the start is 12:01:30; no alarm falls in that half minute.
    EXPECT_TRUE(third.missedLines().empty()) << "listed once: the last run ended after Lunch rang";
  }
}

TEST_F(MissedAlarmsTest, TheRecordFollowsTheRunEvenWhenTheProgramIsKilled) {
  writeAlarms({dailyAlarm("Wake up", 7, 0)});
  const std::string record = home.path() + "/Library/Preferences/Vekkaro/lastRun";
  {
    Run first(home, local(2026, 5, 11, 6, 0, 0));
    // Ends at 06:30:15, but the record holds 06:30:00, the last whole minute at which it was
    // written.
    first.loop.advance(30 * 60 + 15);
    // Written every minute: a kill now loses at most the last minute.
    QFile file(QString::fromStdString(record));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_NEAR(file.readAll().trimmed().toDouble(), local(2026, 5, 11, 6, 30, 0), 0.001);
  }
  {
    // Started again at 06:59: nothing missed; 07:00 rings.
    Run second(home, local(2026, 5, 11, 6, 59, 0));
    // Between the 06:30 record and the 06:59 start there is no alarm.
    EXPECT_TRUE(second.missedLines().empty());
  }
}

TEST_F(MissedAlarmsTest, AnUnreadableRecordIsSetAsideAndTold) {
  const std::string folder = home.path() + "/Library/Preferences/Vekkaro";
  std::filesystem::create_directories(folder);
  {
    QFile file(QString::fromStdString(folder + "/lastRun"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Text that is not a number: the run must set the file aside, tell the user in the log and
    // list nothing.
    file.write("yesterday-ish");
  }
  Run run(home, local(2026, 5, 11, 9, 0, 0));
  EXPECT_TRUE(run.root.queue().messageLog().text().contains("record of when Vekkaro last ran"));
  EXPECT_TRUE(run.missedLines().empty());
}

// ---- the last fire times of several sources

// Fires at given instants.
class ListedSource : public TOLMMissedAlarmSource {
 public:
  // Sorting lets the limit cut the list after the earliest fires in time order.
  ListedSource(std::string name, std::vector<double> instants) : name_(std::move(name)), instants_(std::move(instants)) {
    std::sort(instants_.begin(), instants_.end());
  }
  // Returns at most limit fires in (from, to], earliest first. The start of the range is excluded
  // and its end included; calls counts each query.
  std::vector<TOLMMissedFire> firesBetween(double from, double to, std::size_t limit) const override {
    ++calls;
    std::vector<TOLMMissedFire> fires;
    for (double instant : instants_) {
      if (fires.size() == limit) break;
      if (instant > from && instant <= to) fires.push_back({name_, "", TOLMDate::initWithCalendarDate(instant), instant});
    }
    return fires;
  }
  mutable int calls = 0;

 private:
  std::string name_;
  std::vector<double> instants_;
};

// The step is a parameter: (t0 + 60, 180, 60) gives one instant a minute for three hours.
std::vector<double> everySecondFrom(double start, int count, double step) {
  std::vector<double> instants;
  for (int i = 0; i < count; ++i) instants.push_back(start + i * step);
  return instants;
}

// latestFires is called here with 50 to list and 1000 as the most it counts. For example, "one a
// minute" has 180 fires, of which 50 are listed and 130 counted as earlier. "Many at one second"
// has 120 + 2 fires with a fractional from, giving 72 earlier. 3000 fires stop at 1000 counted, so
// 950 earlier is reported as a lower bound.
TEST(MissedFiresTest, TheLatestFiftyAndACountOfTheEarlierOnes) {
  const double t0 = 1'800'000'000.0;
  struct Case {
    const char* what;
    std::vector<std::vector<double>> sources;
    double from;
    double to;
    std::vector<double> latest;  // empty: the last 50 of all, worked out below
    std::size_t earlier;
    bool atLeast;
  };
  const std::vector<double> minutely = everySecondFrom(t0 + 60, 180, 60);  // three hours, one a minute
  const std::vector<double> sameSecond(120, t0 + 500);
  const Case cases[] = {
      {"a few", {{t0 + 10, t0 + 20}, {t0 + 15}}, t0, t0 + 100, {t0 + 10, t0 + 15, t0 + 20}, 0, false},
      {"bounds: after from, up to to", {{t0, t0 + 1, t0 + 100, t0 + 101}}, t0, t0 + 100, {t0 + 1, t0 + 100}, 0, false},
      {"one a minute for three hours", {minutely}, t0, t0 + 3 * 3600, {}, 130, false},
      {"many at one second, then a few",
       {sameSecond, {t0 + 501, t0 + 502}},
       t0 + 0.5,
       t0 + 1000,
       {},
       72,
       false},
      {"more than can be counted", {everySecondFrom(t0 + 1, 3000, 1)}, t0, t0 + 4000, {}, 950, true},
  };
  for (const Case& c : cases) {
    std::vector<ListedSource> sources;
    std::vector<double> all;
    for (std::size_t i = 0; i < c.sources.size(); ++i) {
      sources.emplace_back("s" + std::to_string(i), c.sources[i]);
      for (double instant : c.sources[i]) {
        if (instant > c.from && instant <= c.to) all.push_back(instant);
      }
    }
    std::vector<const TOLMMissedAlarmSource*> pointers;
    for (const ListedSource& s : sources) pointers.push_back(&s);
    const auto latest = TOLMMissedAlarms::latestFires(pointers, c.from, c.to, 50, 1000);
    std::vector<double> expected = c.latest;
    // An empty expected list stands for the last 50 of all qualifying instants in sorted order.
    if (expected.empty()) {
      std::sort(all.begin(), all.end());
      expected.assign(all.end() - 50, all.end());
    }
    std::vector<double> got;
    for (const auto& fire : latest.fires) got.push_back(fire.instant);
    EXPECT_EQ(got, expected) << c.what;
    EXPECT_EQ(latest.earlier, c.earlier) << c.what;
    EXPECT_EQ(latest.earlierIsAtLeast, c.atLeast) << c.what;
  }
}

// At most 3 sources of at most 149 instants each makes at most 447 fires, below the 1000 count
// limit. The earlier count must therefore be exact and never marked as a lower bound.
TEST(MissedFiresTest, AgreesWithCountingEveryFireOnRandomSchedules) {
  std::mt19937 random(15);
  const double t0 = 1'800'000'000.0;
  for (int round = 0; round < 200; ++round) {
    const int sourceCount = 1 + static_cast<int>(random() % 3);
    std::vector<ListedSource> sources;
    std::vector<double> all;
    const double from = t0 + (random() % 2 ? 0.25 : 0.0);
    const double to = t0 + 1 + static_cast<double>(random() % 5000);
    for (int s = 0; s < sourceCount; ++s) {
      std::vector<double> instants;
      const int n = static_cast<int>(random() % 150);
      // Instants span t0 - 100 to t0 + 5099, so some fall before from or after to, and duplicates
      // can occur.
      for (int i = 0; i < n; ++i) instants.push_back(t0 - 100 + static_cast<double>(random() % 5200));
      for (double instant : instants) {
        if (instant > from && instant <= to) all.push_back(instant);
      }
      sources.emplace_back("s", instants);
    }
    std::vector<const TOLMMissedAlarmSource*> pointers;
    for (const ListedSource& s : sources) pointers.push_back(&s);
    const auto latest = TOLMMissedAlarms::latestFires(pointers, from, to, 50, 1000);
    std::sort(all.begin(), all.end());
    const std::size_t listed = std::min<std::size_t>(all.size(), 50);
    std::vector<double> expected(all.end() - static_cast<std::ptrdiff_t>(listed), all.end());
    std::vector<double> got;
    for (const auto& fire : latest.fires) got.push_back(fire.instant);
    ASSERT_EQ(got, expected) << "round " << round;
    ASSERT_EQ(latest.earlier, all.size() - listed) << "round " << round;
    ASSERT_FALSE(latest.earlierIsAtLeast);
  }
}

// A fire with no name shows as "Alarm", and an empty message adds nothing after the time. A
// nonzero earlier count becomes the first line: singular for 1, and "more than" when the count is
// a lower bound.
TEST(MissedFiresTest, TheLinesNameEachFireAndCountTheRest) {
  TOLMZoneScope zone("Europe/Berlin");
  TOLMMissedAlarms::Latest latest;
  latest.fires = {{"Wake up", "Get up", TOLMDate::initWithCalendarDate(local(2026, 5, 11, 7, 0)), 0},
                  {"", "", TOLMDate::initWithCalendarDate(local(2026, 5, 11, 8, 30)), 0}};
  EXPECT_EQ(TOLMMissedAlarms::linesFor(latest),
            (std::vector<std::string>{"Missed: Wake up (05/11/2026 7:00:00): Get up", "Missed: Alarm (05/11/2026 8:30:00)"}));
  latest.earlier = 1;
  EXPECT_EQ(TOLMMissedAlarms::linesFor(latest).front(), "Missed while Vekkaro was not running: 1 earlier alarm, not listed.");
  latest.earlier = 950;
  latest.earlierIsAtLeast = true;
  EXPECT_EQ(TOLMMissedAlarms::linesFor(latest).front(),
            "Missed while Vekkaro was not running: more than 950 earlier alarms, not listed.");
}

}  // namespace
