/*
 * Frame arithmetic for the borderless window in bottom-left-origin coordinates: the resize-corner
 * hit test, a move kept below the menu bar, and resizes. A resize keeps the top edge fixed and
 * puts the bottom-right corner at the mouse. The calendar version also trims width to a multiple
 * of 7 and height to a multiple of 6, so the month grid divides evenly, before the minimum sizes
 * apply.
 */
#include "calendar/TOLMBorderlessWindowGeometry.h"

#include <cmath>
#include <cstdint>

namespace {

constexpr double kClockMinimumWidth = 120;
constexpr double kClockMinimumHeight = 60;
constexpr double kCalendarMinimumWidth = 224;
constexpr double kCalendarMinimumHeight = 150;
// The month grid's columns and rows.
constexpr std::int64_t kCalendarWidthStep = 7;
constexpr std::int64_t kCalendarHeightStep = 6;

// The whole part (toward zero) modulo a step, with the sign of the value.
double remainderOfWholePart(double value, std::int64_t step) {
  // Non-finite or very large values give 0, so the conversion to int64 stays defined.
  if (!std::isfinite(value) || std::fabs(value) > 1e15) return 0;
  // % truncates toward zero and keeps the dividend's sign: 230.7 gives 230 % 7 = 6, and -9.5 gives
  // -9 % 6 = -3.
  return static_cast<double>(static_cast<std::int64_t>(std::trunc(value)) % step);
}

}  // namespace

bool TOLMBorderlessWindowGeometry::isInResizeCorner(QSizeF windowSize, QPointF p) {
  const double left = windowSize.width() - kResizeCorner;
  // The corner is a kResizeCorner square at the bottom-right, with y measured up from the bottom
  // edge.
  return p.x() >= left && p.x() < left + kResizeCorner && p.y() >= 0 && p.y() < kResizeCorner;
}

QRectF TOLMBorderlessWindowGeometry::movedFrame(const QRectF& frame, QPointF newOrigin, const QRectF& screen) {
  double y = newOrigin.y();
  // Only the top is clamped, keeping the menu bar's height free above the window; x and the bottom
  // are left as given.
  if (y + frame.height() + kMenuBarHeight > screen.y() + screen.height()) {
    y = screen.y() + (screen.height() - frame.height() - kMenuBarHeight);
  }
  return {newOrigin.x(), y, frame.width(), frame.height()};
}

QRectF TOLMBorderlessWindowGeometry::clockResizedFrame(const QRectF& frame, QPointF c) {
  double w = c.x() - frame.x();
  // The top edge (y + height) stays fixed. With y = 100 and height 200 the top is at 300, and the
  // mouse at y = 50 gives height 250 at y = 50.
  double h = frame.height() + frame.y() - c.y();
  double y = c.y();
  if (c.x() - frame.x() < kClockMinimumWidth) w = kClockMinimumWidth;
  if (frame.height() + (frame.y() - c.y()) < kClockMinimumHeight) {
    h = kClockMinimumHeight;
    // Recomputing y keeps the top edge where it was.
    y = frame.height() - kClockMinimumHeight + frame.y();
  }
  return {frame.x(), y, w, h};
}

QRectF TOLMBorderlessWindowGeometry::calendarResizedFrame(const QRectF& frame, QPointF c) {
  double w = c.x() - frame.x();
  double h = frame.height() + frame.y() - c.y();
  double y = c.y();
  // For w = 230 and h = 203, rw = 6 and rh = 5, which gives 224 by 198. Adding rh to y keeps the
  // top fixed.
  const double rh = remainderOfWholePart(h, kCalendarHeightStep);
  const double rw = remainderOfWholePart(w, kCalendarWidthStep);
  w -= rw;
  h -= rh;
  y += rh;
  // The minimums are compared with the raw mouse distances, not the trimmed sizes. 224 and 150 are
  // themselves multiples of 7 and 6.
  if (c.x() - frame.x() < kCalendarMinimumWidth) w = kCalendarMinimumWidth;
  if (frame.height() + (frame.y() - c.y()) < kCalendarMinimumHeight) {
    h = kCalendarMinimumHeight;
    y = frame.height() - kCalendarMinimumHeight + frame.y();
  }
  return {frame.x(), y, w, h};
}
