// Starts the built program the way a user's session does and observes what a
// user would: files written, the process ending cleanly.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>

#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <cmath>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
#include <unistd.h>

#include "alarms/TOLMAlarm.h"
#include "archive/TOLMArchiveObject.h"
#include "archive/TOLMUnarchiver.h"
#include "dates/TOLMClock.h"
#include "dates/TOLMDate.h"
#include "platform/TOLMArchiveFile.h"
#include "platform/TOLMDataFile.h"
#include "platform/TOLMDefaultsStore.h"
#include "platform/TOLMDurableFile.h"
#include "platform/TOLMSingleInstance.h"
#include "support/TOLMTemporaryHome.h"

#ifndef VEKKARO_BINARY_PATH
#error "VEKKARO_BINARY_PATH must name the built program"
#endif
#ifndef VEKKARO_WRITER_PATH
#error "VEKKARO_WRITER_PATH must name the tool that writes until it is killed"
#endif

namespace {

// Patience for a start or a stop of the sanitizer build on a loaded machine;
// a waiting test returns as soon as what it waits for happens.
constexpr int kStartMs = 60000;
constexpr int kStopMs = 10000;

bool waitFor(const std::function<bool()>& condition, int milliseconds) {
  QElapsedTimer clock;
  clock.start();
  while (!condition()) {
    if (clock.elapsed() > milliseconds) return false;
    QThread::msleep(20);
  }
  return true;
}

class EndToEndTest : public ::testing::Test {
 protected:
  TOLMTemporaryHome home;
  QProcess vekkaro;

  void start(bool timingLog = false) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (timingLog) environment.insert("QT_LOGGING_RULES", "vekkaro.timing.debug=true");
    environment.insert("HOME", home.qPath());
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    environment.remove("QT_QPA_PLATFORM");
    vekkaro.setProcessEnvironment(environment);
    vekkaro.setProcessChannelMode(QProcess::MergedChannels);
    vekkaro.start(QStringLiteral(VEKKARO_BINARY_PATH), {});
    ASSERT_TRUE(vekkaro.waitForStarted(5000));
  }
  QString output() { return QString::fromLocal8Bit(vekkaro.readAll()); }
  QString preferencesFile() const { return home.qPath() + "/Library/Preferences/Vekkaro.plist"; }
  std::string dataDirectory() const { return home.path() + "/Library/Preferences/Vekkaro"; }

  // Another start of the program with the same home; returns when it has ended.
  struct SecondStart {
    int exitCode;
    QProcess::ExitStatus exitStatus;
    qint64 milliseconds;
    QString output;
  };
  SecondStart startAgain() {
    QProcess second;
    second.setProcessEnvironment(vekkaro.processEnvironment());
    second.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer clock;
    clock.start();
    second.start(QStringLiteral(VEKKARO_BINARY_PATH), {});
    second.waitForFinished(20000);
    const qint64 took = clock.elapsed();
    if (second.state() != QProcess::NotRunning) {
      second.kill();
      second.waitForFinished(3000);
    }
    return {second.exitCode(), second.exitStatus(), took, QString::fromLocal8Bit(second.readAll())};
  }

  // Reads the running program's output until it holds the text.
  bool waitForOutput(QString& seen, const QString& text, int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    while (!seen.contains(text)) {
      if (clock.elapsed() > milliseconds || vekkaro.state() != QProcess::Running) return false;
      vekkaro.waitForReadyRead(100);
      seen += output();
    }
    return true;
  }

  // Whether some process holds the program's lock on the data folder.
  bool lockIsHeld() const {
    const int fd = ::open((dataDirectory() + "/.lock").c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return false;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return held;
  }
};

TEST_F(EndToEndTest, StartsHeadlessWritesItsSettingsAndEndsCleanlyOnSigterm) {
  start();
  ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(preferencesFile()); }, kStartMs)) << output().toStdString();
  EXPECT_TRUE(QFileInfo(home.qPath() + "/Library/Preferences/Vekkaro").isDir());

  QElapsedTimer stopping;
  stopping.start();
  vekkaro.terminate();  // SIGTERM
  ASSERT_TRUE(vekkaro.waitForFinished(kStopMs)) << output().toStdString();
  EXPECT_LT(stopping.elapsed(), kStopMs);
  EXPECT_EQ(vekkaro.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(vekkaro.exitCode(), 0);
  EXPECT_TRUE(output().contains("running offscreen"));
}

TEST_F(EndToEndTest, InterruptAndHangUpEndItCleanlyToo) {
  for (int signal : {SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal);
    QFile::remove(preferencesFile());
    start();
    ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(preferencesFile()); }, kStartMs)) << output().toStdString();
    ::kill(static_cast<pid_t>(vekkaro.processId()), signal);
    ASSERT_TRUE(vekkaro.waitForFinished(kStopMs)) << output().toStdString();
    EXPECT_EQ(vekkaro.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(vekkaro.exitCode(), 0);
  }
}

// The due instant and the wall clock of the first line naming the event.
struct Mark {
  double due = 0;
  double at = 0;
};
std::optional<Mark> markOf(const QString& output, const QString& event) {
  const QRegularExpression line(event + QStringLiteral(" (?:due=([0-9.]+) )?at=([0-9.]+)"));
  const QRegularExpressionMatch match = line.match(output);
  if (!match.hasMatch()) return std::nullopt;
  return Mark{match.captured(1).toDouble(), match.captured(2).toDouble()};
}

// A start under sanitizers on a loaded machine can take seconds, so the alarm
// does not name an instant that might pass before the program is up: it rings
// every three seconds from a reference in the past, and its first ring is at the
// first due second from the second the program is ready in, however long the
// start took.
TEST_F(EndToEndTest, AnAlarmRingsAtItsFirstDueSecondRunsItsCommandAndLeavesItsFileAlone) {
  const QString dataDirectory = home.qPath() + "/Library/Preferences/Vekkaro";
  ASSERT_TRUE(QDir().mkpath(dataDirectory));
  const QString marker = home.qPath() + "/alarm-rang";
  const QString alarmsFile = dataDirectory + "/alarms";

  const double started = TOLMClock::now();
  static constexpr std::int32_t kEveryThreeSeconds[6] = {0, 0, 0, 0, 0, 3};
  auto alarm = std::make_shared<TOLMAlarm>();
  alarm->setAlarmName("Wake up");
  alarm->setAlarmMessage("Time");
  alarm->setSetEnabled(false);
  alarm->setSpecificFireEnabled(false);
  alarm->setMultipleFireEnabled(true);
  alarm->setReferenceDate(TOLMDate::initWithCalendarDate(std::floor(started) - 3600.0));
  alarm->setIntervalDate(TOLMDate::initWithIntArray(kEveryThreeSeconds));
  alarm->setManualSongEnabled(true);
  alarm->setManualSongLocation(std::string(VEKKARO_SOURCE_DIR) + "/resources/sounds/Temple.aiff");
  alarm->setShouldLaunchScripts(true);
  alarm->setScriptsArray({"touch '" + marker.toStdString() + "'"});
  ASSERT_TRUE(TOLMArchiveFile::archiveRootObject_toFile(
      TOLMArchiveObject::list(TOLMArchiveList{TOLMArchiveObject::record(alarm)}), alarmsFile.toStdString()));
  const auto before = TOLMDurableFile::readFile(alarmsFile.toStdString());
  ASSERT_TRUE(before.ok() && before.value().has_value());

  start(/*timingLog=*/true);
  ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(marker); }, kStartMs)) << output().toStdString();

  // Let the music start before stopping it.
  QThread::msleep(300);
  vekkaro.terminate();
  ASSERT_TRUE(vekkaro.waitForFinished(kStopMs)) << output().toStdString();
  EXPECT_EQ(vekkaro.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(vekkaro.exitCode(), 0);

  const auto after = TOLMDurableFile::readFile(alarmsFile.toStdString());
  ASSERT_TRUE(after.ok() && after.value().has_value());
  EXPECT_EQ(*after.value(), *before.value());

  const QString log = output();
  const auto fired = markOf(log, "alarm-timer-fired");
  const auto logged = markOf(log, "message-logged");
  const auto playing = markOf(log, "player-started");
  ASSERT_TRUE(fired && logged && playing) << log.toStdString();
  const double due = fired->due;
  // A due second of the series, not before the second the test began in (an
  // alarm armed during its own due second rings at once, late by the fraction).
  EXPECT_GE(due, std::floor(started));
  EXPECT_NEAR(std::remainder(due - (std::floor(started) - 3600.0), 3.0), 0.0, 1e-3) << log.toStdString();
  std::printf("due second to timer: %.1f ms, to log line: %.1f ms, to player start: %.1f ms\n",
              (fired->at - due) * 1000.0, (logged->at - due) * 1000.0, (playing->at - due) * 1000.0);
  // Never early; the tight goal is measured in release builds, this bound only
  // catches a timer that is plainly late (sanitizer builds are slow).
  EXPECT_GE(fired->at, due);
  EXPECT_LT(playing->at - due, 2.0);
}

TEST_F(EndToEndTest, ASecondStartBringsTheFirstForwardAndEndsLeavingItItsFiles) {
  start(/*timingLog=*/true);
  ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(preferencesFile()); }, 15000)) << output().toStdString();
  const auto settingsBefore = TOLMDurableFile::readFile(preferencesFile().toStdString());
  ASSERT_TRUE(settingsBefore.ok() && settingsBefore.value().has_value());

  const SecondStart second = startAgain();
  EXPECT_EQ(second.exitStatus, QProcess::NormalExit);
  EXPECT_EQ(second.exitCode, 0) << second.output.toStdString();
  EXPECT_LT(second.milliseconds, 2000) << second.output.toStdString();
  EXPECT_TRUE(second.output.contains("already running")) << second.output.toStdString();

  QString seen;
  EXPECT_TRUE(waitForOutput(seen, "alarm-window-requested", 15000)) << seen.toStdString();
  EXPECT_EQ(vekkaro.state(), QProcess::Running);
  EXPECT_TRUE(lockIsHeld()) << "the first still owns the data folder";
  const auto settingsAfter = TOLMDurableFile::readFile(preferencesFile().toStdString());
  ASSERT_TRUE(settingsAfter.ok() && settingsAfter.value().has_value());
  EXPECT_EQ(*settingsAfter.value(), *settingsBefore.value()) << "the second start wrote nothing";

  vekkaro.terminate();
  ASSERT_TRUE(vekkaro.waitForFinished(3000));
  EXPECT_EQ(vekkaro.exitCode(), 0);
  EXPECT_FALSE(lockIsHeld()) << "released at exit";
}

TEST_F(EndToEndTest, AStartAfterACrashTakesOverAndAnswersTheNext) {
  start();
  ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(preferencesFile()); }, 15000)) << output().toStdString();
  const std::string socket = TOLMSingleInstance::socketPathFor(dataDirectory());
  ASSERT_TRUE(QFileInfo::exists(QString::fromStdString(socket))) << socket;
  vekkaro.kill();  // SIGKILL: the socket file stays behind
  ASSERT_TRUE(vekkaro.waitForFinished(3000));
  ASSERT_TRUE(QFileInfo::exists(QString::fromStdString(socket)));

  start(/*timingLog=*/true);
  ASSERT_TRUE(waitFor([&] { return lockIsHeld(); }, 15000)) << output().toStdString();
  QString seen;
  const SecondStart third = startAgain();
  EXPECT_EQ(third.exitCode, 0) << third.output.toStdString();
  EXPECT_TRUE(third.output.contains("already running")) << third.output.toStdString();
  EXPECT_TRUE(waitForOutput(seen, "alarm-window-requested", 15000)) << seen.toStdString();
  EXPECT_EQ(vekkaro.state(), QProcess::Running);

  vekkaro.terminate();
  ASSERT_TRUE(vekkaro.waitForFinished(3000));
  EXPECT_EQ(vekkaro.exitCode(), 0);
}

// Kills a writer of the settings and alarms files at random moments of its
// writing; every start first checks what the killed one left.
// VEKKARO_KILL_ROUNDS sets how many (700 were run by hand; CI runs 30).
TEST_F(EndToEndTest, KillsDuringWritesNeverLeaveATornFile) {
  const int rounds =
      qEnvironmentVariableIsSet("VEKKARO_KILL_ROUNDS") ? qEnvironmentVariableIntValue("VEKKARO_KILL_ROUNDS") : 30;
  const std::string folder = home.path() + "/writes";
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder)));
  std::mt19937 random(20260101);
  std::uniform_int_distribution<int> delay(0, 150);
  QDir writes(QString::fromStdString(folder));
  QSet<QString> interrupted;  // temporary files of writes a kill cut short
  for (int round = 0; round < rounds; ++round) {
    QProcess writer;
    writer.setProcessChannelMode(QProcess::MergedChannels);
    writer.start(QStringLiteral(VEKKARO_WRITER_PATH), {QString::fromStdString(folder)});
    ASSERT_TRUE(writer.waitForStarted(5000));
    // It checks what the last one left before it starts writing.
    QString said;
    while (!said.contains("checked") && writer.waitForReadyRead(20000)) {
      said += QString::fromLocal8Bit(writer.readAll());
    }
    writer.waitForFinished(0);
    said += QString::fromLocal8Bit(writer.readAll());
    ASSERT_TRUE(said.contains("checked")) << "round " << round << ": " << said.toStdString();
    writer.waitForFinished(delay(random));
    ASSERT_EQ(writer.state(), QProcess::Running) << "round " << round;
    ::kill(static_cast<pid_t>(writer.processId()), SIGKILL);
    writer.waitForFinished(5000);
    for (const QString& name : writes.entryList({"*.tmp-*"}, QDir::Files)) interrupted.insert(name);
  }

  // What the last one left reads back; its temporary files, once stale, go at the next load.
  for (const QString& name : writes.entryList({"*.tmp-*"}, QDir::Files)) {
    const std::string path = folder + "/" + name.toStdString();
    const timespec hourAgo[2] = {{std::time(nullptr) - 3600, 0}, {std::time(nullptr) - 3600, 0}};
    ::utimensat(AT_FDCWD, path.c_str(), hourAgo, 0);
  }
  std::printf("%d kills during writes, %lld of them inside a write of the file itself\n", rounds,
              static_cast<long long>(interrupted.size()));
  TOLMDefaultsStore settings(folder + "/Vekkaro.plist", nullptr);
  EXPECT_TRUE(settings.load().ok());
  TOLMDataFile alarms(folder + "/alarms", nullptr, [] { return TOLMResult<TOLMDataFile::Bytes>::success({}); },
                      [](const TOLMDataFile::Bytes& bytes) {
                        const auto root = TOLMUnarchiver::unarchiveObjectWithData(bytes);
                        return root ? TOLMStatus::success() : TOLMStatus::failure(root.error());
                      },
                      {});
  EXPECT_TRUE(alarms.load().usable());
  EXPECT_TRUE(writes.entryList({"*.tmp-*"}, QDir::Files).isEmpty());
  EXPECT_TRUE(writes.entryList({"*.unreadable-*"}, QDir::AllEntries | QDir::System).isEmpty());
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
