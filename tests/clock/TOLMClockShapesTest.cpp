#include "clock/TOLMClockShapes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const QRectF kBounds(0, 0, 213, 120);

// The outlines in the view's y-up coordinates: what lies inside and outside.
TEST(ClockShapesTest, OutlinesEncloseExactlyTheirShape) {
  struct Case {
    const char* shape;
    QRectF rect;
    std::vector<QPointF> inside;
    std::vector<QPointF> outside;
  };
  const QRectF r(10, 20, 100, 60);
  const double k = 17 * (1 - std::sqrt(0.5));  // where a corner arc crosses the diagonal
  const std::vector<Case> cases = {
      {"Oval", r, {{60, 50}, {11, 50}, {60, 79}}, {{11, 21}, {109, 79}, {60, 81}}},
      {"Rectangle", r, {{10.5, 20.5}, {109.5, 79.5}}, {{9.5, 50}, {60, 80.5}}},
      {"Rounded Rectangle", r,
       {{10.5, 50}, {60, 20.5}, {10 + k + 0.5, 20 + k + 0.5}, {110 - k - 0.5, 80 - k - 0.5}},
       {{10 + k - 0.5, 20 + k - 0.5}, {110 - k + 0.5, 20 + k - 0.5}, {10 + k - 0.5, 80 - k + 0.5}}},
      // The bounds' diamond when the rectangle is the bounds...
      {"Diamond", kBounds, {{1, 60}, {106.5, 1}, {212, 60}, {106.5, 119}}, {{5, 5}, {208, 115}}},
      // ...and pulled in by 20 otherwise, whatever the rectangle.
      {"Diamond", QRectF(10, 55, 193, 10), {{21, 60}, {106.5, 21}, {106.5, 99}}, {{19, 60}, {106.5, 19}, {194, 60}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.shape << " " << c.rect.width() << "x" << c.rect.height());
    const auto path = TOLMClockShapes::pathForShape(c.shape, c.rect, kBounds);
    ASSERT_TRUE(path);
    for (const QPointF& p : c.inside) EXPECT_TRUE(path->contains(p)) << p.x() << "," << p.y();
    for (const QPointF& p : c.outside) EXPECT_FALSE(path->contains(p)) << p.x() << "," << p.y();
  }
  EXPECT_FALSE(TOLMClockShapes::pathForShape("Hexagon", r, kBounds));
  EXPECT_FALSE(TOLMClockShapes::pathForShape("oval", r, kBounds));
}

TEST(ClockShapesTest, RoundedRectangleRunsUpTheLeftAndClockwiseWithRadius17EvenWhenLow) {
  // 20 high: less than two radii, used as is.
  const QRectF low(10, 20, 100, 20);
  const auto path = TOLMClockShapes::pathForShape("Rounded Rectangle", low, kBounds);
  ASSERT_TRUE(path);
  EXPECT_EQ(QPointF(path->elementAt(0)), QPointF(10, 37));
  EXPECT_EQ(QPointF(path->elementAt(1)), QPointF(10, 23)) << "the left side goes down when low, unclamped";
  // The top-left arc is centred at (x0 + r, y0 + h - r) and reaches y0 + h;
  // the bottom-left one at (x0 + r, y0 + r) reaches y0.
  const QRectF extent = path->boundingRect();
  EXPECT_NEAR(extent.top(), 20, 1e-9);
  EXPECT_NEAR(extent.bottom(), 40, 1e-9);
  EXPECT_NEAR(extent.left(), 10, 1e-9);
  EXPECT_NEAR(extent.right(), 110, 1e-9);
}

TEST(ClockShapesTest, ArcsFollowTheYUpAngleConvention) {
  QPainterPath path;
  path.moveTo(0, 0);
  TOLMClockShapes::appendArc(path, {10, 10}, 10, 180, 90, true);
  // Starts left of the centre (a line joins it) and ends above it.
  EXPECT_EQ(QPointF(path.elementAt(1)), QPointF(0, 10));
  EXPECT_NEAR(path.currentPosition().x(), 10, 1e-9);
  EXPECT_NEAR(path.currentPosition().y(), 20, 1e-9);
  QPainterPath counter;
  counter.moveTo(20, 10);
  TOLMClockShapes::appendArc(counter, {10, 10}, 10, 0, 90, false);
  EXPECT_NEAR(counter.currentPosition().y(), 20, 1e-9);
  EXPECT_TRUE(counter.boundingRect().top() >= 10 - 1e-9) << "a quarter, not three";
}

}  // namespace
