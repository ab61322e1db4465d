/*
 * Flips y about the main screen's bottom edge to convert between Qt's top-left geometries and
 * bottom-left frames, for rectangles and points.
 */
#include "platform/TOLMScreenCoordinates.h"

#include <QGuiApplication>
#include <QScreen>

TOLMScreenCoordinates TOLMScreenCoordinates::forMainScreen() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return TOLMScreenCoordinates(screen ? QRectF(screen->geometry()) : QRectF(0, 0, 800, 600));
}

QRectF TOLMScreenCoordinates::frameFromQt(const QRectF& geometry) const {
  // For a main screen 1080 high at y 0, a geometry at y 100 with height 200 gives frame y 1080 -
  // 100 - 200 = 780.
  return {geometry.x(), bottom() - geometry.y() - geometry.height(), geometry.width(), geometry.height()};
}

QRectF TOLMScreenCoordinates::qtFromFrame(const QRectF& frame) const {
  // The flip is its own inverse.
  return frameFromQt(frame);
}

QPointF TOLMScreenCoordinates::pointFromQt(const QPointF& point) const { return {point.x(), bottom() - point.y()}; }

QPointF TOLMScreenCoordinates::qtFromPoint(const QPointF& point) const { return pointFromQt(point); }
