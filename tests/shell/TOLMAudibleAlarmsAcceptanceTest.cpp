// Acceptance: the built program, on an X display and a private sound server,
// rings two alarms the way a user hears them. What the sound server's sink
// played is recorded and judged, not what the program says it did: every play
// of both alarms is heard, the Snooze and Stop buttons (clicked with xdotool)
// silence the music within 100 ms, the snooze ends with the music back, and
// the spoken message is heard over the music, which is held low meanwhile.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <optional>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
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

constexpr int heard = 2000;   // the songs peak near 19660, near 3930 while held low
constexpr int silence = 100;  // the null sink's monitor is exactly 0 when nothing plays
constexpr double songSeconds = 1.5;
constexpr double pauseSeconds = 2.0;
constexpr double frequencyA = 440.0;
constexpr double frequencyB = 660.0;

// The program under test: the one built here, unless the environment names
// another (to run this test against an older build).
QString programPath() {
  if (const char* other = std::getenv("VEKKARO_PROGRAM_UNDER_TEST"); other && *other) return QString::fromLocal8Bit(other);
  return QStringLiteral(VEKKARO_BINARY_PATH);
}

// An X server of its own on a free display.
class VirtualDisplay {
 public:
  VirtualDisplay() {
    xvfb_.start(QStringLiteral("Xvfb"), {"-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
    if (!xvfb_.waitForStarted(5000)) return;
    QElapsedTimer clock;
    clock.start();
    while (!xvfb_.canReadLine() && clock.elapsed() < 15000) xvfb_.waitForReadyRead(200);
    const QString number = QString::fromLatin1(xvfb_.readLine()).trimmed();
    if (!number.isEmpty()) name_ = ":" + number;
  }
  ~VirtualDisplay() {
    xvfb_.terminate();
    if (!xvfb_.waitForFinished(5000)) xvfb_.kill();
  }
  const QString& name() const { return name_; }

  // xdotool on this display; its output, or none on failure.
  std::optional<QString> xdotool(const QStringList& arguments) const {
    QProcess p;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), name_);
    p.setProcessEnvironment(environment);
    p.start(QStringLiteral("xdotool"), arguments);
    if (!p.waitForFinished(10000) || p.exitCode() != 0) return std::nullopt;
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
  }

  // Clicks a point given from the lower right corner of the window named.
  bool clickFromLowerRight(const QString& windowName, int fromRight, int fromBottom) const {
    const QString window = xdotool({"search", "--name", "^" + windowName + "$"}).value_or("").section('\n', 0, 0);
    if (window.isEmpty()) return false;
    const QString geometry = xdotool({"getwindowgeometry", "--shell", window}).value_or("");
    const int width = QRegularExpression("WIDTH=(\\d+)").match(geometry).captured(1).toInt();
    const int height = QRegularExpression("HEIGHT=(\\d+)").match(geometry).captured(1).toInt();
    if (width == 0 || height == 0) return false;
    return xdotool({"mousemove", "--window", window, QString::number(width - fromRight),
                    QString::number(height - fromBottom), "click", "1"})
        .has_value();
  }

 private:
  QProcess xvfb_;
  QString name_;
};

// The message window's buttons sit in its lower right corner: Clear, Snooze,
// Stop, each 80 pixels wide, 6 apart, 11 from the edges (Qt's Fusion style).
constexpr int stopFromRight = 11 + 40;
constexpr int snoozeFromRight = 11 + 80 + 6 + 40;
constexpr int buttonsFromBottom = 11 + 12;

// A 16-bit mono AIFF file holding a sine tone (the format of the program's
// own sounds).
bool writeAiffTone(const QString& path, double seconds, double frequency, int sampleRate = 22050) {
  const auto frames = static_cast<std::uint32_t>(seconds * sampleRate);
  QByteArray bytes;
  const auto u32 = [&bytes](std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes.append(static_cast<char>((v >> shift) & 0xff));
  };
  const auto u16 = [&bytes](std::uint16_t v) {
    bytes.append(static_cast<char>(v >> 8));
    bytes.append(static_cast<char>(v & 0xff));
  };
  bytes.append("FORM");
  u32(4 + 26 + 16 + frames * 2);
  bytes.append("AIFFCOMM");
  u32(18);
  u16(1);  // mono
  u32(frames);
  u16(16);
  // The rate as an 80-bit extended float: exponent, then a 64-bit mantissa.
  int exponent = 0;
  while ((std::uint64_t{1} << (exponent + 1)) <= static_cast<std::uint64_t>(sampleRate)) ++exponent;
  u16(static_cast<std::uint16_t>(16383 + exponent));
  const std::uint64_t mantissa = static_cast<std::uint64_t>(sampleRate) << (63 - exponent);
  u32(static_cast<std::uint32_t>(mantissa >> 32));
  u32(static_cast<std::uint32_t>(mantissa & 0xffffffffu));
  bytes.append("SSND");
  u32(8 + frames * 2);
  u32(0);
  u32(0);
  for (std::uint32_t i = 0; i < frames; ++i) {
    u16(static_cast<std::uint16_t>(
        static_cast<std::int16_t>(0.6 * 32767.0 * std::sin(2.0 * M_PI * frequency * i / sampleRate))));
  }
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

struct Play {
  QString song;
  double at;
};

std::vector<Play> songStarts(const QString& log) {
  std::vector<Play> plays;
  const QRegularExpression line(QStringLiteral("player-started at=([0-9.]+) song=(\\S+)"));
  for (auto it = line.globalMatch(log); it.hasNext();) {
    const auto match = it.next();
    plays.push_back({match.captured(2), match.captured(1).toDouble()});
  }
  return plays;
}

// Amplitude of one frequency in a stretch of samples (Goertzel).
double toneAmplitude(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t count, double frequency) {
  const double coefficient = 2.0 * std::cos(2.0 * M_PI * frequency / TOLMSinkRecorder::sampleRate);
  double previous = 0.0;
  double beforePrevious = 0.0;
  for (std::size_t i = from; i < from + count && i < samples.size(); ++i) {
    const double current = samples[i] + coefficient * previous - beforePrevious;
    beforePrevious = previous;
    previous = current;
  }
  const double power = previous * previous + beforePrevious * beforePrevious - coefficient * previous * beforePrevious;
  return 2.0 * std::sqrt(std::max(power, 0.0)) / static_cast<double>(count);
}

// What is left of a stretch once the tone is taken out: speech, here.
double residualLevel(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t count, double tone) {
  double sum = 0.0;
  for (std::size_t i = from; i < from + count && i < samples.size(); ++i) sum += static_cast<double>(samples[i]) * samples[i];
  return std::sqrt(std::max(sum / static_cast<double>(count) - tone * tone / 2.0, 0.0));
}

class AudibleAlarms : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* tool : {"Xvfb", "xdotool", "pulseaudio", "parec"}) {
      if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) GTEST_SKIP() << tool << " is missing";
    }
    ASSERT_TRUE(sound.ready()) << "no PulseAudio server could be started";
    ASSERT_FALSE(display.name().isEmpty()) << "Xvfb did not start";
    songA = home.qPath() + "/a.aiff";
    songB = home.qPath() + "/b.aiff";
    ASSERT_TRUE(writeAiffTone(songA, songSeconds, frequencyA));
    ASSERT_TRUE(writeAiffTone(songB, songSeconds, frequencyB));
    ASSERT_TRUE(writePreferences(home.qPath(), [](TOLMDefaultsStore& store) { store.setFloat("snoozeTime", 1); }));
  }
  void TearDown() override {
    if (program.isRunning()) program.terminate();
    recorder.stop();
    // For a look at the sound afterwards: 16-bit mono, 44100 Hz, raw.
    if (const char* keep = std::getenv("VEKKARO_KEEP_RECORDING"); keep && *keep) {
      QFile::remove(QString::fromLocal8Bit(keep));
      QFile::copy(scratch.filePath(QStringLiteral("sink.raw")), QString::fromLocal8Bit(keep));
    }
  }

  std::shared_ptr<TOLMAlarm> musicAlarm(const std::string& name, const std::string& message, double due,
                                        const QString& song) const {
    auto alarm = alarmAt(name, message, due);
    alarm->setManualSongEnabled(true);
    alarm->setManualSongLocation(song.toStdString());
    alarm->setSecondsBetweenSongs(static_cast<int>(pauseSeconds));
    return alarm;
  }

  void start() {
    ASSERT_TRUE(recorder.start(sound));
    QProcessEnvironment environment = sound.environment();
    environment.insert("HOME", home.qPath());
    environment.insert("DISPLAY", display.name());
    environment.insert("QT_QPA_PLATFORM", "xcb");
    environment.insert("QT_LOGGING_RULES", "vekkaro.timing.debug=true");
    environment.remove("WAYLAND_DISPLAY");
    ASSERT_TRUE(program.start(programPath(), {}, environment));
  }

  // Keeps time and recording lined up while waiting for the condition.
  bool pumpUntil(const std::function<bool()>& condition, double seconds) {
    QElapsedTimer clock;
    clock.start();
    while (true) {
      timeline.emplace_back(TOLMClock::now(), recorder.mark());
      if (!program.isRunning()) return false;
      if (condition()) return true;
      if (clock.elapsed() > seconds * 1000.0) return false;
      QThread::msleep(20);
    }
  }
  void pumpFor(double seconds) { pumpUntil([] { return false; }, seconds); }
  bool pumpUntilTime(double instant) {
    return pumpUntil([instant] { return TOLMClock::now() >= instant; }, instant - TOLMClock::now() + 5.0);
  }

  // The sample recorded at a wall-clock instant.
  std::size_t sampleAt(double instant) const {
    auto it = std::upper_bound(timeline.begin(), timeline.end(), instant,
                               [](double t, const std::pair<double, std::size_t>& p) { return t < p.first; });
    if (it == timeline.begin()) return 0;
    --it;
    return it->second + TOLMSinkRecorder::samplesIn(instant - it->first);
  }

  std::vector<Play> plays() { return songStarts(program.output()); }
  // Waits for the next song to start, and a little into it.
  bool waitIntoNextSong(std::size_t after, double seconds = 30.0) {
    if (!pumpUntil([&] { return plays().size() > after; }, seconds)) return false;
    return pumpUntilTime(plays()[after].at + 0.5);
  }

  TOLMTemporaryHome home;
  TOLMPrivateSoundServer sound;
  VirtualDisplay display;
  QTemporaryDir scratch;
  TOLMSinkRecorder recorder{scratch.filePath(QStringLiteral("sink.raw"))};
  TOLMRunningProgram program;
  QString songA;
  QString songB;
  std::vector<std::pair<double, std::size_t>> timeline;
};

// Peaks of each play that ended before `until`; false when one was not heard.
bool printAndJudgePlays(const std::vector<Play>& plays, double from, double until, double origin,
                        const std::vector<std::int16_t>& samples,
                        const std::function<std::size_t(double)>& sampleAt, int* countA, int* countB) {
  bool all = true;
  for (std::size_t i = 0; i < plays.size(); ++i) {
    const Play& play = plays[i];
    if (play.at < from || play.at + songSeconds > until) continue;
    const int peak = peakOf(samples, sampleAt(play.at), sampleAt(play.at + songSeconds + 0.4));
    std::printf("  play %2zu  %s at %+7.1f s: peak %5d%s\n", i + 1, qPrintable(play.song), play.at - origin, peak,
                peak > heard ? "" : "   <- NOT HEARD");
    all = all && peak > heard;
    (play.song == "a.aiff" ? *countA : *countB) += 1;
  }
  return all;
}

TEST_F(AudibleAlarms, EveryPlayIsHeardSnoozeAndStopSilenceTheMusicAndTheMessageIsSpokenOverIt) {
  const double dueA = std::ceil(TOLMClock::now()) + 63.0;
  const double dueB = dueA + 30.0;
  ASSERT_TRUE(writeAlarmsFile(home.qPath(),
                              {musicAlarm("Wake", "Good morning, it is time to get up and catch the train", dueA, songA),
                               musicAlarm("Tea", "The tea is ready", dueB, songB)}));
  start();

  // Two turns of the second alarm, then Snooze in the middle of a song; a
  // minute later the music is back, and a turn later, Stop. Where a step
  // cannot be reached the scenario ends, and what was heard up to there is
  // judged all the same.
  using Moment = std::pair<double, std::size_t>;  // wall clock, recording
  std::optional<Moment> snoozed;
  std::optional<Moment> stopped;
  const bool secondAlarmTurns = pumpUntil(
      [&] {
        int b = 0;
        for (const Play& p : plays()) b += p.song == "b.aiff";
        return b >= 2;
      },
      dueB - TOLMClock::now() + 30.0);
  EXPECT_TRUE(secondAlarmTurns) << "the second alarm did not get two turns\n" << program.output().toStdString();
  if (secondAlarmTurns && waitIntoNextSong(plays().size()) &&
      display.clickFromLowerRight("Alarm Messages", snoozeFromRight, buttonsFromBottom)) {
    snoozed = Moment{TOLMClock::now(), recorder.mark()};
    pumpUntilTime(snoozed->first + 60.0 + 0.2);
    const std::size_t playsBeforeStop = plays().size() + 1;
    if (pumpUntil([&] { return plays().size() > playsBeforeStop; }, 30.0) &&
        waitIntoNextSong(plays().size() - 1) &&
        display.clickFromLowerRight("Alarm Messages", stopFromRight, buttonsFromBottom)) {
      stopped = Moment{TOLMClock::now(), recorder.mark()};
    }
  }
  EXPECT_TRUE(snoozed.has_value()) << "Snooze could not be given";
  EXPECT_TRUE(stopped.has_value()) << "Stop could not be given\n" << program.output().toStdString();
  pumpFor(5.0);
  const double ended = TOLMClock::now();
  EXPECT_TRUE(program.isRunning()) << program.output().toStdString();
  EXPECT_TRUE(program.terminate());
  recorder.stop();

  const std::vector<std::int16_t> samples = recorder.samples();
  const auto at = [this](double instant) { return sampleAt(instant); };
  const std::vector<Play> all = plays();
  ASSERT_FALSE(all.empty()) << program.output().toStdString();
  int countA = 0;
  int countB = 0;
  std::printf("per-play peaks (seconds from the first alarm's due time):\n");
  EXPECT_TRUE(printAndJudgePlays(all, 0.0, snoozed ? snoozed->first : ended - 0.5, dueA, samples, at, &countA,
                                 &countB));
  if (snoozed) {
    std::printf("  -- snooze clicked at %+7.1f s\n", snoozed->first - dueA);
    EXPECT_TRUE(printAndJudgePlays(all, snoozed->first + 1.0, stopped ? stopped->first : ended - 0.5, dueA, samples,
                                   at, &countA, &countB));
  }
  if (stopped) std::printf("  -- stop clicked at %+7.1f s\n", stopped->first - dueA);
  EXPECT_GE(countA, 6);
  EXPECT_GE(countB, 3);

  if (snoozed) {
    const int during = peakOf(samples, snoozed->second + TOLMSinkRecorder::samplesIn(0.1),
                              sampleAt(snoozed->first + 59.8));
    const int after = peakOf(samples, sampleAt(snoozed->first + 60.0), sampleAt(snoozed->first + 61.5));
    std::printf("peak from 100 ms after Snooze to its end: %d; in the 1.5 s after it: %d\n", during, after);
    EXPECT_LT(during, silence) << "Snooze did not silence the music within 100 ms";
    EXPECT_GT(after, heard) << "the music did not come back when the snooze ended";
  }
  if (stopped) {
    const int after = peakOf(samples, stopped->second + TOLMSinkRecorder::samplesIn(0.1), sampleAt(ended - 0.5));
    std::printf("peak from 100 ms after Stop: %d\n", after);
    EXPECT_LT(after, silence) << "Stop did not silence the music within 100 ms";
  }

  // The first alarm's message over its first songs: in 40 ms windows, the
  // song's tone held low while something else (the voice) is loud.
  const std::size_t window = TOLMSinkRecorder::samplesIn(0.04);
  const std::size_t first = sampleAt(all.front().at);
  double fullTone = 0.0;
  for (const Play& play : all) {
    if (play.song == "a.aiff" && play.at > all.front().at + 8.0) {
      fullTone = toneAmplitude(samples, sampleAt(play.at) + TOLMSinkRecorder::samplesIn(0.5), window, frequencyA);
      break;
    }
  }
  // Speech counts where more than the tone (and its small leakage) is heard.
  int spokenOverLowMusic = 0;
  int spokenOverFullMusic = 0;
  for (std::size_t from = first; from < first + TOLMSinkRecorder::samplesIn(5.0); from += window) {
    const double tone = toneAmplitude(samples, from, window, frequencyA);
    if (residualLevel(samples, from, window, tone) < 2000.0) continue;
    spokenOverLowMusic += tone > 0.1 * fullTone && tone < 0.35 * fullTone;
    spokenOverFullMusic += tone > 0.6 * fullTone;
  }
  std::printf("the first alarm's message, in 40 ms windows: %d spoken over the song held low, %d over the song at "
              "full volume (full tone %.0f)\n",
              spokenOverLowMusic, spokenOverFullMusic, fullTone);
  ASSERT_GT(fullTone, 10000.0) << "no later play of the first alarm to compare with";
  EXPECT_GE(spokenOverLowMusic, 10) << "the message was not heard over the music held low";
  EXPECT_LE(spokenOverFullMusic, 3) << "the music was not held low under the message";
}

// The full ring of both alarms to their five-minute expiry, for the figures;
// run with --gtest_also_run_disabled_tests.
TEST_F(AudibleAlarms, DISABLED_BothAlarmsAreHeardForTheirWholeRing) {
  const double dueA = std::ceil(TOLMClock::now()) + 63.0;
  const double dueB = dueA + 30.0;
  ASSERT_TRUE(writeAlarmsFile(home.qPath(), {musicAlarm("Wake", "Good morning", dueA, songA),
                                             musicAlarm("Tea", "The tea is ready", dueB, songB)}));
  start();
  ASSERT_TRUE(pumpUntilTime(dueB + 5 * 60 + 8.0)) << program.output().toStdString();
  EXPECT_TRUE(program.terminate());
  recorder.stop();
  const std::vector<std::int16_t> samples = recorder.samples();
  int countA = 0;
  int countB = 0;
  std::printf("per-play peaks (seconds from the first alarm's due time):\n");
  EXPECT_TRUE(printAndJudgePlays(
      plays(), 0.0, dueB + 5 * 60, dueA, samples, [this](double t) { return sampleAt(t); }, &countA, &countB));
  std::printf("%d plays of the first alarm, %d of the second\n", countA, countB);
  const int afterExpiry = peakOf(samples, sampleAt(dueB + 5 * 60 + 2.0), sampleAt(dueB + 5 * 60 + 7.0));
  std::printf("peak after both expired: %d\n", afterExpiry);
  EXPECT_LT(afterExpiry, silence);
}

}  // namespace

int main(int argc, char** argv) {
  // Writing the settings makes images and fonts; this process shows nothing.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
