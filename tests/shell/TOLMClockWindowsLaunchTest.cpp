#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

#include "calendar/TOLMBorderlessWindow.h"
#include "clock/TOLMClockView.h"
#include "firing/TOLMFiringServices.h"
#include "firing/TOLMFiringStandIns.h"
#include "platform/TOLMDefaultsStore.h"
#include "platform/TOLMNotificationCenter.h"
#include "platform/TOLMVirtualRunLoop.h"
#include "preferences/TOLMPreferenceController.h"
#include "shell/TOLMCompositionRoot.h"
#include "shell/TOLMMainMenu.h"
#include "support/TOLMTemporaryHome.h"
#include "timers/TOLMCountdownTimerWindow.h"
#include "timers/TOLMKitchenTimerWindow.h"

namespace {

// The one item of that title (mnemonics aside); null when there is none or more than one.
QAction* item(QMenu* menu, const QString& title) {
  QAction* found = nullptr;
  for (QAction* action : menu->actions()) {
    if (QString(action->text()).remove(QLatin1Char('&')) != title) continue;
    if (found) return nullptr;
    found = action;
  }
  return found;
}

// The clock, the kitchen timer and the stopwatch open at launch as their
// preferences say, and the Window and tray menus show and hide them.
TEST(ClockWindowsLaunchTest, WindowsOpenAsTheirPreferencesSayAndFromTheMenus) {
  TOLMTemporaryHome home;
  TOLMNotificationCenter center;
  TOLMVirtualRunLoop loop{center, 1'783'166'430.0};
  TOLMCompositionRoot root(loop, center, home.path(), standInServices());
  root.prefs().resetDefaults();  // so launch keeps what follows
  root.defaults().setBool("stopWatchWindowOpen", true);
  root.launch();

  EXPECT_TRUE(root.clockWindow().isVisible()) << "clockWindowIsOpen is on by default";
  EXPECT_FALSE(root.kitchenWindow().isVisible());
  EXPECT_TRUE(root.stopWatchWindow().isVisible());
  EXPECT_TRUE(root.clock().nextRedrawDate());

  for (QMenu* menu : {root.mainMenu().windowMenu(), root.mainMenu().trayMenu()}) {
    for (const char* title : {"Clock", "Kitchen Timer", "Stopwatch"}) {
      ASSERT_TRUE(item(menu, title)) << title;
    }
  }
  item(root.mainMenu().windowMenu(), "Clock")->trigger();
  EXPECT_FALSE(root.clockWindow().isVisible());
  EXPECT_FALSE(root.clock().nextRedrawDate());
  item(root.mainMenu().trayMenu(), "Clock")->trigger();
  EXPECT_TRUE(root.clockWindow().isVisible());
  item(root.mainMenu().trayMenu(), "Kitchen Timer")->trigger();
  EXPECT_TRUE(root.kitchenWindow().isVisible());

  // The frame is stored by the window at mouse-up.
  root.clockWindow().mouseDown({5, 5}, root.clockWindow().frame().topLeft() + QPointF(5, 5));
  root.clockWindow().mouseDragged(root.clockWindow().frame().topLeft() + QPointF(45, 25));
  root.clockWindow().mouseUp();
  EXPECT_EQ(root.prefs().clockWindowFrame(), root.clockWindow().frame());
  EXPECT_EQ(root.prefs().clockWindowFrame().size(), QSizeF(213, 120));
}

}  // namespace
