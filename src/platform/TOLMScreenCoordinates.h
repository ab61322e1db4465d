#pragma once

#include <QPointF>
#include <QRectF>

// Window frames are stored and reasoned about with the origin at the
// bottom-left of the main screen and y growing upwards; Qt places windows with
// the origin at the top-left and y growing downwards. Every conversion between
// the two goes through here.
class TOLMScreenCoordinates {
 public:
  // mainScreen: the main screen's geometry in Qt's coordinates.
  explicit TOLMScreenCoordinates(const QRectF& mainScreen) : mainScreen_(mainScreen) {}
  // For the application's primary screen (an 800 x 600 stand-in when there is none).
  static TOLMScreenCoordinates forMainScreen();

  // A frame (origin at its bottom-left corner) from a Qt geometry, and back.
  QRectF frameFromQt(const QRectF& geometry) const;
  QRectF qtFromFrame(const QRectF& frame) const;
  // A point on the screen.
  QPointF pointFromQt(const QPointF& point) const;
  QPointF qtFromPoint(const QPointF& point) const;
  // The main screen's own frame: origin (its left edge, 0).
  QRectF mainScreenFrame() const { return frameFromQt(mainScreen_); }

  // A point in a window or view of the given height, from Qt's top-left origin
  // to a bottom-left one (the same flip either way).
  static QPointF flippedInHeight(const QPointF& point, double height) { return {point.x(), height - point.y()}; }

 private:
  double bottom() const { return mainScreen_.y() + mainScreen_.height(); }

  QRectF mainScreen_;
};
