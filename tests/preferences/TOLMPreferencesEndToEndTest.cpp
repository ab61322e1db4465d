// What the preferences panel stores is what the built program, started as a
// user's session starts it, reads as current settings and keeps through a
// SIGTERM: the file is neither reset nor set aside.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "archive/TOLMUnarchiver.h"
#include "platform/TOLMDefaultsStore.h"
#include "platform/TOLMNotificationCenter.h"
#include "platform/TOLMQtConversions.h"
#include "platform/TOLMVirtualRunLoop.h"
#include "preferences/TOLMPreferenceController.h"
#include "preferences/TOLMPreferencePanel.h"
#include "preferences/TOLMPreferencePanelController.h"
#include "preferences/TOLMPreferencePanelTestSupport.h"
#include "preferences/TOLMPreferenceSetUpList.h"
#include "support/TOLMRunningProgram.h"
#include "support/TOLMTemporaryHome.h"

#ifndef VEKKARO_BINARY_PATH
#error "VEKKARO_BINARY_PATH must name the built program"
#endif

namespace {

using namespace TOLMUserActions;

// Patience for the sanitizer build on a loaded machine; the test goes on as
// soon as what it waits for happens.
constexpr int kStartMs = 60000;

// Whether a program holds the lock on the data folder.
bool lockIsHeld(const QString& home) {
  const int fd = ::open((home + "/Library/Preferences/Vekkaro/.lock").toLocal8Bit().constData(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return false;
  const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
  ::close(fd);
  return held;
}

TEST(PreferencesEndToEndTest, TheProgramKeepsWhatThePanelStored) {
  TOLMTemporaryHome home;
  const QString plist = home.qPath() + "/Library/Preferences/Vekkaro.plist";
  QDir().mkpath(home.qPath() + "/Library/Preferences");
  const QColor orange = QColor::fromRgbF(0.9f, 0.5f, 0.1f);
  QString font;
  {
    // The panel over that home's settings, as the program builds it.
    TOLMNotificationCenter center;
    TOLMVirtualRunLoop loop{center, 1'783'166'430.0};
    TOLMDefaultsStore store(plist.toStdString(), &loop);
    ASSERT_TRUE(store.load());
    TOLMPreferenceController prefs(store, loop, center);
    TOLMPreferenceSetUpList setUps;
    TOLMPreferencePanel panel;
    TOLMPreferencePanelController controller(prefs, panel, setUps);
    center.postNotificationName(NSApplicationWillFinishLaunchingNotification);

    pickAnotherItem(panel.outlet<QComboBox>("clockShape"));
    auto* fonts = panel.outlet<QComboBox>("messageFont");
    pickAnotherItem(fonts);
    font = fonts->currentText();
    chooseColor(panel.outlet<TOLMColorWell>("kitchenColor"), orange);
    panel.outlet<QCheckBox>("clockWindowOpen")->click();
    panel.outlet<QCheckBox>("shouldRemoveAppIconFromDock")->click();
    ASSERT_TRUE(store.synchronize());
  }

  TOLMRunningProgram vekkaro;
  const QProcessEnvironment environment = TOLMRunningProgram::environmentFor(home.qPath(), /*timingLog=*/true);
  ASSERT_TRUE(vekkaro.start(QStringLiteral(VEKKARO_BINARY_PATH), {}, environment));
  ASSERT_TRUE(TOLMRunningProgram::waitFor([&] { return lockIsHeld(home.qPath()); }, kStartMs))
      << vekkaro.output().toStdString();
  // A later start is answered once the first has launched.
  TOLMRunningProgram second;
  ASSERT_TRUE(second.start(QStringLiteral(VEKKARO_BINARY_PATH), {}, environment));
  ASSERT_TRUE(second.process().waitForFinished(kStartMs)) << second.output().toStdString();
  EXPECT_TRUE(TOLMRunningProgram::waitFor([&] { return vekkaro.output().contains("alarm-window-requested"); }, kStartMs))
      << vekkaro.output().toStdString();
  EXPECT_TRUE(vekkaro.terminate(10000)) << vekkaro.output().toStdString();

  TOLMDefaultsStore file(plist.toStdString(), nullptr);
  ASSERT_TRUE(file.load());
  EXPECT_EQ(file.stringForKey("clockShape"), "Rectangle");
  EXPECT_EQ(file.stringForKey("messageFont"), font.toStdString());
  auto decoded = TOLMUnarchiver::unarchiveObjectWithData(file.dataForKey("kitchenColor").value_or(TOLMDefaultsStore::Data{}));
  ASSERT_TRUE(decoded && decoded.value().colorValue());
  EXPECT_EQ(TOLMQtConversions::qColorFromColor(*decoded.value().colorValue()), orange);
  // Flags stored by the panel are float numbers, read as flags.
  EXPECT_EQ(file.objectForKey("clockWindowIsOpen"), TOLMDefaultsStore::Value(0.0));
  EXPECT_EQ(file.objectForKey("shouldRemoveAppIconFromDock"), TOLMDefaultsStore::Value(1.0));
  EXPECT_TRUE(QDir(home.qPath() + "/Library/Preferences").entryList({"*unreadable*"}).isEmpty());
}

}  // namespace
