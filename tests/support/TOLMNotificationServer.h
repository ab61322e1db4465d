#pragma once

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <memory>
#include <optional>

// A real desktop notification server for tests: a private session bus
// (dbus-daemon, no service activation), an X server (Xvfb) and dunst on it.
// dunst's "dmenu" chooser, which `dunstctl context` runs with the actions of
// the notifications shown, is a script that writes the list it was offered
// to a file and picks the action named by choose(); dunst's per-notification
// script writes what each notification showed.
class TOLMNotificationServer {
 public:
  // Runs the event loop until condition holds or the time is up.
  static bool waitFor(const std::function<bool()>& condition, int milliseconds = 15000) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
      if (clock.elapsed() > milliseconds) return false;
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      QThread::msleep(5);
    }
    return true;
  }

  // withServer false: the bus alone, nobody owning the notification service.
  explicit TOLMNotificationServer(bool withServer = true) {
    for (const char* tool : {"dbus-daemon", "Xvfb", "dunst", "dunstctl"}) {
      if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
        problem_ = QStringLiteral("%1 is not installed (scripts/install-deps.sh installs it)").arg(tool);
        return;
      }
    }
    if (!startBus()) return;
    if (!withServer) return;
    if (!startX() || !startDunst()) return;
  }

  ~TOLMNotificationServer() {
    if (!connectionName_.isEmpty()) QDBusConnection::disconnectFromBus(connectionName_);
    for (QProcess* process : {&dunst_, &x_, &bus_}) {
      if (process->state() == QProcess::NotRunning) continue;
      process->terminate();
      if (!process->waitForFinished(3000)) {
        process->kill();
        process->waitForFinished(3000);
      }
    }
  }

  // Empty when everything started.
  const QString& problem() const { return problem_; }
  QString busAddress() const { return address_; }
  QDBusConnection connection() {
    if (connectionName_.isEmpty()) {
      static int serial = 0;
      connectionName_ = QStringLiteral("vekkaro-test-%1").arg(++serial);
      QDBusConnection::connectToBus(address_, connectionName_);
    }
    return QDBusConnection(connectionName_);
  }

  // The next `dunstctl context` picks the action with this label.
  void choose(const QString& label) {
    QFile::remove(dir_.filePath("offered"));
    QFile file(dir_.filePath("choice"));
    if (file.open(QIODevice::WriteOnly)) file.write(label.toUtf8());
  }
  // Opens dunst's context menu (the chooser answers by itself); returns the
  // lines the chooser was offered, once it has run.
  QStringList openContextMenu() {
    if (!dunstctl({"context"})) return {};
    QStringList offered;
    waitFor([&] {
      QFile file(dir_.filePath("offered"));
      if (!file.open(QIODevice::ReadOnly)) return false;
      offered = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
      return !offered.isEmpty();
    });
    return offered;
  }
  int displayedCount() { return dunstctl({"count", "displayed"}).value_or("-1").trimmed().toInt(); }
  // "appname|summary|body|icon|urgency" for each notification dunst showed.
  QStringList shown() const {
    QFile file(dir_.filePath("shown"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
  }
  // What dunst said on its output.
  QString serverLog() { return QString::fromLocal8Bit(dunst_.readAll()); }

  // Its output; none when it failed.
  std::optional<QString> dunstctl(const QStringList& arguments) {
    QProcess control;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DBUS_SESSION_BUS_ADDRESS", address_);
    control.setProcessEnvironment(environment);
    control.start("dunstctl", arguments);
    if (!control.waitForFinished(10000) || control.exitCode() != 0) return std::nullopt;
    return QString::fromUtf8(control.readAllStandardOutput());
  }

 private:
  bool fail(const QString& problem) {
    problem_ = problem;
    return false;
  }

  bool startBus() {
    const QString config = dir_.filePath("bus.conf");
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly)) return fail("cannot write the bus configuration");
    file.write(QStringLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
                              "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                              "<busconfig><type>session</type><listen>unix:dir=%1</listen>"
                              "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                              "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n")
                   .arg(dir_.path())
                   .toUtf8());
    file.close();
    bus_.start("dbus-daemon", {"--config-file=" + config, "--nofork", "--print-address=1"});
    if (!bus_.waitForStarted(5000)) return fail("dbus-daemon did not start");
    if (!waitFor([&] { return bus_.canReadLine() || bus_.waitForReadyRead(10); }, 10000)) {
      return fail("dbus-daemon gave no address");
    }
    address_ = QString::fromUtf8(bus_.readLine()).trimmed();
    return !address_.isEmpty() || fail("dbus-daemon gave no address");
  }

  bool startX() {
    // Xvfb picks a free display itself and writes its number to standard
    // output; two started at once may pick the same one, and the loser ends
    // without a number, so it is started again.
    for (int attempt = 0; attempt < 5; ++attempt) {
      x_.start("Xvfb", {"-displayfd", "1", "-screen", "0", "800x600x24", "-nolisten", "tcp"});
      if (!x_.waitForStarted(5000)) return fail("Xvfb did not start");
      waitFor([&] { return x_.canReadLine() || x_.waitForReadyRead(10) || x_.state() == QProcess::NotRunning; }, 10000);
      if (x_.canReadLine()) {
        display_ = QLatin1Char(':') + QString::fromUtf8(x_.readLine()).trimmed();
        return true;
      }
      x_.kill();
      x_.waitForFinished(3000);
      QThread::msleep(50 + 50 * attempt);
    }
    return fail("Xvfb gave no display");
  }

  bool startDunst() {
    const QString chooser = dir_.filePath("chooser.sh");
    const QString recorder = dir_.filePath("recorder.sh");
    writeScript(chooser, QStringLiteral("#!/bin/sh\ncat > '%1.tmp'\nmv '%1.tmp' '%1'\n"
                                        "grep -m1 -F \"#$(cat '%2') \" '%1'\n")
                             .arg(dir_.filePath("offered"), dir_.filePath("choice")));
    writeScript(recorder, QStringLiteral("#!/bin/sh\nprintf '%s|%s|%s|%s|%s\\n' \"$1\" \"$2\" \"$3\" \"$4\" \"$5\" >> '%1'\n")
                              .arg(dir_.filePath("shown")));
    QFile config(dir_.filePath("dunstrc"));
    if (!config.open(QIODevice::WriteOnly)) return fail("cannot write dunst's configuration");
    config.write(QStringLiteral("[global]\n    dmenu = %1\n    browser = /bin/true\n    show_indicators = yes\n"
                                "[record]\n    appname = \"*\"\n    script = %2\n")
                     .arg(chooser, recorder)
                     .toUtf8());
    config.close();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", display_);
    environment.insert("DBUS_SESSION_BUS_ADDRESS", address_);
    environment.remove("WAYLAND_DISPLAY");
    dunst_.setProcessEnvironment(environment);
    dunst_.setProcessChannelMode(QProcess::MergedChannels);
    dunst_.start("dunst", {"-config", config.fileName()});
    if (!dunst_.waitForStarted(5000)) return fail("dunst did not start");
    QDBusConnectionInterface* bus = connection().interface();
    if (!waitFor([&] {
          return bus && bus->isServiceRegistered("org.freedesktop.Notifications").value();
        })) {
      return fail("dunst did not take the notification service: " + serverLog());
    }
    return true;
  }

  static void writeScript(const QString& path, const QString& text) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(text.toUtf8());
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  }

  QTemporaryDir dir_;
  QProcess bus_;
  QProcess x_;
  QProcess dunst_;
  QString address_;
  QString display_;
  QString connectionName_;
  QString problem_;
};
