// The built program, started as a user's session starts it, rings what it
// must and nothing else: alarms one second apart, the alarm waiting behind a
// long song, and alarms across a change of the system's time zone.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "alarms/TOLMAlarm.h"
#include "archive/TOLMArchiveObject.h"
#include "dates/TOLMClock.h"
#include "dates/TOLMDate.h"
#include "platform/TOLMArchiveFile.h"
#include "support/TOLMRunningProgram.h"
#include "support/TOLMTemporaryHome.h"
#include "support/TOLMToneFile.h"

#ifndef VEKKARO_BINARY_PATH
#error "VEKKARO_BINARY_PATH must name the built program"
#endif

namespace {

struct Ring {
  std::string name;
  double at;
};

class RingingEndToEndTest : public ::testing::Test {
 protected:
  RingingEndToEndTest() { QDir().mkpath(dataDirectory()); }

  QString dataDirectory() const { return home.qPath() + "/Library/Preferences/Vekkaro"; }
  QString preferencesFile() const { return home.qPath() + "/Library/Preferences/Vekkaro.plist"; }
  QString ringsFile() const { return home.qPath() + "/rings"; }

  // An alarm whose only effect is a line "<name> <time>" in the rings file.
  std::shared_ptr<TOLMAlarm> recordingAlarm(const std::string& name) const {
    auto alarm = std::make_shared<TOLMAlarm>();
    alarm->setAlarmName(name);
    alarm->setSetEnabled(false);
    alarm->setSpecificFireEnabled(false);
    alarm->setShouldLaunchScripts(true);
    alarm->setScriptsArray({"echo " + name + " $(date +%s.%N) >> '" + ringsFile().toStdString() + "'"});
    return alarm;
  }

  void writeAlarms(const std::vector<std::shared_ptr<TOLMAlarm>>& alarms) {
    TOLMArchiveList list;
    for (const auto& alarm : alarms) list.push_back(TOLMArchiveObject::record(alarm));
    const auto written =
        TOLMArchiveFile::archiveRootObject_toFile(TOLMArchiveObject::list(std::move(list)),
                                                  (dataDirectory() + "/alarms").toStdString());
    ASSERT_TRUE(written) << written.error();
  }

  std::vector<Ring> rings() const {
    std::vector<Ring> result;
    QFile file(ringsFile());
    if (!file.open(QIODevice::ReadOnly)) return result;
    for (const QString& line : QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts)) {
      const QStringList parts = line.split(' ');
      if (parts.size() == 2) result.push_back({parts[0].toStdString(), parts[1].toDouble()});
    }
    return result;
  }

  // Waits for the settings file, which the program writes as it starts, and
  // checks that the first alarm is still ahead.
  void expectReadyBefore(double firstDue) {
    ASSERT_TRUE(TOLMRunningProgram::waitFor([&] { return QFileInfo::exists(preferencesFile()); }, 20000))
        << program.output().toStdString();
    ASSERT_LT(TOLMClock::now(), firstDue - 0.5) << "the program took too long to start for this test's schedule";
  }

  void startProgram(bool timingLog = false) {
    ASSERT_TRUE(program.start(QStringLiteral(VEKKARO_BINARY_PATH), {},
                              TOLMRunningProgram::environmentFor(home.qPath(), timingLog)));
  }

  TOLMTemporaryHome home;
  TOLMRunningProgram program;
};

TOLMDate dateAt(double instant) { return TOLMDate::initWithCalendarDate(instant); }

// Two alarms one second apart, and one alarm with two dates one second apart:
// the search after each ring starts at the very second of the next date.
TEST_F(RingingEndToEndTest, SpecificDatesOneSecondApartAllRing) {
  const double base = std::ceil(TOLMClock::now()) + 8.0;
  auto first = recordingAlarm("first");
  first->setSpecificFireEnabled(true);
  first->setSpecificFireDates({dateAt(base)});
  auto second = recordingAlarm("second");
  second->setSpecificFireEnabled(true);
  second->setSpecificFireDates({dateAt(base + 1)});
  auto own = recordingAlarm("own");
  own->setSpecificFireEnabled(true);
  own->setSpecificFireDates({dateAt(base + 3), dateAt(base + 4)});
  writeAlarms({first, second, own});

  startProgram();
  expectReadyBefore(base);
  ASSERT_TRUE(TOLMRunningProgram::waitFor([&] { return rings().size() >= 4; }, 15000)) << program.output().toStdString();
  QThread::msleep(1500);  // nothing more may come
  const std::vector<Ring> rang = rings();
  const std::vector<std::string> names{"first", "second", "own", "own"};
  const std::vector<double> due{base, base + 1, base + 3, base + 4};
  ASSERT_EQ(rang.size(), names.size());
  for (std::size_t i = 0; i < rang.size(); ++i) {
    EXPECT_EQ(rang[i].name, names[i]);
    EXPECT_GE(rang[i].at, due[i]) << rang[i].name << " rang early";
    EXPECT_LT(rang[i].at, due[i] + 1.0) << rang[i].name << " rang late";
  }
  EXPECT_TRUE(program.terminate());
}

// The start instants of each song in the timing log, by file name.
std::vector<std::pair<QString, double>> songStarts(const QString& log) {
  std::vector<std::pair<QString, double>> starts;
  const QRegularExpression line(QStringLiteral("player-started at=([0-9.]+) song=(\\S+)"));
  for (auto it = line.globalMatch(log); it.hasNext();) {
    const auto match = it.next();
    starts.emplace_back(match.captured(2), match.captured(1).toDouble());
  }
  return starts;
}

// The first alarm's song outlasts its one-minute expiry; the alarm waiting
// behind it must then play its own song, not stay silent.
TEST_F(RingingEndToEndTest, TheAlarmWaitingBehindALongSongPlaysItsOwnSongWhenTheFirstExpires) {
  const QString longSong = home.qPath() + "/long.wav";
  const QString shortSong = home.qPath() + "/short.wav";
  ASSERT_TRUE(writeToneFile(longSong, 100.0, 440.0, 8000));
  ASSERT_TRUE(writeToneFile(shortSong, 2.0, 880.0, 8000));

  const double due = std::ceil(TOLMClock::now()) + 8.0;
  auto first = recordingAlarm("long");
  first->setSpecificFireEnabled(true);
  first->setSpecificFireDates({dateAt(due)});
  first->setMinutesTillMusicExpires(1);
  first->setManualSongEnabled(true);
  first->setManualSongLocation(longSong.toStdString());
  auto waiting = recordingAlarm("waiting");
  waiting->setSpecificFireEnabled(true);
  waiting->setSpecificFireDates({dateAt(due)});
  waiting->setMinutesTillMusicExpires(3);
  waiting->setSecondsBetweenSongs(2);
  waiting->setManualSongEnabled(true);
  waiting->setManualSongLocation(shortSong.toStdString());
  writeAlarms({first, waiting});

  startProgram(/*timingLog=*/true);
  expectReadyBefore(due);
  ASSERT_TRUE(TOLMRunningProgram::waitFor(
      [&] {
        int shortStarts = 0;
        for (const auto& start : songStarts(program.output())) shortStarts += start.first == "short.wav";
        return shortStarts >= 2;
      },
      90000))
      << program.output().toStdString();

  const auto starts = songStarts(program.output());
  ASSERT_GE(starts.size(), 3u);
  EXPECT_EQ(starts[0].first, QStringLiteral("long.wav"));
  EXPECT_LT(starts[0].second - due, 1.0);
  // At the expiry, not at some later arrival; then again after its own pause.
  EXPECT_EQ(starts[1].first, QStringLiteral("short.wav"));
  EXPECT_GE(starts[1].second - due, 59.5);
  EXPECT_LT(starts[1].second - due, 62.0);
  EXPECT_EQ(starts[2].first, QStringLiteral("short.wav"));
  EXPECT_TRUE(program.terminate());
}

// hh, mm, ss of an instant on a clock offset from UTC by the given hours.
TOLMDate timeOfDayAt(double instant, int utcOffsetHours) {
  const std::time_t t = static_cast<std::time_t>(std::floor(instant)) + utcOffsetHours * 3600;
  std::tm fields{};
  ::gmtime_r(&t, &fields);
  const std::int32_t f[6] = {2026, 1, 1, fields.tm_hour, fields.tm_min, fields.tm_sec};
  return TOLMDate::initWithIntArray(f);
}

void ringDaily(TOLMAlarm& alarm, const TOLMDate& time) {
  const std::int32_t months[12] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  const std::int32_t days[7] = {1, 1, 1, 1, 1, 1, 1};
  alarm.setSetEnabled(true);
  alarm.setMonths(months);
  alarm.setDays(days);
  alarm.setSetTimes({time});
}

bool pointLink(const QString& link, const QString& target) {
  const QString fresh = link + ".new";
  QFile::remove(fresh);
  return QFile::link(target, fresh) && std::rename(fresh.toLocal8Bit().constData(), link.toLocal8Bit().constData()) == 0;
}

// The system's zone changes from UTC to Tokyo (nine hours east) while the
// program runs, the way timedatectl does it: /etc/localtime is pointed
// elsewhere. The program runs in a private mount namespace with a copy of
// /etc bound over /etc, so the machine's own zone is not touched.
TEST_F(RingingEndToEndTest, AnEastwardZoneChangeRingsNothingThatPassedAndFollowsTheNewWallClock) {
  if (QProcess::execute(QStringLiteral("unshare"), {"--mount", "--propagation", "private", "true"}) != 0) {
    GTEST_SKIP() << "no private mount namespace here (needs root or user namespaces)";
  }
  QTemporaryDir etcCopy;
  ASSERT_EQ(QProcess::execute(QStringLiteral("/bin/sh"),
                              {"-c", "cp -a /etc/. \"$0\" 2>/dev/null; true", etcCopy.path()}),
            0);
  const QString localtime = etcCopy.path() + "/localtime";
  ASSERT_TRUE(pointLink(localtime, QStringLiteral("/usr/share/zoneinfo/UTC")));

  const double start = std::ceil(TOLMClock::now());
  const double switchAt = start + 10.0;
  const double due = switchAt + 8.0;
  auto passed = recordingAlarm("passed");  // Tokyo's wall clock two minutes before the start
  ringDaily(*passed, timeOfDayAt(start - 120, 9));
  auto tokyo = recordingAlarm("tokyo");  // Tokyo's wall clock a little after the switch
  ringDaily(*tokyo, timeOfDayAt(due, 9));
  auto utc = recordingAlarm("utc");  // UTC's wall clock after the switch: nine hours away in Tokyo
  ringDaily(*utc, timeOfDayAt(due + 3, 0));
  writeAlarms({passed, tokyo, utc});

  QProcessEnvironment environment = TOLMRunningProgram::environmentFor(home.qPath(), false);
  environment.remove("TZ");
  ASSERT_TRUE(program.start(QStringLiteral("unshare"),
                            {"--mount", "--propagation", "private", "/bin/sh", "-c",
                             "mount --bind \"$0\" /etc && exec \"$1\"", etcCopy.path(),
                             QStringLiteral(VEKKARO_BINARY_PATH)},
                            environment));
  expectReadyBefore(switchAt);
  ASSERT_TRUE(TOLMRunningProgram::waitFor([&] { return TOLMClock::now() >= switchAt; }, 20000));
  ASSERT_TRUE(pointLink(localtime, QStringLiteral("/usr/share/zoneinfo/Asia/Tokyo")));

  ASSERT_TRUE(TOLMRunningProgram::waitFor([&] { return TOLMClock::now() >= due + 6; }, 30000));
  const std::vector<Ring> rang = rings();
  ASSERT_EQ(rang.size(), 1u) << program.output().toStdString();
  EXPECT_EQ(rang[0].name, "tokyo");
  EXPECT_GE(rang[0].at, due);
  EXPECT_LT(rang[0].at, due + 1.0);
  EXPECT_TRUE(program.terminate());
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
