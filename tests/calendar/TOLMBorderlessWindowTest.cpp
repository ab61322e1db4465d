/*
 * Exercises the window geometry rules and the borderless window that applies them. Frames use
 * bottom-left-origin screen coordinates, so y is the bottom edge and the top edge is y + height;
 * TOLMScreenCoordinates flips them to and from Qt's top-left origin. The fixture makes a window
 * with the given rules on a 1024 × 768 screen. It then drives mouseDown, mouseDragged and mouseUp
 * in that order, after which the frame is found stored in the preferences.
 */
#include "calendar/TOLMBorderlessWindow.h"

#include <gtest/gtest.h>

#include <QTest>

#include "calendar/TOLMBorderlessWindowGeometry.h"
#include "support/TOLMPreferencesFixture.h"

namespace {

using Geometry = TOLMBorderlessWindowGeometry;
const QRectF kScreen(0, 0, 1024, 768);

TEST(BorderlessWindowGeometryTest, CalendarResizesInGridStepsKeepingItsTopLeftCorner) {
  const QRectF frame(100, 300, 224, 150);  // top edge at 450
  struct Case {
    QPointF mouse;
    QRectF expected;
  };
  // Width and height run from the left edge and the fixed top edge at 450 to the mouse. They are
  // cut to multiples of 7 and 6, with a floor of 224 × 150, and y becomes 450 minus the height.
  // For {700, 445}, width 600 less 600 mod 7 = 5 gives 595, and height 5 rises to 150.
  const std::vector<Case> cases = {
      // 230 x 157 becomes 224 x 156: 230 - 230 mod 7 and 157 - 157 mod 6.
      {{330, 293}, {100, 294, 224, 156}},
      {{100 + 301, 450 - 181}, {100, 450 - 180, 301, 180}},
      // Never under 224 x 150, the top still in place.
      {{150, 420}, {100, 300, 224, 150}},
      {{700, 445}, {100, 300, 700 - 100 - (600 % 7), 150}},
  };
  for (const Case& c : cases) {
    const QRectF result = Geometry::calendarResizedFrame(frame, c.mouse);
    EXPECT_EQ(result, c.expected) << c.mouse.x() << "," << c.mouse.y();
    EXPECT_DOUBLE_EQ(result.y() + result.height(), 450);
  }
}

TEST(BorderlessWindowGeometryTest, ClockResizesInAnyStepsButNeverUnder120By60) {
  const QRectF frame(25, 600, 213, 120);  // top edge at 720
  // The clock keeps the raw 301 × 97; only the 120 × 60 floor applies, from whatever side the
  // mouse goes.
  EXPECT_EQ(Geometry::clockResizedFrame(frame, {25 + 301, 720 - 97}), QRectF(25, 623, 301, 97));
  EXPECT_EQ(Geometry::clockResizedFrame(frame, {30, 700}), QRectF(25, 660, 120, 60));
  EXPECT_EQ(Geometry::clockResizedFrame(frame, {-500, 900}), QRectF(25, 660, 120, 60));
}

TEST(BorderlessWindowGeometryTest, MovesAnywhereButKeepsTheTopClearOfTheMenuBar) {
  const QRectF frame(25, 100, 224, 150);
  // The top edge is held 22 points under the screen top, at 768 − 22 = 746. A bottom of 700 with a
  // height of 150 therefore drops to 596, and no other edge is limited.
  EXPECT_EQ(Geometry::movedFrame(frame, {40, 700}, kScreen), QRectF(40, 768 - 150 - 22, 224, 150));
  EXPECT_EQ(Geometry::movedFrame(frame, {40, 596}, kScreen), QRectF(40, 596, 224, 150));
  EXPECT_EQ(Geometry::movedFrame(frame, {-500, -300}, kScreen), QRectF(-500, -300, 224, 150));
  EXPECT_EQ(Geometry::movedFrame(frame, {2000, 10}, kScreen), QRectF(2000, 10, 224, 150));
}

TEST(BorderlessWindowGeometryTest, OnlyTheBottomRightSquareResizes) {
  const QSizeF size(213, 120);
  // In bottom-left coordinates the corner is a 15-point square at the bottom right: x from 198 up
  // to 213 and y below 15.
  EXPECT_TRUE(Geometry::isInResizeCorner(size, {212, 0}));
  EXPECT_TRUE(Geometry::isInResizeCorner(size, {198, 14.5}));
  EXPECT_FALSE(Geometry::isInResizeCorner(size, {197, 5}));
  EXPECT_FALSE(Geometry::isInResizeCorner(size, {205, 15}));
  EXPECT_FALSE(Geometry::isInResizeCorner(size, {212, 110})) << "the top-right corner moves";
}

TEST(ScreenCoordinatesTest, FlipsBetweenBottomLeftAndTopLeftOrigins) {
  const TOLMScreenCoordinates screen(QRectF(0, 0, 1024, 768));
  // Qt's y is the screen height minus the frame's top edge: 768 − (600 + 120) = 48.
  EXPECT_EQ(screen.qtFromFrame(QRectF(25, 600, 213, 120)), QRectF(25, 48, 213, 120));
  EXPECT_EQ(screen.frameFromQt(QRectF(25, 48, 213, 120)), QRectF(25, 600, 213, 120));
  EXPECT_EQ(screen.pointFromQt(QPointF(10, 0)), QPointF(10, 768));
  EXPECT_EQ(screen.mainScreenFrame(), QRectF(0, 0, 1024, 768));
  // A main screen that does not start at the top of the desktop.
  const TOLMScreenCoordinates lower(QRectF(1920, 100, 1280, 1024));
  // The flip is taken within the main screen, which starts at Qt y 100. The window's Qt bottom at
  // 200 lies 100 below that top, giving y = 1024 − 100 = 924, and the main frame is reported from
  // y 0.
  EXPECT_EQ(lower.frameFromQt(QRectF(1920, 100, 200, 100)), QRectF(1920, 1024 - 100, 200, 100));
  EXPECT_EQ(lower.mainScreenFrame(), QRectF(1920, 0, 1280, 1024));
}

class BorderlessWindowTest : public TOLMPreferencesFixture {
 protected:
  void make(TOLMBorderlessWindow::Rules rules, const QRectF& frame) {
    window = std::make_unique<TOLMBorderlessWindow>(prefs, rules);
    window->setScreenCoordinates(TOLMScreenCoordinates(kScreen));
    window->setFrame(frame);
  }
  // A press at a point of the window, a drag by an offset, a release.
  void drag(QPointF pointInWindow, QPointF by) {
    // Mouse positions are screen points: the press lands at the frame origin plus the offset
    // inside the window.
    const QPointF start = window->frame().topLeft() + pointInWindow;
    window->mouseDown(pointInWindow, start);
    window->mouseDragged(start + by);
    window->mouseUp();
  }
  std::unique_ptr<TOLMBorderlessWindow> window;
};

TEST_F(BorderlessWindowTest, IsFramelessTranslucentAndAtTheNormalLevel) {
  make(TOLMBorderlessWindow::Rules::Clock, {25, 600, 213, 120});
  EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_FALSE(window->windowFlags() & (Qt::WindowStaysOnTopHint | Qt::WindowStaysOnBottomHint));
  EXPECT_TRUE(window->testAttribute(Qt::WA_TranslucentBackground));
  EXPECT_TRUE(window->canBecomeKeyWindow());
  EXPECT_EQ(window->geometry(), QRect(25, 48, 213, 120));
  EXPECT_EQ(window->frame(), QRectF(25, 600, 213, 120));
}

TEST_F(BorderlessWindowTest, ClockMovesAndResizesAndStoresItsFrameAtMouseUp) {
  make(TOLMBorderlessWindow::Rules::Clock, {25, 400, 213, 120});
  drag({50, 60}, {100, -50});
  EXPECT_EQ(window->frame(), QRectF(125, 350, 213, 120));
  EXPECT_EQ(prefs.clockWindowFrame(), window->frame());
  drag({210, 3}, {-150, 100});  // the corner, up and left: the smallest clock
  // The mouse ends at (185, 453). Width 60 and height 470 − 453 = 17 both rise to the floor, while
  // the top stays at 470, so y becomes 410.
  EXPECT_EQ(window->frame(), QRectF(125, 410, 120, 60));
  EXPECT_EQ(prefs.clockWindowFrame(), QRectF(125, 410, 120, 60));
  EXPECT_EQ(prefs.desktopCalendarWindowFrame(), QRectF(25, 100, 224, 150)) << "untouched";
}

TEST_F(BorderlessWindowTest, PinnedCalendarNeitherMovesNorResizesButStoresItsFrame) {
  for (const bool draggable : {true, false}) {
    SCOPED_TRACE(draggable);
    // Whether the calendar is pinned comes from this stored flag, which is set before the window
    // is made.
    store.setBool("desktopCalendarIsDraggable", draggable);
    make(TOLMBorderlessWindow::Rules::Calendar, {100, 300, 224, 150});
    drag({220, 2}, {10, -9});  // the corner to 230 x 157
    // The corner drag ends at (330, 293), the first geometry case, so a draggable calendar becomes
    // 224 × 156.
    EXPECT_EQ(window->frame(), draggable ? QRectF(100, 294, 224, 156) : QRectF(100, 300, 224, 150));
    drag({50, 50}, {10, 10});
    EXPECT_EQ(window->frame().topLeft(), draggable ? QPointF(110, 304) : QPointF(100, 300));
    EXPECT_EQ(prefs.desktopCalendarWindowFrame(), window->frame());
  }
}

// Qt's mouse events come with the origin at the top-left of the window.
TEST_F(BorderlessWindowTest, QtEventsAreFlippedSoTheBottomRightCornerResizes) {
  make(TOLMBorderlessWindow::Rules::Clock, {25, 400, 213, 120});
  window->show();
  // Qt's (210, 117) flips to (210, 3) inside the 120-high window, which is within the resize
  // square.
  QTest::mousePress(window.get(), Qt::LeftButton, {}, QPoint(210, 117));
  EXPECT_TRUE(window->isResizing());
  QTest::mouseRelease(window.get(), Qt::LeftButton, {}, QPoint(210, 117));
  // Qt's y of 3 is 117 above the bottom, so this press moves the window instead of resizing it.
  QTest::mousePress(window.get(), Qt::LeftButton, {}, QPoint(210, 3));
  EXPECT_FALSE(window->isResizing()) << "the top-right corner moves";
  QTest::mouseRelease(window.get(), Qt::LeftButton, {}, QPoint(210, 3));
  EXPECT_EQ(prefs.clockWindowFrame(), window->frame());
}

}  // namespace
