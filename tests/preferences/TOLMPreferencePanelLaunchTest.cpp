// The preferences panel in the whole program (the composition root with real
// widgets on virtual time): filled at start-up, opened from the menus, each
// change applied at once by the component that uses it and kept in the file.

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include "archive/TOLMUnarchiver.h"
#include "clock/TOLMClockView.h"
#include "firing/TOLMAlarmFiringQueue.h"
#include "firing/TOLMFiringServices.h"
#include "firing/TOLMFiringStandIns.h"
#include "firing/TOLMMessageWindow.h"
#include "platform/TOLMDefaultsStore.h"
#include "platform/TOLMNotificationCenter.h"
#include "platform/TOLMQtConversions.h"
#include "platform/TOLMSound.h"
#include "platform/TOLMVirtualRunLoop.h"
#include "preferences/TOLMFloatSlider.h"
#include "preferences/TOLMPreferenceController.h"
#include "preferences/TOLMPreferencePanel.h"
#include "preferences/TOLMPreferencePanelController.h"
#include "preferences/TOLMPreferencePanelTestSupport.h"
#include "preferences/TOLMSystemSounds.h"
#include "shell/TOLMCompositionRoot.h"
#include "shell/TOLMMainMenu.h"
#include "shell/TOLMTrayIcon.h"
#include "support/TOLMTemporaryHome.h"
#include "timers/TOLMKitchenTimerView.h"
#include "timers/TOLMKitchenTimerWindow.h"

namespace {

using namespace TOLMUserActions;

QImage render(TOLMClockView& view) {
  QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  view.drawRect(painter, QRectF(view.rect()));
  painter.end();
  return image;
}

QFont logFont(TOLMAlarmFiringQueue& queue) {
  QTextCursor cursor(queue.messageWindow().alarmMessages()->document());
  cursor.setPosition(1);
  return cursor.charFormat().font();
}

// A sound that does nothing; the loader records the file it was made for.
class SilentSound : public TOLMSound {
 public:
  void play() override {}
  bool isPlaying() const override { return false; }
};

class PreferencePanelLaunchTest : public ::testing::Test {
 protected:
  QString plistPath() const { return home.qPath() + "/Library/Preferences/Vekkaro.plist"; }

  TOLMTemporaryHome home;
  TOLMNotificationCenter center;
  TOLMVirtualRunLoop loop{center, 1'783'166'430.0};
};

TEST_F(PreferencePanelLaunchTest, TheStartUpFillsThePanelWithTheStoredSettings) {
  TOLMCompositionRoot root(loop, center, home.path(), standInServices());
  root.prefs().resetDefaults();  // so launch keeps what follows
  root.defaults().setFloat("snoozeTime", 9.0);
  root.defaults().setString("clockShape", "Diamond");
  root.launch();

  TOLMPreferencePanel& panel = root.preferencesPanel();
  EXPECT_FALSE(panel.isVisible()) << "opened only when asked for";
  EXPECT_EQ(panel.outlet<TOLMFloatSlider>("snoozeTime")->intValue(), 9);
  EXPECT_EQ(panel.outlet<QComboBox>("clockShape")->currentText(), "Diamond");
  EXPECT_EQ(panel.outlet<QComboBox>("kitchenSound")->currentText(), "Temple");
  EXPECT_EQ(panel.outlet<QComboBox>("messageFont")->count(), TOLMPreferenceController::allFontsInAlphabeticalOrder().size());

  // "Preferences…" in the application menu, with a shortcut, and in the tray menu.
  QAction* item = root.mainMenu().preferencesItem();
  ASSERT_TRUE(item);
  EXPECT_TRUE(root.mainMenu().applicationMenu()->actions().contains(item));
  EXPECT_EQ(item->text().remove('&'), "Preferences…");
  EXPECT_FALSE(item->shortcut().isEmpty());
  item->trigger();
  EXPECT_TRUE(panel.isVisible());
  panel.hide();
  ASSERT_TRUE(root.mainMenu().trayMenu()->actions().contains(root.mainMenu().trayPreferencesItem()));
  root.mainMenu().trayPreferencesItem()->trigger();
  EXPECT_TRUE(panel.isVisible());
}

// Three settings of three components, changed through the panel's controls:
// each component shows the change at once, and the file holds it after the
// program ends.
TEST_F(PreferencePanelLaunchTest, ChangesTakeEffectAtOnceAndAreInTheFileAfterTermination) {
  auto root = std::make_unique<TOLMCompositionRoot>(loop, center, home.path(), standInServices());
  root->launch();
  root->mainMenu().preferencesItem()->trigger();
  TOLMPreferencePanel& panel = root->preferencesPanel();

  // The clock's shape: an oval leaves its corners clear, a rectangle fills them.
  TOLMClockView& clock = root->clock();
  ASSERT_GT(clock.width(), 20);
  const QPoint corner(3, 3);
  EXPECT_EQ(render(clock).pixelColor(corner).alpha(), 0);
  pickAnotherItem(panel.outlet<QComboBox>("clockShape"));
  EXPECT_GT(render(clock).pixelColor(corner).alpha(), 0);

  // The message font: the whole log takes it.
  root->queue().showNotice("A line in the log");
  const QString before = logFont(root->queue()).family();
  auto* fonts = panel.outlet<QComboBox>("messageFont");
  QString mono;
  for (int i = 0; i < fonts->count() && mono.isEmpty(); ++i) {
    if (fonts->itemText(i).contains("Mono")) mono = fonts->itemText(i);
  }
  ASSERT_FALSE(mono.isEmpty()) << "a monospaced font is installed (fonts-dejavu-core, fonts-liberation)";
  QTest::keyClicks(fonts, mono);  // typing a name picks it, as in any pop-up
  ASSERT_EQ(fonts->currentText(), mono);
  const QString after = logFont(root->queue()).family();
  EXPECT_NE(after, before);
  EXPECT_EQ(after, root->prefs().messageTextFont().family());

  // The kitchen timer's background.
  const QColor orange = QColor::fromRgbF(0.9f, 0.5f, 0.1f);
  chooseColor(panel.outlet<TOLMColorWell>("kitchenColor"), orange);
  EXPECT_EQ(root->kitchenWindow().view()->backgroundColor(), orange);

  // What SIGTERM runs: will-terminate, then the settings are written.
  root->terminate();
  root.reset();
  TOLMDefaultsStore file(plistPath().toStdString(), nullptr);
  ASSERT_TRUE(file.load());
  EXPECT_EQ(file.stringForKey("clockShape"), "Rectangle");
  EXPECT_EQ(file.stringForKey("messageFont"), mono.toStdString());
  const auto kitchenColor = file.dataForKey("kitchenColor");
  ASSERT_TRUE(kitchenColor);
  auto decoded = TOLMUnarchiver::unarchiveObjectWithData(*kitchenColor);
  ASSERT_TRUE(decoded && decoded.value().colorValue());
  EXPECT_EQ(TOLMQtConversions::qColorFromColor(*decoded.value().colorValue()), orange);
}

// A sound of the desktop's theme, offered after the application's own, is the
// one the kitchen timer loads.
TEST_F(PreferencePanelLaunchTest, TheKitchenTimerLoadsTheSoundPicked) {
  const TOLMSystemSounds sounds = TOLMSystemSounds::standard();
  const std::optional<QString> themeSound = sounds.pathForName("alarm-clock-elapsed");
  if (!themeSound || !themeSound->startsWith(sounds.themeFolder())) GTEST_SKIP() << "no desktop sound theme";
  TOLMCompositionRoot root(loop, center, home.path(), standInServices());
  QStringList loaded;
  root.kitchenWindow().view()->setSoundLoader([&](const QString& path) -> std::unique_ptr<TOLMSound> {
    loaded << path;
    return std::make_unique<SilentSound>();
  });
  root.launch();
  ASSERT_EQ(loaded.size(), 1);
  EXPECT_TRUE(loaded.last().endsWith("/Temple.aiff")) << loaded.last().toStdString();

  auto* popUp = root.preferencesPanel().outlet<QComboBox>("kitchenSound");
  QTest::keyClicks(popUp, "alarm-clock-elapsed");
  ASSERT_EQ(popUp->currentText(), "alarm-clock-elapsed");
  ASSERT_EQ(loaded.size(), 2);
  EXPECT_EQ(loaded.last(), *themeSound);
}

// Running without the tray icon is read at launch only: switching it on
// changes nothing now; the next start has no tray icon and keeps running
// with its windows closed.
TEST_F(PreferencePanelLaunchTest, RunningWithoutTheTrayIconStartsAtTheNextLaunch) {
  {
    TOLMCompositionRoot root(loop, center, home.path(), standInServices());
    root.launch();
    EXPECT_FALSE(root.keepsRunningWithoutWindows()) << "no tray on the offscreen platform";
    TOLMPreferencePanel& panel = root.preferencesPanel();
    EXPECT_TRUE(panel.trayIconNote()->text().contains("next time Vekkaro starts"));
    panel.outlet<QCheckBox>("shouldRemoveAppIconFromDock")->click();
    EXPECT_TRUE(root.prefs().shouldRemoveAppIconFromDock());
    EXPECT_FALSE(root.keepsRunningWithoutWindows());
  }
  TOLMNotificationCenter nextCenter;
  TOLMVirtualRunLoop nextLoop{nextCenter, 1'783'166'500.0};
  TOLMCompositionRoot next(nextLoop, nextCenter, home.path(), standInServices());
  next.launch();
  EXPECT_TRUE(next.prefs().shouldRemoveAppIconFromDock());
  EXPECT_FALSE(next.trayIcon().isVisible());
  EXPECT_TRUE(next.keepsRunningWithoutWindows());
  EXPECT_TRUE(next.preferencesPanel().outlet<QCheckBox>("shouldRemoveAppIconFromDock")->isChecked());
}

}  // namespace
