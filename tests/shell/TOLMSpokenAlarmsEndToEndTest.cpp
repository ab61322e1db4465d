// Several alarms with spoken messages due in the same second, and one more
// while they are spoken: the built program, with a real speech engine on a
// private sound server, rings every one of them and keeps running.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "dates/TOLMClock.h"
#include "firing/TOLMSinkRecording.h"
#include "shell/TOLMProgramFiles.h"
#include "support/TOLMRunningProgram.h"
#include "support/TOLMTemporaryHome.h"
#include "support/TOLMToneFile.h"

#ifndef VEKKARO_BINARY_PATH
#error "VEKKARO_BINARY_PATH must name the built program"
#endif

namespace {

struct Case {
  int together;        // alarms due in the same second
  const char* engine;  // the speech engine the program finds
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.together << " together, " << c.engine; }

class SpokenAlarms : public ::testing::TestWithParam<Case> {
 protected:
  QString marker(int i) const { return home.qPath() + "/rang-" + QString::number(i); }

  TOLMTemporaryHome home;
  TOLMPrivateSoundServer sound;
  TOLMRunningProgram program;
};

TEST_P(SpokenAlarms, AllRingAndTheProgramKeepsRunning) {
  ASSERT_TRUE(sound.ready()) << "no PulseAudio server could be started";
  const QString song = home.qPath() + "/song.wav";
  ASSERT_TRUE(writeToneFile(song, 1.0));
  const double due = std::ceil(TOLMClock::now()) + 10.0;
  const int count = GetParam().together;
  std::vector<std::shared_ptr<TOLMAlarm>> alarms;
  for (int i = 0; i <= count; ++i) {
    // The last one comes while the others' messages are spoken.
    auto alarm = alarmAt("Alarm " + std::to_string(i), "This is alarm number " + std::to_string(i) + " speaking",
                         i < count ? due : due + 2.0);
    alarm->setManualSongEnabled(true);
    alarm->setManualSongLocation(song.toStdString());
    alarm->setShouldLaunchScripts(true);
    alarm->setScriptsArray({"touch '" + marker(i).toStdString() + "'"});
    alarms.push_back(alarm);
  }
  ASSERT_TRUE(writeAlarmsFile(home.qPath(), alarms));

  QProcessEnvironment environment = TOLMRunningProgram::environmentFor(home.qPath(), /*timingLog=*/true);
  const QProcessEnvironment server = sound.environment();
  for (const char* name : {"XDG_RUNTIME_DIR", "PULSE_SERVER"}) environment.insert(name, server.value(name));
  if (std::string(GetParam().engine) == "flite") {
    // No speech service where the program looks for one: it falls back to Flite.
    environment.insert("SPEECHD_ADDRESS", "unix_socket:" + sound.runtimeDirectory() + "/no-speech-service");
  }
  ASSERT_TRUE(program.start(QStringLiteral(VEKKARO_BINARY_PATH), {}, environment));

  const auto allRang = [&] {
    for (int i = 0; i <= count; ++i) {
      if (!QFileInfo::exists(marker(i))) return false;
    }
    return true;
  };
  TOLMRunningProgram::waitFor([&] { return allRang() || !program.isRunning(); },
                              static_cast<int>((due - TOLMClock::now() + 20.0) * 1000));
  ASSERT_TRUE(program.isRunning()) << program.output().toStdString();
  ASSERT_TRUE(allRang()) << "not every alarm rang\n" << program.output().toStdString();
  // The messages are spoken (and cut off) meanwhile.
  TOLMRunningProgram::waitFor([] { return false; }, 6000);
  ASSERT_TRUE(program.isRunning()) << program.output().toStdString();
  EXPECT_TRUE(program.terminate()) << program.output().toStdString();

  const QString log = program.output();
  EXPECT_TRUE(log.contains(QStringLiteral("speech-engine at=")) &&
              log.contains(QStringLiteral("name=") + GetParam().engine))
      << log.toStdString();
  EXPECT_GE(log.count(QStringLiteral("speech-started")), 2);
  if (std::string(GetParam().engine) == "speech-dispatcher") {
    // Each message spoken or cut off, and the service answered every time.
    EXPECT_EQ(log.count(QStringLiteral("speech-ended")), log.count(QStringLiteral("speech-started")));
    EXPECT_FALSE(log.contains(QStringLiteral("speech-failed"))) << log.toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(Counts, SpokenAlarms,
                         ::testing::Values(Case{2, "speech-dispatcher"}, Case{3, "speech-dispatcher"},
                                           Case{4, "speech-dispatcher"}, Case{2, "flite"}, Case{3, "flite"},
                                           Case{4, "flite"}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return std::to_string(info.param.together) + "Together" +
                                  (std::string(info.param.engine) == "flite" ? "WithFlite" : "WithSpeechDispatcher");
                         });

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
