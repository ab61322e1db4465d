#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

// The arithmetic of moving and resizing a borderless window with the mouse.
// All values have their origin at the bottom-left (of the main screen for
// frames and mouse locations, of the window for points in it) and y growing
// upwards.
class TOLMBorderlessWindowGeometry {
 public:
  // The side of the square in the bottom-right corner that resizes.
  static constexpr double kResizeCorner = 15;
  // The top edge of a moved window stays this far below the screen's top.
  static constexpr double kMenuBarHeight = 22;

  // Whether a press at a point in a window of this size starts a resize.
  static bool isInResizeCorner(QSizeF windowSize, QPointF pointInWindow);
  // Moving to a new origin, kept clear of the top of the main screen.
  static QRectF movedFrame(const QRectF& frame, QPointF newOrigin, const QRectF& mainScreen);
  // Resizing from the bottom-right corner to the mouse, the top-left corner
  // fixed: the clock in any steps and never under 120 x 60; the calendar in
  // steps of 7 wide and 6 high and never under 224 x 150.
  static QRectF clockResizedFrame(const QRectF& frame, QPointF mouse);
  static QRectF calendarResizedFrame(const QRectF& frame, QPointF mouse);
};
