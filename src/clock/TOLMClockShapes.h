#pragma once

#include <QPainterPath>
#include <QRectF>
#include <QString>
#include <optional>

// The outlines of the desktop clock's shapes, in the view's coordinates with
// the origin at the bottom-left and y growing upwards.
class TOLMClockShapes {
 public:
  static constexpr double kCornerRadius = 17;
  // The inset of the diamond's interior from the bounds' diamond.
  static constexpr double kDiamondInset = 20;

  // pathForShape:rect: "Oval", "Rectangle", "Rounded Rectangle" or "Diamond"
  // around a rectangle; any other name has no outline. The diamond is drawn
  // from the bounds whatever the rectangle: exactly the bounds' diamond when
  // the rectangle is the bounds, and one pulled in by 20 otherwise.
  static std::optional<QPainterPath> pathForShape(const QString& shape, const QRectF& rect, const QRectF& bounds);

  // appendBezierPathWithArcWithCenter:radius:startAngle:endAngle:clockwise:
  // in y-up coordinates (degrees counter-clockwise from the x axis); a line
  // joins the current point to the arc's start.
  static void appendArc(QPainterPath& path, QPointF center, double radius, double startAngle, double endAngle,
                        bool clockwise);
};
