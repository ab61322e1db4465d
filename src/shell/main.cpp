#include <QApplication>
#include <QDBusConnection>
#include <QDir>
#include <QSystemTrayIcon>
#include <csignal>
#include <cstdio>
#include <memory>

#include "platform/TOLMApplicationFiles.h"
#include "platform/TOLMApplicationImage.h"
#include "platform/TOLMDesktopNotifications.h"
#include "platform/TOLMNotificationCenter.h"
#include "platform/TOLMQtRunLoop.h"
#include "platform/TOLMSignalWatcher.h"
#include "platform/TOLMSingleInstance.h"
#include "shell/TOLMApplication.h"
#include "shell/TOLMCompositionRoot.h"
#include "shell/TOLMDataDirectory.h"
#include "shell/TOLMHeadlessFallback.h"

int main(int argc, char** argv) {
  TOLMHeadlessFallback::applyIfNoDisplay();
  TOLMApplication application(argc, argv);

  // One program per user, decided before any file is read or window made: a
  // later start only brings the running one forward. Outlives the root, so the
  // lock is held until the last file is saved.
  const std::string home = QDir::homePath().toStdString();
  const std::string dataDirectory = home + "/Library/Preferences/Vekkaro";
  TOLMDataDirectory::ensureExists(dataDirectory);
  TOLMSingleInstance instance(dataDirectory);
  switch (instance.claim()) {
    case TOLMSingleInstance::Claim::Owner:
      break;
    case TOLMSingleInstance::Claim::AskedTheOwner:
      std::fprintf(stderr, "Vekkaro is already running; its alarm window was brought forward.\n");
      return 0;
    case TOLMSingleInstance::Claim::OwnerDidNotAnswer:
      std::fprintf(stderr, "Vekkaro is already running (it holds %s) but did not answer; this start ends.\n",
                   instance.lockPath().c_str());
      return 1;
    case TOLMSingleInstance::Claim::NoLock:
      std::fprintf(stderr, "Vekkaro: %s; another start could run beside this one.\n", instance.problem().c_str());
      break;
  }

  QApplication::setApplicationName(QStringLiteral("Vekkaro"));
  // The desktop entry's name: the taskbar and Wayland match windows to it.
  QGuiApplication::setDesktopFileName(TOLMApplicationFiles::desktopEntryName());
  TOLMApplicationFiles::logWhereFilesAre();
  QApplication::setWindowIcon(TOLMApplicationImage::icon());
  // Until launch decides (below): with a tray icon the application keeps
  // running when its windows close.
  QApplication::setQuitOnLastWindowClosed(!QSystemTrayIcon::isSystemTrayAvailable());

  // A quit asked for before the main loop runs (a signal during start-up) would
  // otherwise be lost, so it is remembered.
  bool quitRequested = false;
  auto quit = [&quitRequested] {
    quitRequested = true;
    QApplication::quit();
  };
  // A logout (SIGHUP) or kill ends the program through the same path as Quit.
  TOLMSignalWatcher terminationSignals({SIGTERM, SIGINT, SIGHUP}, [&quit](int) { quit(); });

  TOLMNotificationCenter& center = TOLMNotificationCenter::defaultCenter();
  TOLMQtRunLoop loop(center);
  TOLMCompositionRoot root(loop, center, home);
  root.setQuitHandler(quit);
  root.setDesktopNotifications(std::make_unique<TOLMDesktopNotifications>(QDBusConnection::sessionBus()));

  QObject::connect(&application, &QCoreApplication::aboutToQuit, [&root] { root.terminate(); });

  root.launch();
  // Without a tray icon by the user's choice the program keeps running too: a
  // later start brings its alarm window forward.
  QApplication::setQuitOnLastWindowClosed(!root.keepsRunningWithoutWindows());
  instance.setShowRequestHandler([&root] { root.showAlarmsWindow(); });
  const int status = quitRequested ? 0 : QApplication::exec();
  root.terminate();
  return status;
}
