/*
 * Builds the clock's outlines as QPainterPaths in y-up coordinates. pathForShape picks a shape by
 * its exact name, the rounded rectangle is straight sides joined by appendArc quarter-circles, and
 * the diamond is taken from the bounds. appendArc turns a y-up arc and its direction into arcTo's
 * start and sweep.
 */
#include "clock/TOLMClockShapes.h"

#include <cmath>

namespace {

// Maps any angle into [0, 360): -90 gives 270 and 360 gives 0, so equal start and end angles make
// a sweep of 0, not a full circle.
double positiveDegrees(double angle) {
  const double wrapped = std::fmod(angle, 360.0);
  return wrapped < 0 ? wrapped + 360.0 : wrapped;
}

QPainterPath roundedRectangle(const QRectF& r) {
  const double radius = TOLMClockShapes::kCornerRadius;
  const double x0 = r.x();
  const double y0 = r.y();
  const double w = r.width();
  const double h = r.height();
  QPainterPath path;
  // Goes clockwise (y-up) from the left side just above the bottom-left corner; each arc starts
  // where the line before it ends, e.g. 180 on the arc centred at (x0 + radius, y0 + h - radius)
  // is (x0, y0 + h - radius), so arcTo adds no joining segment.
  path.moveTo(x0, y0 + radius);
  path.lineTo(x0, y0 + h - radius);
  TOLMClockShapes::appendArc(path, {x0 + radius, y0 + h - radius}, radius, 180, 90, true);
  path.lineTo(x0 + w - radius, y0 + h);
  TOLMClockShapes::appendArc(path, {x0 + w - radius, y0 + h - radius}, radius, 90, 0, true);
  path.lineTo(x0 + w, y0 + radius);
  TOLMClockShapes::appendArc(path, {x0 + w - radius, y0 + radius}, radius, 0, -90, true);
  path.lineTo(x0 + radius, y0);
  TOLMClockShapes::appendArc(path, {x0 + radius, y0 + radius}, radius, -90, -180, true);
  path.closeSubpath();
  return path;
}

QPainterPath diamond(const QRectF& r, const QRectF& b) {
  // The inset is 0 only when rect equals the bounds exactly; 200×100 bounds at the origin with any
  // other rect give (20,50), (100,80), (180,50), (100,20).
  const double d = r == b ? 0.0 : TOLMClockShapes::kDiamondInset;
  const double bx = b.x();
  const double by = b.y();
  const double bw = b.width();
  const double bh = b.height();
  QPainterPath path;
  // (min + size) / 2: the middle for bounds whose origin is (0, 0).
  path.moveTo(bx + d, (by + bh) / 2);
  path.lineTo((bx + bw) / 2, by + bh - d);
  path.lineTo(bx + bw - d, (by + bh) / 2);
  path.lineTo((bx + bw) / 2, by + d);
  path.closeSubpath();
  return path;
}

}  // namespace

void TOLMClockShapes::appendArc(QPainterPath& path, QPointF center, double radius, double startAngle,
                                double endAngle, bool clockwise) {
  // Clockwise in y-up coordinates is towards smaller angles.
  const double sweep =
      clockwise ? -positiveDegrees(startAngle - endAngle) : positiveDegrees(endAngle - startAngle);
  // QPainterPath measures its angles for y growing downwards, so both the
  // start and the sweep change sign in these y-up coordinates.
  const QRectF box(center.x() - radius, center.y() - radius, 2 * radius, 2 * radius);
  path.arcTo(box, -startAngle, -sweep);
}

std::optional<QPainterPath> TOLMClockShapes::pathForShape(const QString& shape, const QRectF& rect,
                                                          const QRectF& bounds) {
  if (shape == QLatin1String("Oval")) {
    QPainterPath path;
    path.addEllipse(rect);
    return path;
  }
  if (shape == QLatin1String("Rectangle")) {
    QPainterPath path;
    path.addRect(rect);
    return path;
  }
  if (shape == QLatin1String("Rounded Rectangle")) return roundedRectangle(rect);
  if (shape == QLatin1String("Diamond")) return diamond(rect, bounds);
  return std::nullopt;
}
