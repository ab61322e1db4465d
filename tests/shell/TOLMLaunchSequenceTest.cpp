/*
 * Drives the program's composition root on a virtual run loop and notification center inside a
 * temporary home, and checks the launch from the outside. The data folder exists before any
 * notification, will-finish comes before did-finish, the media engines are prepared by did-finish,
 * and zero-delay timers wait until the loop runs its pending work. Later tests check that the
 * first launch writes the whole preference file and honours the alarms-window setting, that the
 * help text is loaded, that the panel's named set-up steps reach their components, and that
 * terminating posts will-terminate once and saves the settings. Each test builds its own root, and
 * within one test several roots share the fixture's center and loop.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMainWindow>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextBrowser>
#include <QXmlStreamReader>

#include "archive/TOLMArchiveObject.h"
#include "archive/TOLMArchiver.h"
#include "firing/TOLMAlarmFiringQueue.h"
#include "firing/TOLMFiringServices.h"
#include "firing/TOLMMessageWindow.h"
#include "firing/TOLMFiringStandIns.h"
#include "platform/TOLMApplicationImage.h"
#include "platform/TOLMDefaultsStore.h"
#include "platform/TOLMNotificationCenter.h"
#include "platform/TOLMVirtualRunLoop.h"
#include "preferences/TOLMPreferenceController.h"
#include "preferences/TOLMPreferenceSetUp.h"
#include "shell/TOLMCompositionRoot.h"
#include "shell/TOLMController.h"
#include "shell/TOLMMainMenu.h"
#include "shell/TOLMTrayIcon.h"
#include "support/TOLMTemporaryHome.h"

namespace {

// The center is declared before the loop because members are built in declaration order and the
// loop takes the center. The loop's virtual clock starts at the given instant.
class LaunchTest : public ::testing::Test {
 protected:
  TOLMTemporaryHome home;
  TOLMNotificationCenter center;
  TOLMVirtualRunLoop loop{center, 1'120'000'000.0};

  QString dataDirectory() const { return home.qPath() + "/Library/Preferences/Vekkaro"; }
  QString plistPath() const { return home.qPath() + "/Library/Preferences/Vekkaro.plist"; }
};

// Collects the keys of the plist's top-level dictionary. A key at depth 3 sits inside plist, then
// dict, then key; keys of nested dictionaries sit deeper and are skipped. Returns an empty list if
// the file cannot be opened.
QStringList plistKeys(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  QXmlStreamReader xml(&file);
  QStringList keys;
  int depth = 0;
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement()) {
      ++depth;
      // readElementText also consumes the key's end element, so the depth is lowered here by hand
      // instead of in the end-element branch.
      if (xml.name() == QLatin1String("key") && depth == 3) keys << xml.readElementText(), --depth;
    } else if (xml.isEndElement()) {
      --depth;
    }
  }
  return keys;
}

TEST_F(LaunchTest, SettingsAreReadyBeforeAnyOtherSetUpAndTimersWaitForTheLoop) {
  std::vector<std::string> events;
  bool zeroTimerFired = false;
  // Registered before the root is constructed so it catches will-finish. It checks that the data
  // folder already exists at that moment.
  auto onWillFinish = center.addObserver(NSApplicationWillFinishLaunchingNotification, nullptr, [&](const auto&) {
    events.push_back("will-finish");
    EXPECT_TRUE(QFileInfo(dataDirectory()).isDir());
  });
  TOLMCompositionRoot root(loop, center, home.path());
  // Added after the root exists so the lambda can read the root's preferences. The zero-delay
  // timer it schedules proves timers wait for the loop.
  auto onDidFinish = center.addObserver(NSApplicationDidFinishLaunchingNotification, nullptr, [&](const auto&) {
    events.push_back("did-finish");
    EXPECT_TRUE(root.prefs().store().boolForKey("written_to"));
    loop.scheduledTimerWithTimeInterval(0, [&](TOLMTimer&) { zeroTimerFired = true; }, {}, false);
  });
  // The data folder exists before any notification.
  EXPECT_TRUE(QFileInfo(dataDirectory()).isDir());

  root.launch();
  EXPECT_EQ(events, (std::vector<std::string>{"will-finish", "did-finish"}));
  // The timer was scheduled during launch but has not fired yet: it runs only when the loop
  // processes its pending work.
  EXPECT_FALSE(zeroTimerFired);
  loop.runPending();
  EXPECT_TRUE(zeroTimerFired);
}

TEST_F(LaunchTest, MediaEnginesLoadDuringTheStartUpWaitBeforeAnyAlarmIsArmed) {
  TOLMFiringServices services;
  auto player = std::make_unique<TOLMRecordingPlayer>();
  auto speaker = std::make_unique<TOLMRecordingSpeaker>();
  TOLMRecordingPlayer* playerSeen = player.get();
  TOLMRecordingSpeaker* speakerSeen = speaker.get();
  services.player = std::move(player);
  services.speaker = std::move(speaker);
  services.commandRunner = std::make_unique<TOLMRecordingCommandRunner>();
  services.systemVolume = std::make_unique<TOLMRecordingSystemVolume>();
  TOLMCompositionRoot root(loop, center, home.path(), std::move(services));
  int preparedAtDidFinish = -1;
  auto onDidFinish = center.addObserver(NSApplicationDidFinishLaunchingNotification, nullptr,
                                        [&](const auto&) { preparedAtDidFinish = playerSeen->prepared; });
  EXPECT_EQ(playerSeen->prepared, 0);  // constructing loads nothing
  root.launch();
  // The player's preparation count is read inside the did-finish observer, so this shows it was
  // prepared once before that notification.
  EXPECT_EQ(preparedAtDidFinish, 1);
  EXPECT_EQ(speakerSeen->prepared, 1);
}

TEST_F(LaunchTest, FirstStartWritesTheWholePreferenceFile) {
  {
    TOLMCompositionRoot root(loop, center, home.path());
    root.launch();
    loop.runPending();
  }
  const QStringList keys = plistKeys(plistPath());
  // The keys' order matters too: written_to comes first and simpleAlarmsEnabled last, of 80
  // top-level keys.
  EXPECT_EQ(keys.size(), 80);
  EXPECT_EQ(keys.value(0), "written_to");
  EXPECT_EQ(keys.value(79), "simpleAlarmsEnabled");
}

TEST_F(LaunchTest, ControllerSetUpRunsItsFirstLaunchStepsOnce) {
  TOLMCompositionRoot root(loop, center, home.path());
  root.launch();
  EXPECT_EQ(root.mainMenu().applicationMenuTitle(), "Vekkaro");
  EXPECT_TRUE(root.alarmsWindow()->isVisible());
  EXPECT_FALSE(root.controller().isFirstLaunch());
  // The dock settings are on by default: the icon shows the time.
  EXPECT_NE(root.trayIcon().applicationIconImage(), TOLMApplicationImage::image(128));
  EXPECT_TRUE(root.controller().nextDockImageDate());

  // A later call (after a dock setting changed) never reopens the window.
  root.alarmsWindow()->hide();
  root.controller().setUpController();
  EXPECT_FALSE(root.alarmsWindow()->isVisible());
}

TEST_F(LaunchTest, AlarmWindowStaysClosedWhenItsSettingIsOff) {
  {
    TOLMCompositionRoot first(loop, center, home.path());
    first.launch();
    first.prefs().store().setBool("alarmsWindowIsOpen", false);
  }
  TOLMCompositionRoot root(loop, center, home.path());
  root.launch();
  EXPECT_FALSE(root.alarmsWindow()->isVisible());
  EXPECT_FALSE(root.prefs().alarmsWindowIsOpen());
}

TEST_F(LaunchTest, HelpDocumentIsLoaded) {
  TOLMCompositionRoot root(loop, center, home.path());
  root.launch();
  bool found = false;
  // Finds the help view by object name among all application widgets. If several match, the last
  // one seen decides the result.
  for (QWidget* widget : QApplication::allWidgets()) {
    if (auto* view = qobject_cast<QTextBrowser*>(widget); view && view->objectName() == "helpView") {
      found = view->toPlainText().contains("Snooze");
    }
  }
  EXPECT_TRUE(found);
}

// The preferences panel reaches every component by the set-up names alone.
TEST_F(LaunchTest, TheSetUpNamesOfThePanelReachTheirComponents) {
  TOLMCompositionRoot root(loop, center, home.path());
  root.launch();
  // The notice puts a character in the message view whose color can be checked. The color and
  // volume are stored before the steps run, so the steps have to carry them into the message
  // window.
  root.queue().showNotice("A line");
  TOLMDefaultsStore& store = root.prefs().store();
  store.setData("messageColor", TOLMArchiver::archivedDataWithRootObject(TOLMArchiveObject::color({1, 0, 0, 1})));
  store.setFloat("musicVolume", 0.29);
  root.alarmsWindow()->hide();

  for (const char* name : {"setUpController", "setUpClock", "setUpCalendar", "setUpMatrix", "applyPrefChanges",
                           "setUpMessages", "setUpKitchen", "setUpStopWatch"}) {
    SCOPED_TRACE(name);
    const TOLMPreferenceSetUp::Step step = TOLMPreferenceSetUp::stepNamed(name);
    ASSERT_NE(step, nullptr);
    root.setUps().perform(step);
  }
  // An unknown name yields a null step, and performing a null step is accepted without effect.
  EXPECT_EQ(TOLMPreferenceSetUp::stepNamed("setUpNothing"), nullptr);
  root.setUps().perform(nullptr);

  QTextCursor cursor(root.queue().messageWindow().alarmMessages()->document());
  // At position 1 the cursor's charFormat is that of the first character, which is the notice's
  // text.
  cursor.setPosition(1);
  EXPECT_EQ(cursor.charFormat().foreground().color(), QColor(Qt::red));
  // The stored 0.29 shows as the percentage "29".
  EXPECT_EQ(root.queue().messageWindow().volPercent()->text(), "29");
  EXPECT_FALSE(root.alarmsWindow()->isVisible());  // only the first launch opens it
}

TEST_F(LaunchTest, TerminationPostsWillTerminateOnceAndSavesSettings) {
  int willTerminate = 0;
  auto observer = center.addObserver(NSApplicationWillTerminateNotification, nullptr,
                                     [&](const auto&) { ++willTerminate; });
  TOLMCompositionRoot root(loop, center, home.path());
  root.launch();
  root.prefs().store().setFloat("snoozeTime", 8.0);
  // Called twice on purpose: the observer must count a single will-terminate.
  root.terminate();
  root.terminate();
  EXPECT_EQ(willTerminate, 1);

  // A fresh store reads the file from disk, so the value can only come from what terminate saved.
  // The 8.0 reads back as the integer 8.
  TOLMDefaultsStore reread(plistPath().toStdString(), nullptr);
  ASSERT_TRUE(reread.load());
  EXPECT_EQ(reread.integerForKey("snoozeTime"), 8);
}

}  // namespace
