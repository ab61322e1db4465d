// The real media framework, shell and sound server, once each.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDataStream>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QStandardPaths>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <memory>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "firing/TOLMCommandLauncher.h"
#include "firing/TOLMLinuxSystemVolume.h"
#include "firing/TOLMGStreamerMusicPlayer.h"
#include "firing/TOLMQtSpeechEngine.h"
#include "firing/TOLMSerialSpeaker.h"
#include "firing/TOLMSpeechDispatcherEngine.h"
#include "firing/TOLMSinkRecording.h"
#include "firing/TOLMShellCommandRunner.h"
#include "platform/TOLMNotificationCenter.h"
#include "platform/TOLMQtRunLoop.h"
#include "support/TOLMToneFile.h"

namespace {

// Runs the event loop until the condition holds or the time is up.
bool waitUntil(const std::function<bool()>& condition, int milliseconds) {
  QDeadlineTimer deadline(milliseconds);
  while (!condition()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
  }
  return true;
}

std::string readFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll().toStdString();
}

// Keeps the event loop going for the given time.
void runFor(int milliseconds) { waitUntil([] { return false; }, milliseconds); }

constexpr int heard = 2000;   // a tone at full volume peaks near 19660
constexpr int silence = 100;  // the null sink's monitor is exactly 0 when nothing plays

// The real player on a private sound server, with what its sink plays recorded.
class RealPlayer : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!sound.ready()) GTEST_SKIP() << "no PulseAudio server could be started";
    ASSERT_TRUE(recorder.start(sound));
    player.setFailureHandler([this](const QUrl&, const std::string& reason) { failures.push_back(reason); });
  }
  QString tone(const QString& name, double seconds) {
    const QString path = dir.filePath(name);
    EXPECT_TRUE(writeToneFile(path, seconds));
    return path;
  }
  // Plays the file to its end; the recording's marks before and after.
  std::pair<std::size_t, std::size_t> playToTheEnd(const QString& path, int timeoutMilliseconds = 20000) {
    const std::size_t before = recorder.mark();
    player.play(QUrl::fromLocalFile(path));
    EXPECT_TRUE(player.isPlaying());
    EXPECT_TRUE(waitUntil([&] { return !player.isPlaying(); }, timeoutMilliseconds));
    return {before, recorder.mark()};
  }

  QTemporaryDir dir;
  TOLMPrivateSoundServer sound;
  // The player's output goes to the private server.
  TOLMScopedEnvironment server{"PULSE_SERVER", sound.server()};
  TOLMSinkRecorder recorder{dir.filePath(QStringLiteral("sink.raw"))};
  TOLMGStreamerMusicPlayer player;
  std::vector<std::string> failures;
};

TEST_F(RealPlayer, EveryPlayIsHeardAndStopSilencesTheSongUntilStartResumesIt) {
  const QString shortTone = tone(QStringLiteral("short.wav"), 0.6);
  std::vector<std::pair<std::size_t, std::size_t>> plays;
  for (int round = 0; round < 6; ++round) {
    plays.push_back(playToTheEnd(shortTone));
    runFor(round % 2 ? 1500 : 300);  // pauses of both kinds between songs
  }

  const QString longTone = tone(QStringLiteral("long.wav"), 3.0);
  const std::size_t played = recorder.mark();
  player.play(QUrl::fromLocalFile(longTone));
  runFor(800);
  const std::size_t stopped = recorder.mark();
  player.stop();
  EXPECT_FALSE(player.isPlaying());
  runFor(1000);
  const std::size_t started = recorder.mark();
  player.start();
  EXPECT_TRUE(player.isPlaying());
  ASSERT_TRUE(waitUntil([&] { return !player.isPlaying(); }, 20000));
  runFor(300);
  recorder.stop();

  const std::vector<std::int16_t> samples = recorder.samples();
  const std::size_t tail = TOLMSinkRecorder::samplesIn(0.3);
  for (std::size_t i = 0; i < plays.size(); ++i) {
    const int peak = peakOf(samples, plays[i].first, plays[i].second + tail);
    std::printf("play %zu: peak %d\n", i + 1, peak);
    EXPECT_GT(peak, heard) << "play " << i + 1 << " was not heard";
  }
  EXPECT_GT(peakOf(samples, played, stopped), heard);
  const int afterStop = peakOf(samples, stopped + TOLMSinkRecorder::samplesIn(0.1), started);
  std::printf("from 100 ms after stop to start: peak %d\n", afterStop);
  EXPECT_LT(afterStop, silence) << "still sounding 100 ms after stop";
  // Resumed where it stopped: about 2.2 s of the 3 s song are left.
  const auto resumed = soundBursts(samples, heard, 0.2, started);
  ASSERT_EQ(resumed.size(), 1u);
  EXPECT_NEAR(resumed.front().seconds(), 2.2, 0.3);
  EXPECT_TRUE(failures.empty()) << failures.front();
}

TEST_F(RealPlayer, VolumeDuckingAndRateReachTheOutput) {
  const QString path = tone(QStringLiteral("tone.wav"), 1.0);
  struct Case {
    float volume;
    float duck;
    float rate;
    double expectedSeconds;
  };
  const std::vector<Case> cases = {
      {1.0f, 1.0f, 1.0f, 1.0},
      {0.25f, 1.0f, 1.0f, 1.0},
      {1.0f, 0.2f, 1.0f, 1.0},
      {1.0f, 1.0f, 2.0f, 0.5},
      {1.0f, 1.0f, 0.5f, 2.0},
  };
  std::vector<std::pair<std::size_t, std::size_t>> plays;
  for (const Case& c : cases) {
    player.setVolume(c.volume);
    player.setDuckFactor(c.duck);
    player.setRate(c.rate);
    plays.push_back(playToTheEnd(path));
    runFor(300);
  }
  EXPECT_EQ(player.volume(), 1.0f);  // ducking leaves the volume alone
  recorder.stop();

  const std::vector<std::int16_t> samples = recorder.samples();
  std::vector<TOLMSoundBurst> heardPlays;
  for (const auto& [from, to] : plays) {
    const auto bursts = soundBursts(samples, silence, 0.2, from, to + TOLMSinkRecorder::samplesIn(0.3));
    ASSERT_EQ(bursts.size(), 1u);
    heardPlays.push_back(bursts.front());
  }
  const double full = heardPlays[0].peak;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    std::printf("volume %.2f duck %.2f rate %.1f: peak %d, %.2f s\n", cases[i].volume, cases[i].duck,
                cases[i].rate, heardPlays[i].peak, heardPlays[i].seconds());
    // At another rate the seek leaves a step in the wave, which the sound
    // server's resampler rings over: only the length counts there.
    if (cases[i].rate == 1.0f) {
      EXPECT_NEAR(heardPlays[i].peak / full, cases[i].volume * cases[i].duck, 0.05);
    }
    EXPECT_NEAR(heardPlays[i].seconds(), cases[i].expectedSeconds, 0.25);
  }
  EXPECT_TRUE(failures.empty()) << failures.front();
}

TEST_F(RealPlayer, ARateRampFromTheSlowestRateKeepsTheSongGoingToItsEnd) {
  const QString path = tone(QStringLiteral("tone.wav"), 1.0);
  player.setRate(0.0f);  // held at the slowest rate, never frozen or reversed
  player.play(QUrl::fromLocalFile(path));
  runFor(1000);
  EXPECT_TRUE(player.isPlaying());
  // Steps of a ramp: five a second, up to normal speed.
  for (float rate = 0.01f; rate < 1.0f; rate += 0.2f) {
    player.setRate(rate);
    runFor(200);
  }
  player.setRate(1.0f);
  EXPECT_TRUE(waitUntil([&] { return !player.isPlaying(); }, 5000));
  recorder.stop();
  EXPECT_GT(peakOf(recorder.samples(), 0, SIZE_MAX), heard);
  EXPECT_TRUE(failures.empty()) << failures.front();
}

TEST(RealPlayerFailure, AFileThatIsNoSongIsReportedAndDoesNotPlay) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("notes.wav"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("this is a shopping list, not a song\n");
  file.close();

  TOLMGStreamerMusicPlayer player;
  std::vector<std::string> failures;
  player.setFailureHandler([&](const QUrl&, const std::string& reason) { failures.push_back(reason); });
  player.play(QUrl::fromLocalFile(path));
  EXPECT_TRUE(waitUntil([&] { return !failures.empty(); }, 20000));
  EXPECT_FALSE(player.isPlaying());
}

// A song whose data stops coming (here a pipe nobody writes to) never moves:
// the player builds it again once, then gives up and says so, so the alarm's
// turn goes on instead of ringing in silence.
TEST(RealPlayerFailure, ASongThatStopsMovingIsPlayedAgainOnceThenReported) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  TOLMGStreamerMusicPlayer player;
  std::vector<std::string> failures;
  player.setFailureHandler([&](const QUrl&, const std::string& reason) { failures.push_back(reason); });
  player.play(QUrl(QStringLiteral("fd://%1").arg(ends[0])));
  ASSERT_TRUE(player.isPlaying());
  for (int check = 1; check < TOLMGStreamerMusicPlayer::stalledChecks; ++check) player.checkProgress();
  EXPECT_TRUE(player.isPlaying()) << "a moment's wait is no stall";
  player.checkProgress();  // stalled: played again
  EXPECT_TRUE(player.isPlaying());
  EXPECT_TRUE(failures.empty());
  for (int check = 0; check < TOLMGStreamerMusicPlayer::stalledChecks; ++check) player.checkProgress();
  EXPECT_FALSE(player.isPlaying());
  EXPECT_EQ(failures, std::vector<std::string>{"it stopped making sound"});
  ::close(ends[1]);
  ::close(ends[0]);
}

// Each engine speaks into a private sound server while a song plays, with
// messages arriving together and a stop, as alarms bring them.
class RealSpeech : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    if (!sound.ready()) GTEST_SKIP() << "no PulseAudio server could be started";
    ASSERT_TRUE(recorder.start(sound));
    std::string whyNot;
    if (std::string(GetParam()) == "speech-dispatcher") {
      probe = TOLMSpeechDispatcherEngine::open(whyNot);
    } else {
      probe = TOLMQtSpeechEngine::open(QStringLiteral("flite"), whyNot);
    }
    if (!probe) GTEST_SKIP() << whyNot;
    speaker.setFailureHandler([this](const std::string& reason) { failures.push_back(reason); });
    speaker.setSpeakingHandler([this](bool speaking) { player.setDuckFactor(speaking ? 0.2f : 1.0f); });
  }

  QTemporaryDir dir;
  TOLMPrivateSoundServer sound;
  // Speech, its service and the song reach the private server.
  TOLMScopedEnvironment server{"PULSE_SERVER", sound.server()};
  TOLMScopedEnvironment runtime{"XDG_RUNTIME_DIR", sound.runtimeDirectory()};
  TOLMSinkRecorder recorder{dir.filePath(QStringLiteral("sink.raw"))};
  TOLMNotificationCenter center;
  TOLMQtRunLoop loop{center};
  std::unique_ptr<TOLMSpeechEngine> probe;
  TOLMSerialSpeaker speaker{loop, [this](std::string&) { return std::move(probe); }};
  TOLMGStreamerMusicPlayer player;
  std::vector<std::string> failures;
};

TEST_P(RealSpeech, MessagesArrivingTogetherOverASongAreSpokenOneAtATimeAndStopEndsThem) {
  const QString song = dir.filePath(QStringLiteral("song.wav"));
  ASSERT_TRUE(writeToneFile(song, 8.0));
  player.play(QUrl::fromLocalFile(song));
  runFor(500);

  const std::size_t together = recorder.mark();
  // As three alarms due in the same second bring them: a stop and a message each.
  for (const char* message : {"Wake up", "The tea is ready", "Leave now for the train"}) {
    speaker.stopSpeaking();
    EXPECT_TRUE(speaker.say(message));
  }
  ASSERT_TRUE(waitUntil([&] { return !speaker.isSpeaking(); }, 30000));
  const std::size_t spoken = recorder.mark();
  EXPECT_EQ(player.duckFactor(), 1.0f);

  speaker.say("This message is long, and it is cut off before it could ever end");
  runFor(700);
  const std::size_t stopped = recorder.mark();
  speaker.stopSpeaking();
  ASSERT_TRUE(waitUntil([&] { return !speaker.isSpeaking(); }, 10000));
  runFor(800);
  const std::size_t after = recorder.mark();
  player.stop();
  recorder.stop();

  // The tone alone peaks near 19660, held low near 3930: louder is speech.
  const std::vector<std::int16_t> samples = recorder.samples();
  const int speech = 8000;
  const auto bursts = soundBursts(samples, speech, 0.3, together, spoken);
  std::printf("%s: %zu burst(s) of speech, the loudest %d; failures: %s\n", GetParam(), bursts.size(),
              bursts.empty() ? 0 : bursts.front().peak, failures.empty() ? "none" : failures.front().c_str());
  if (std::string(GetParam()) == "flite" && !failures.empty()) {
    // Qt 6.4's Flite engine on PulseAudio often ends an utterance with "Audio
    // streaming error" before a sound is heard; what matters then is that it
    // is told and that nothing is left held low or hanging.
    EXPECT_EQ(player.duckFactor(), 1.0f);
  } else {
    EXPECT_FALSE(bursts.empty()) << "nothing was spoken over the song";
    EXPECT_GT(peakOf(samples, spoken, stopped), speech) << "the long message was not heard";
    EXPECT_TRUE(failures.empty()) << failures.front();
  }
  // A little after the stop only the song is left, back at full volume.
  const int rest = peakOf(samples, stopped + TOLMSinkRecorder::samplesIn(0.4), after);
  EXPECT_GT(rest, 15000);
  EXPECT_LT(rest, 21000);
}

INSTANTIATE_TEST_SUITE_P(Engines, RealSpeech, ::testing::Values("speech-dispatcher", "flite"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param) == "flite" ? std::string("Flite")
                                                                     : std::string("SpeechDispatcher");
                         });

TEST(RealShell, CommandsRunInOrderWhileTheEventLoopGoesOn) {
  QTemporaryDir dir;
  const QString out = dir.filePath(QStringLiteral("out"));
  std::string o(1, '\'');  // appended piece by piece: GCC 12 warns falsely on "literal" + std::string
  o += out.toStdString();
  o += '\'';
  TOLMNotificationCenter center;
  TOLMQtRunLoop loop(center);
  TOLMShellCommandRunner runner;
  std::vector<std::string> problems;
  TOLMCommandLauncher launcher(runner, [&](const std::string& line) { problems.push_back(line); });

  int ticksDuringSleep = 0;
  auto ticker = loop.scheduledTimerWithTimeInterval(
      0.05, [&](TOLMTimer&) { ticksDuringSleep += readFile(out) == "one\n" ? 1 : 0; }, {}, true);

  launcher.launchTasksForCommandArray({
      "echo one >> " + o + "; sleep 1",
      "echo two >> " + o,
      // No terminal to read from: standard input is the null device.
      "[ \"$(readlink /proc/self/fd/0)\" = /dev/null ] && echo quiet-stdin >> " + o,
  });
  launcher.launchTasksForCommandArray({"exit 3", "no-such-command-vekkaro"});

  ASSERT_TRUE(waitUntil([&] { return launcher.runningListCount() == 0; }, 20000));
  ticker->invalidate();
  EXPECT_EQ(readFile(out), "one\ntwo\nquiet-stdin\n");
  EXPECT_GE(ticksDuringSleep, 5);  // timers kept firing while the shell slept
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_NE(problems[0].find("\"exit 3\" failed: exit status 3"), std::string::npos) << problems[0];
  EXPECT_NE(problems[1].find("exit status 127"), std::string::npos) << problems[1];
  EXPECT_NE(problems[1].find("not found"), std::string::npos) << problems[1];
}

// Alive and not merely waiting to be collected by its parent.
bool processIsAlive(pid_t pid) {
  const std::string stat = readFile(QStringLiteral("/proc/%1/stat").arg(pid));
  const std::size_t close = stat.rfind(')');
  if (close == std::string::npos || close + 2 >= stat.size()) return false;
  const char state = stat[close + 2];
  return state != 'Z' && state != 'X';
}

pid_t pidIn(const QString& path) { return static_cast<pid_t>(std::atol(readFile(path).c_str())); }

// At quit a command still running ends with everything it started, even what
// ignores SIGTERM; only what left the command's session lives on.
TEST(RealShell, AtQuitACommandStillRunningEndsWithAllItStarted) {
  struct Case {
    const char* label;
    const char* command;  // writes the process ids to the files named below
    std::vector<const char*> ended;
    std::vector<const char*> detached;
  };
  const std::vector<Case> cases = {
      {"compound line", "sleep 100 & echo $! > bg; sleep 101 & echo $! > fg; echo $$ > sh; wait", {"bg", "fg", "sh"},
       {}},
      {"deaf to SIGTERM", "trap '' TERM; sleep 100 & echo $! > bg; echo $$ > sh; wait", {"bg", "sh"}, {}},
      {"left its session", "setsid -f sh -c 'echo $$ > away; exec sleep 100'; sleep 100 & echo $! > bg; wait", {"bg"},
       {"away"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    QTemporaryDir dir;
    auto runner = std::make_unique<TOLMShellCommandRunner>();
    bool completed = false;
    runner->runCommand("cd '" + dir.path().toStdString() + "' && { " + c.command + "; }",
                       [&](const TOLMStatus&) { completed = true; });
    const auto written = [&] {
      for (const auto& names : {c.ended, c.detached}) {
        for (const char* name : names) {
          if (pidIn(dir.filePath(name)) <= 0) return false;
        }
      }
      return true;
    };
    ASSERT_TRUE(waitUntil(written, 20000));
    for (const char* name : c.ended) EXPECT_TRUE(processIsAlive(pidIn(dir.filePath(name)))) << name;

    runner.reset();  // the program quits
    EXPECT_FALSE(completed);  // nobody is told
    for (const char* name : c.ended) EXPECT_FALSE(processIsAlive(pidIn(dir.filePath(name)))) << name;
    for (const char* name : c.detached) {
      const pid_t pid = pidIn(dir.filePath(name));
      EXPECT_TRUE(processIsAlive(pid)) << name;
      ::kill(pid, SIGKILL);
    }
  }
}

TEST(RealSystemVolume, UnmutesTheDefaultSinkAndSetsItToFullVolume) {
  TOLMPrivateSoundServer sound;
  if (!sound.ready()) GTEST_SKIP() << "no PulseAudio server could be started";
  ASSERT_TRUE(sound.pactl({"set-sink-mute", "@DEFAULT_SINK@", "1"}));
  ASSERT_TRUE(sound.pactl({"set-sink-volume", "@DEFAULT_SINK@", "30%"}));

  // The commands reach the private server through the inherited environment.
  const char* oldServer = std::getenv("PULSE_SERVER");
  const std::optional<std::string> saved = oldServer ? std::optional<std::string>(oldServer) : std::nullopt;
  ::setenv("PULSE_SERVER", sound.server().toLocal8Bit().constData(), 1);

  TOLMLinuxSystemVolume volume(std::make_unique<TOLMShellCommandRunner>());
  std::optional<TOLMStatus> outcome;
  volume.unmuteAndRaiseToFull([&](const TOLMStatus& status) { outcome = status; });
  const bool finished = waitUntil([&] { return outcome.has_value(); }, 20000);
  if (saved) {
    ::setenv("PULSE_SERVER", saved->c_str(), 1);
  } else {
    ::unsetenv("PULSE_SERVER");
  }

  ASSERT_TRUE(finished);
  EXPECT_TRUE(*outcome) << outcome->error();
  EXPECT_EQ(sound.pactl({"get-sink-mute", "@DEFAULT_SINK@"}).value_or(""), "Mute: no\n");
  const std::string level = sound.pactl({"get-sink-volume", "@DEFAULT_SINK@"}).value_or("");
  EXPECT_NE(level.find("/ 100% /"), std::string::npos) << level;
  EXPECT_EQ(level.find("/  30% /"), std::string::npos) << level;
}

}  // namespace
