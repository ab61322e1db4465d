#pragma once

// A private PulseAudio server with a null sink, and a recording of what the
// sink plays, for tests that must hear the program rather than trust what it
// reports.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

// Started by the constructor, ended by the destructor, together with any
// speech service a program under test started in its runtime folder.
class TOLMPrivateSoundServer {
 public:
  static constexpr const char* sinkName = "vekkaro_null";

  TOLMPrivateSoundServer() {
    if (QStandardPaths::findExecutable(QStringLiteral("pulseaudio")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("pactl")).isEmpty()) {
      return;
    }
    QFile::setPermissions(dir_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    env_ = QProcessEnvironment::systemEnvironment();
    env_.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir_.path());
    env_.insert(QStringLiteral("HOME"), dir_.path());
    QProcess daemon;
    daemon.setProcessEnvironment(env_);
    daemon.start(QStringLiteral("pulseaudio"),
                 {QStringLiteral("-D"), QStringLiteral("--exit-idle-time=-1"), QStringLiteral("-n"),
                  QStringLiteral("--load=module-null-sink sink_name=") + sinkName,
                  QStringLiteral("--load=module-native-protocol-unix auth-anonymous=1")});
    if (!daemon.waitForFinished(20000) || daemon.exitCode() != 0) return;
    server_ = QStringLiteral("unix:") + dir_.filePath(QStringLiteral("pulse/native"));
    env_.insert(QStringLiteral("PULSE_SERVER"), server_);
    ready_ = pactl({QStringLiteral("info")}).has_value();
  }
  ~TOLMPrivateSoundServer() {
    if (!server_.isEmpty()) pactl({QStringLiteral("exit")});
    endSpeechService();
  }
  TOLMPrivateSoundServer(const TOLMPrivateSoundServer&) = delete;
  TOLMPrivateSoundServer& operator=(const TOLMPrivateSoundServer&) = delete;

  bool ready() const { return ready_; }
  const QString& server() const { return server_; }
  QString runtimeDirectory() const { return dir_.path(); }
  // The system environment pointed at this server (and at its runtime folder,
  // where a speech service started by a program under test lives).
  const QProcessEnvironment& environment() const { return env_; }

  std::optional<std::string> pactl(const QStringList& arguments) const {
    QProcess p;
    p.setProcessEnvironment(env_);
    p.start(QStringLiteral("pactl"), arguments);
    if (!p.waitForFinished(10000) || p.exitCode() != 0) return std::nullopt;
    return p.readAllStandardOutput().toStdString();
  }

  // speech-dispatcher, when a program under test started one here, outlives
  // that program for a few seconds; it is ended with the server.
  void endSpeechService() const {
    QFile pidFile(dir_.filePath(QStringLiteral("speech-dispatcher/pid/speech-dispatcher.pid")));
    if (!pidFile.open(QIODevice::ReadOnly)) return;
    const long pid = QString::fromLatin1(pidFile.readAll()).trimmed().toLong();
    if (pid > 1) ::kill(static_cast<pid_t>(pid), SIGTERM);
  }

 private:
  QTemporaryDir dir_;
  QProcessEnvironment env_;
  QString server_;
  bool ready_ = false;
};

// Sets an environment variable of this process for the lifetime of the object.
class TOLMScopedEnvironment {
 public:
  TOLMScopedEnvironment(const char* name, const QString& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value.toLocal8Bit().constData(), 1);
  }
  ~TOLMScopedEnvironment() {
    if (old_) {
      ::setenv(name_.c_str(), old_->c_str(), 1);
    } else {
      ::unsetenv(name_.c_str());
    }
  }
  TOLMScopedEnvironment(const TOLMScopedEnvironment&) = delete;
  TOLMScopedEnvironment& operator=(const TOLMScopedEnvironment&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

// What the server's null sink plays, as 16-bit mono samples written as they
// come. The file grows in real time, so its length at a moment marks that
// moment in the recording (a few tens of milliseconds late at most).
class TOLMSinkRecorder {
 public:
  static constexpr int sampleRate = 44100;

  explicit TOLMSinkRecorder(const QString& file) : file_(file) {}
  ~TOLMSinkRecorder() { stop(); }
  TOLMSinkRecorder(const TOLMSinkRecorder&) = delete;
  TOLMSinkRecorder& operator=(const TOLMSinkRecorder&) = delete;

  bool start(const TOLMPrivateSoundServer& server) {
    parec_.setProcessEnvironment(server.environment());
    parec_.setStandardOutputFile(file_);
    parec_.start(QStringLiteral("parec"),
                 {QStringLiteral("-d"), QString::fromLatin1(TOLMPrivateSoundServer::sinkName) + ".monitor",
                  QStringLiteral("--raw"), QStringLiteral("--format=s16le"), QStringLiteral("--channels=1"),
                  QStringLiteral("--rate=%1").arg(sampleRate), QStringLiteral("--latency-msec=10")});
    if (!parec_.waitForStarted(5000)) return false;
    // The null sink's monitor delivers samples (silence too) from the start.
    for (int i = 0; i < 250 && mark() == 0; ++i) QThread::msleep(20);
    return mark() > 0;
  }
  void stop() {
    if (parec_.state() == QProcess::NotRunning) return;
    parec_.terminate();
    if (!parec_.waitForFinished(5000)) parec_.kill();
    parec_.waitForFinished(5000);
  }
  // The number of samples recorded so far.
  std::size_t mark() const { return static_cast<std::size_t>(QFileInfo(file_).size() / 2); }
  static std::size_t samplesIn(double seconds) { return static_cast<std::size_t>(seconds * sampleRate); }
  static double secondsOf(std::size_t samples) { return static_cast<double>(samples) / sampleRate; }

  std::vector<std::int16_t> samples() const {
    QFile file(file_);
    std::vector<std::int16_t> result;
    if (!file.open(QIODevice::ReadOnly)) return result;
    const QByteArray bytes = file.readAll();
    result.resize(static_cast<std::size_t>(bytes.size()) / 2);
    for (std::size_t i = 0; i < result.size(); ++i) {
      const auto low = static_cast<std::uint8_t>(bytes[static_cast<qsizetype>(2 * i)]);
      const auto high = static_cast<std::uint8_t>(bytes[static_cast<qsizetype>(2 * i + 1)]);
      result[i] = static_cast<std::int16_t>(static_cast<std::uint16_t>(low | (high << 8)));
    }
    return result;
  }

 private:
  QString file_;
  QProcess parec_;
};

// The loudest sample in [from, to).
inline int peakOf(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t to) {
  int peak = 0;
  for (std::size_t i = from; i < std::min(to, samples.size()); ++i) peak = std::max(peak, std::abs(int{samples[i]}));
  return peak;
}

// Stretches of sound: 10 ms windows louder than the threshold, joined across
// quieter gaps shorter than minimumGap seconds.
struct TOLMSoundBurst {
  std::size_t start;
  std::size_t end;
  int peak;
  double seconds() const { return TOLMSinkRecorder::secondsOf(end - start); }
};

inline std::vector<TOLMSoundBurst> soundBursts(const std::vector<std::int16_t>& samples, int threshold,
                                               double minimumGap, std::size_t from = 0,
                                               std::size_t to = SIZE_MAX) {
  const std::size_t window = TOLMSinkRecorder::samplesIn(0.01);
  const std::size_t gap = TOLMSinkRecorder::samplesIn(minimumGap);
  std::vector<TOLMSoundBurst> bursts;
  to = std::min(to, samples.size());
  for (std::size_t at = from; at < to; at += window) {
    const std::size_t end = std::min(at + window, to);
    const int peak = peakOf(samples, at, end);
    if (peak <= threshold) continue;
    if (!bursts.empty() && at - bursts.back().end < gap) {
      bursts.back().end = end;
      bursts.back().peak = std::max(bursts.back().peak, peak);
    } else {
      bursts.push_back({at, end, peak});
    }
  }
  return bursts;
}
