/*
 * Checks how TOLMCalendarController places the one calendar view. The isInDesktopMode preference
 * picks the ordinary window or the borderless desktop window, the other window gets the
 * controller's placeholder, and calendarsWindowIsOpen decides whether the chosen window shows.
 * Further tests cover opacity and background colour reaching both windows. They also check that
 * the desktop window turns presses into moves or resizes in grid steps, clamped to the screen and
 * stored in the preferences at mouse-up. The last test builds the whole program with
 * TOLMCompositionRoot from a calendar file in a temporary home and drives it through its menus.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QTest>

#include "calendar/TOLMBorderlessWindow.h"
#include "calendar/TOLMCalendarController.h"
#include "calendar/TOLMCalendarTestSupport.h"
#include "calendar/TOLMCalendarWindow.h"
#include "events/TOLMRepetitiveEventCreator.h"
#include "firing/TOLMFiringServices.h"
#include "firing/TOLMFiringStandIns.h"
#include "shell/TOLMCompositionRoot.h"
#include "shell/TOLMMainMenu.h"
#include "support/TOLMTemporaryHome.h"

namespace calendar_test {
namespace {

// The screen the desktop window is clamped to; its height of 768 sets the limit checked after the
// upward drag.
const QRectF kScreen(0, 0, 1024, 768);

class CalendarWindowsTest : public CalendarFixture {
 protected:
  // The controller is wired to both windows and to the fixture's view.
  CalendarWindowsTest() {
    desktopWindow.setScreenCoordinates(TOLMScreenCoordinates(kScreen));
    controller.setOpaqueWindow(&opaqueWindow);
    controller.setDesktopWindow(&desktopWindow);
    controller.setContentView(&view);
  }
  // Windows delete their child widgets and are destroyed before the fixture's view, so the view is
  // first taken out of whichever window holds it.
  ~CalendarWindowsTest() override { view.setParent(nullptr); }
  void setDesktopMode(bool on) { store.setBool("isInDesktopMode", on); }
  // True when the view's top-level window is this one and the view would show within it.
  bool holdsCalendar(QWidget* window) const { return view.window() == window && view.isVisibleTo(window); }

  TOLMCalendarWindow opaqueWindow;
  TOLMBorderlessWindow desktopWindow{prefs, TOLMBorderlessWindow::Rules::Calendar};
  TOLMCalendarController controller{prefs, center};
};

TEST_F(CalendarWindowsTest, OpensAtLaunchInTheWindowOfItsModeWhenItsPreferenceSays) {
  struct Case {
    bool desktop;
    bool open;
  };
  // Fresh windows, view and controller in each pass, so one case's placement cannot carry into the
  // next.
  for (const Case c : {Case{true, true}, Case{true, false}, Case{false, true}, Case{false, false}}) {
    SCOPED_TRACE(testing::Message() << "desktop " << c.desktop << ", open " << c.open);
    TOLMCalendarWindow ordinary;
    TOLMBorderlessWindow desktop{prefs, TOLMBorderlessWindow::Rules::Calendar};
    desktop.setScreenCoordinates(TOLMScreenCoordinates(kScreen));
    TOLMCalendarView content{prefs, nullptr};
    TOLMCalendarController fresh{prefs, center};
    fresh.setOpaqueWindow(&ordinary);
    fresh.setDesktopWindow(&desktop);
    fresh.setContentView(&content);
    setDesktopMode(c.desktop);
    store.setBool("calendarsWindowIsOpen", c.open);
    // The frame is stored before setUpCalendar reads it.
    prefs.setDesktopCalendarWindowFrame(QRectF(40, 300, 231, 156));
    fresh.setUpCalendar();
    // The cast gives both branches of the conditional one pointer type.
    EXPECT_EQ(fresh.calendarWindow(), c.desktop ? static_cast<QWidget*>(&desktop) : &ordinary);
    EXPECT_EQ(content.window(), fresh.calendarWindow());
    EXPECT_EQ(desktop.isVisible(), c.desktop && c.open);
    EXPECT_EQ(ordinary.isVisible(), !c.desktop && c.open);
    EXPECT_EQ(desktop.frame(), QRectF(40, 300, 231, 156)) << "placed at the stored frame in either mode";
    EXPECT_EQ(ordinary.sizeIncrement(), QSize(7, 6));
    EXPECT_EQ(desktop.sizeIncrement(), QSize(7, 6));
    content.setParent(nullptr);
  }
}

TEST_F(CalendarWindowsTest, ModeChangesMoveAShownCalendarAndOnlyTheContentOfAHiddenOne) {
  setDesktopMode(true);
  controller.setUpCalendar();
  ASSERT_TRUE(desktopWindow.isVisible());
  // The window not in use holds the placeholder.
  EXPECT_EQ(opaqueWindow.contentView(), controller.placeHolder());
  EXPECT_EQ(desktopWindow.contentView(), &view);

  // Shown: the calendar moves into the ordinary window, which is shown.
  setDesktopMode(false);
  controller.setUpCalendar();
  EXPECT_TRUE(holdsCalendar(&opaqueWindow));
  EXPECT_TRUE(opaqueWindow.isVisible());
  EXPECT_FALSE(desktopWindow.isVisible());
  EXPECT_EQ(desktopWindow.contentView(), controller.placeHolder());
  EXPECT_EQ(controller.placeHolder()->window(), &desktopWindow);

  // Hidden: only the content moves; neither window shows.
  controller.toggleCalendar();
  EXPECT_FALSE(opaqueWindow.isVisible());
  setDesktopMode(true);
  controller.setUpCalendar();
  EXPECT_TRUE(holdsCalendar(&desktopWindow));
  EXPECT_FALSE(opaqueWindow.isVisible());
  EXPECT_FALSE(desktopWindow.isVisible());
  controller.toggleCalendar();
  EXPECT_TRUE(desktopWindow.isVisible());
  EXPECT_TRUE(holdsCalendar(&desktopWindow));
  controller.toggleCalendar();
  EXPECT_FALSE(desktopWindow.isVisible());

  // A set-up in the same mode keeps things as they are.
  controller.setUpCalendar();
  EXPECT_FALSE(desktopWindow.isVisible());
  EXPECT_TRUE(holdsCalendar(&desktopWindow));
}

TEST_F(CalendarWindowsTest, OpacityAndBackgroundColourGoToBothWindows) {
  store.setFloat("calendarWindowOpacity", 0.8);
  setColor("backgroundColor", QColor(10, 20, 30));
  store.setFloat("backgroundOpacity", 0.5);
  setDesktopMode(false);
  controller.setUpCalendar();
  // Both windows get the same opacity, whichever one is in use.
  EXPECT_DOUBLE_EQ(opaqueWindow.windowOpacity(), desktopWindow.windowOpacity());
  EXPECT_NEAR(opaqueWindow.windowOpacity(), 0.8, 0.01);
  EXPECT_EQ(opaqueWindow.backgroundColor(), prefs.backgroundColor(true));
  EXPECT_EQ(view.backgroundColor(), std::optional<QColor>(prefs.backgroundColor(true)));
  // backgroundOpacity becomes the alpha of the background colour.
  EXPECT_NEAR(prefs.backgroundColor(true).alphaF(), 0.5, 0.01);
  EXPECT_TRUE(opaqueWindow.testAttribute(Qt::WA_TranslucentBackground)) << "not opaque";

  // The view paints the colour only in the desktop window.
  const auto paintedAt = [&](QWidget* window) {
    window->resize(301, 246);
    QImage image(window->size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    window->render(&image, {}, {}, QWidget::DrawChildren);
    return image.pixelColor(view.mapTo(window, QPoint(2, view.height() - 2)));
  };
  // With the ordinary window's own colour transparent, a zero alpha there shows that the view
  // painted nothing.
  opaqueWindow.setBackgroundColor(Qt::transparent);
  EXPECT_EQ(paintedAt(&opaqueWindow).alpha(), 0) << "the ordinary window's own background shows";
  setDesktopMode(true);
  controller.setUpCalendar();
  EXPECT_TRUE(sameColour(paintedAt(&desktopWindow), prefs.backgroundColor(true)));
}

TEST_F(CalendarWindowsTest, TheDesktopCalendarMovesAndResizesInGridStepsFromPressesOnTheGrid) {
  setDesktopMode(true);
  prefs.setDesktopCalendarWindowFrame(QRectF(100, 300, 224, 150));
  launch();
  ASSERT_TRUE(desktopWindow.isVisible());
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&desktopWindow));
  ASSERT_EQ(desktopWindow.frame(), QRectF(100, 300, 224, 150));

  // A press on the grid in the window's bottom-right 15 x 15 reaches the window as a resize.
  const QPoint corner = matrix->mapFrom(&desktopWindow, QPoint(214, 140));
  ASSERT_TRUE(matrix->rect().contains(corner));
  QTest::mousePress(matrix, Qt::LeftButton, {}, corner);
  EXPECT_TRUE(desktopWindow.isResizing());
  QTest::mouseRelease(matrix, Qt::LeftButton, {}, corner);
  EXPECT_EQ(prefs.desktopCalendarWindowFrame(), desktopWindow.frame()) << "stored at mouse-up";
  EXPECT_EQ(matrix->selectedCell(), nullptr) << "the grid had it first: the last cell of July 2026 is blank";

  // Dragging the corner to 230 x 157 gives 224 x 156, the top edge in place.
  desktopWindow.mouseDown({220, 2}, {320, 302});
  desktopWindow.mouseDragged({330, 293});
  desktopWindow.mouseUp();
  EXPECT_EQ(desktopWindow.frame(), QRectF(100, 294, 224, 156));
  EXPECT_EQ(prefs.desktopCalendarWindowFrame(), QRectF(100, 294, 224, 156));

  // Dragged up, its top stays 22 below the top of the screen.
  desktopWindow.mouseDown({50, 50}, {150, 344});
  desktopWindow.mouseDragged({150, 2000});
  desktopWindow.mouseUp();
  EXPECT_EQ(desktopWindow.frame(), QRectF(100, 768 - 22 - 156, 224, 156));

  // Pinned: neither moves nor resizes, but the frame is still stored.
  store.setBool("desktopCalendarIsDraggable", false);
  prefs.setDesktopCalendarWindowFrame(QRectF());
  desktopWindow.mouseDown({50, 50}, {150, 640});
  desktopWindow.mouseDragged({50, 500});
  desktopWindow.mouseUp();
  EXPECT_EQ(desktopWindow.frame(), QRectF(100, 590, 224, 156));
  EXPECT_EQ(prefs.desktopCalendarWindowFrame(), QRectF(100, 590, 224, 156));
  EXPECT_FALSE(view.isDraggable());
}

// ---- in the whole program

QAction* item(QMenu* menu, const QString& title) {
  for (QAction* action : menu->actions()) {
    if (QString(action->text()).remove(QLatin1Char('&')) == title) return action;
  }
  return nullptr;
}

TEST(CalendarLaunchTest, TheProgramShowsStoredNotesEventsAndTheCalendarFromItsMenus) {
  // UTC and a virtual clock at 12:00:30 on 4 July 2026 fix which cell is today and when the
  // calendar alarm falls.
  TOLMZoneScope utc("UTC");
  TOLMTemporaryHome home;
  TOLMNotificationCenter center;
  TOLMVirtualRunLoop loop{center, TOLMUtcInstant(2026, 7, 4, 12, 0, 30)};
  {
    TOLMCalendarData data;
    data.setDictionary_forYear_month_day(record({entry("18:00:00", "Fireworks")}, "Picnic"), 2026, 7, 4);
    fs::create_directories(home.path() + "/Library/Preferences/Vekkaro");
    ASSERT_TRUE(TOLMArchiveFile::archiveRootObject_toFile(TOLMArchiveObject::dictionary(data.root()),
                                                          home.path() + "/Library/Preferences/Vekkaro/calendar"));
  }
  TOLMCompositionRoot root(loop, center, home.path(), standInServices());
  root.prefs().resetDefaults();
  root.launch();

  TOLMCalendarMatrix& grid = root.calendarMatrix();
  TOLMCalendarCell* fourth = nullptr;
  // Finds the cell of 4 July by its date rather than by index.
  for (int i = 0; i < TOLMCalendarMatrix::kCells; ++i) {
    if (grid.cellAtIndex(i).isDateOf(2026, 7, 4)) fourth = &grid.cellAtIndex(i);
  }
  ASSERT_TRUE(fourth);
  EXPECT_EQ(fourth->menuItems(),
            QStringList({"Schedule", "   18:00:00 Fireworks", "", "Miscellaneous", "   Picnic"}));
  EXPECT_TRUE(root.desktopCalendarWindow().isVisible()) << "desktop mode and calendarsWindowIsOpen by default";
  EXPECT_FALSE(root.dateEditor().window().isVisible());
  // The inspector arms its calendar alarm for the stored 18:00 entry of the current day.
  EXPECT_EQ(root.dateEditor().calendarAlarmFireDate(), std::optional<double>(TOLMUtcInstant(2026, 7, 4, 18, 0, 0)));

  // An event added in the event manager marks its day at once.
  root.events().addEvent();
  auto& added = root.events().dataSource().events();
  ASSERT_EQ(added.size(), 1u);
  added.front()->setDaysOfYear(std::vector<std::int32_t>{185});  // 4 July 2026
  root.events().eventsWereAdded();
  EXPECT_TRUE(fourth->hasEvents());

  for (QMenu* menu : {root.mainMenu().windowMenu(), root.mainMenu().trayMenu()}) {
    ASSERT_TRUE(item(menu, "Calendar"));
    ASSERT_TRUE(item(menu, "Date Inspector"));
  }
  // The window menu's item hides the shown desktop calendar and the tray menu's item shows it
  // again, so both act on the same calendar.
  item(root.mainMenu().windowMenu(), "Calendar")->trigger();
  EXPECT_FALSE(root.desktopCalendarWindow().isVisible());
  item(root.mainMenu().trayMenu(), "Calendar")->trigger();
  EXPECT_TRUE(root.desktopCalendarWindow().isVisible());
  item(root.mainMenu().trayMenu(), "Date Inspector")->trigger();
  EXPECT_TRUE(root.dateEditor().window().isVisible());

  // The preferences panel reaches the grid and the windows.
  root.defaults().setBool("isInDesktopMode", false);
  root.setUps().perform(TOLMPreferenceSetUp::stepNamed("setUpCalendar"));
  EXPECT_TRUE(root.calendarWindow().isVisible());
  EXPECT_FALSE(root.desktopCalendarWindow().isVisible());
}

}  // namespace
}  // namespace calendar_test
