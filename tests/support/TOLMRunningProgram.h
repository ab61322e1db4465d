#pragma once

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QThread>
#include <functional>

// The built program started as a child, as a user's session would start it,
// with its output collected for the test to read.
class TOLMRunningProgram {
 public:
  // Polls condition every 20 ms until it holds or the time is up.
  static bool waitFor(const std::function<bool()>& condition, int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
      if (clock.elapsed() > milliseconds) return false;
      QThread::msleep(20);
    }
    return true;
  }

  // Offscreen unless the environment given names a display.
  static QProcessEnvironment environmentFor(const QString& home, bool timingLog) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (timingLog) environment.insert("QT_LOGGING_RULES", "vekkaro.timing.debug=true");
    environment.insert("HOME", home);
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    environment.remove("QT_QPA_PLATFORM");
    return environment;
  }

  bool start(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment) {
    process_.setProcessEnvironment(environment);
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.start(program, arguments);
    return process_.waitForStarted(5000);
  }

  // Everything written so far (kept, so it can be read more than once).
  QString output() {
    // Nothing reads the pipe without an event loop: take what is there now.
    if (process_.state() == QProcess::Running) process_.waitForReadyRead(0);
    output_ += QString::fromLocal8Bit(process_.readAll());
    return output_;
  }
  bool isRunning() const { return process_.state() == QProcess::Running; }
  // SIGTERM, as a logout would send; true when it ended with status 0.
  bool terminate(int milliseconds = 5000) {
    process_.terminate();
    if (!process_.waitForFinished(milliseconds)) return false;
    return process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == 0;
  }
  QProcess& process() { return process_; }

 private:
  QProcess process_;
  QString output_;
};
