/*
 * Tests the clock view against a preferences fixture whose store sets the shape, colours and time
 * options that the view reads at setUpClock. Time is driven through the fixture's loop, jumped or
 * advanced, and the redraw schedule is read back through nextRedrawDate. The shared view sits in a
 * borderless clock window, while the pixel tests draw a second view of the stored size straight
 * into an image. The fixture makes the interior and border opaque and the time transparent, so
 * each pixel comes from one painted part only.
 */
#include "clock/TOLMClockView.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>

#include "calendar/TOLMBorderlessWindow.h"
#include "support/TOLMPreferencesFixture.h"

namespace {

// Two pure, distinct colours, so a single pixel read tells whether it came from the interior or
// the ring.
const QColor kInterior(0, 200, 0);
const QColor kBorder(0, 0, 255);
const QColor kTransparent(0, 0, 0, 0);

// Calls drawRect directly, with no paint event and no window, so the image holds exactly what the
// view draws for its full rectangle.
QImage render(TOLMClockView& view) {
  QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
  // Starts clear, so any pixel the view leaves alone reads alpha 0, which the outside-point checks
  // rely on.
  image.fill(Qt::transparent);
  QPainter painter(&image);
  view.drawRect(painter, QRectF(view.rect()));
  // The painter is ended before the image is converted, so nothing is still being painted on it
  // when it is copied.
  painter.end();
  // The pixels are read from a non-premultiplied format, so a partly opaque pixel keeps its colour
  // and reports its own alpha.
  return image.convertToFormat(QImage::Format_ARGB32);
}

// Records the regions the view repaints.
class PaintRecorder : public QObject {
 public:
  // Returns false, so the view still receives the paint event and paints as usual; the filter only
  // records what was asked to be repainted.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) regions.push_back(static_cast<QPaintEvent*>(event)->region());
    return false;
  }
  // Kept in the order the events arrive; the tick test reads the last one.
  std::vector<QRegion> regions;
};

// The view and window share the fixture's prefs, loop and notification centre, so changes to the
// store reach both.
class ClockViewTest : public TOLMPreferencesFixture {
 protected:
  ClockViewTest() {
    // A fixed 1024 by 768 screen, so the stored frame is placed the same way on every machine.
    window.setScreenCoordinates(TOLMScreenCoordinates(QRectF(0, 0, 1024, 768)));
    view.setWindow(&window);
    // Closed at start, so neither construction nor launch shows the clock unless a test asks for
    // it.
    store.setBool("clockWindowIsOpen", false);
    // Origin (25, 600) and size 213 by 120, the frame the window takes at the first set-up and the
    // size renderAlone uses.
    store.setString("clk_win", "{{25, 600}, {213, 120}}");
    // Opaque colours and a clear time, so the pixels show the shape alone.
    setColor("interiorColor", kInterior);
    setColor("borderColor", kBorder);
    store.setFloat("interiorOpacity", 1.0);
    store.setFloat("borderOpacity", 1.0);
    // With the time transparent, the text paints nothing and cannot change any pixel a shape test
    // reads.
    setColor("timeColor", kTransparent);
  }
  // A view of the stored clock size, drawn without a window.
  QImage renderAlone() {
    // setUpClock reads the store, so store changes made before this call show in the returned
    // image.
    TOLMClockView alone(prefs, loop, center);
    alone.resize(213, 120);
    alone.setUpClock();
    return render(alone);
  }
  // setUpClock must run before toggleClock; processEvents then handles the events from showing the
  // window before the test goes on.
  void open() {
    view.setUpClock();
    view.toggleClock();
    QApplication::processEvents();
  }

  // Declared before the view, so it is built first and destroyed after the view that points to it.
  TOLMBorderlessWindow window{prefs, TOLMBorderlessWindow::Rules::Clock};
  TOLMClockView view{prefs, loop, center};
};

// Each next date is the first boundary strictly after now. With seconds, both 12:00:59 and
// 12:00:59.4 give 12:01:00. With flashing alone, 12:01:00 gives 12:01:01. With neither, 12:01:00
// gives 12:02:00 rather than itself, and 12:01:00.5 also gives 12:02:00.
TEST_F(ClockViewTest, RedrawsEachSecondWithSecondsOrFlashingOtherwiseOnTheMinute) {
  struct Case {
    bool seconds;
    bool flash;
    double now;
    double next;
  };
  const std::vector<Case> cases = {
      {true, false, at(12, 0, 59), at(12, 1, 0)},     {true, false, at(12, 0, 59.4), at(12, 1, 0)},
      {false, true, at(12, 1, 0), at(12, 1, 1)},      {false, false, at(12, 0, 59), at(12, 1, 0)},
      {false, false, at(12, 1, 0), at(12, 2, 0)},     {false, false, at(12, 1, 0.5), at(12, 2, 0)},
  };
  open();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.seconds << c.flash << " at " << c.now - at(12, 0, 0));
    store.setBool("shouldDisplaySeconds", c.seconds);
    store.setBool("shouldFlashSeparator", c.flash);
    loop.jumpClockTo(c.now);
    view.setUpClock();
    ASSERT_TRUE(view.nextRedrawDate());
    EXPECT_DOUBLE_EQ(*view.nextRedrawDate(), c.next);
    // Every redraw arms the next.
    const double step = c.seconds || c.flash ? 1 : 60;
    // Passes the first redraw and two more steps. For example, with neither option, now 12:01:00
    // and next 12:02:00, it advances 60 + 120 seconds to 12:04:00. The redraw at that moment arms
    // 12:05:00, which is next + 3 × 60.
    loop.advance(c.next - c.now + 2 * step);
    EXPECT_DOUBLE_EQ(*view.nextRedrawDate(), c.next + 3 * step);
  }
}

TEST_F(ClockViewTest, TicksOnlyWhileItsWindowIsShown) {
  view.setUpClock();
  EXPECT_FALSE(window.isVisible());
  EXPECT_FALSE(view.nextRedrawDate());
  EXPECT_EQ(window.frame(), QRectF(25, 600, 213, 120)) << "placed at its stored frame at the first set-up";

  view.toggleClock();  // shown: the set-up runs and arms the redraw
  EXPECT_TRUE(window.isVisible());
  EXPECT_DOUBLE_EQ(*view.nextRedrawDate(), at(12, 0, 31));
  view.toggleClock();  // closed
  EXPECT_FALSE(window.isVisible());
  EXPECT_FALSE(view.nextRedrawDate());
  // Two minutes go by with the window closed and nothing is armed, so no earlier timer re-arms a
  // hidden clock.
  loop.advance(120);
  EXPECT_FALSE(view.nextRedrawDate());
}

// The launch notification alone must show the window, put the view into it and arm the redraw when
// the stored flag says it was open.
TEST_F(ClockViewTest, OpensAtLaunchWhenItsWindowWasOpen) {
  store.setBool("clockWindowIsOpen", true);
  center.postNotificationName(NSApplicationDidFinishLaunchingNotification);
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(view.parentWidget(), &window);
  EXPECT_DOUBLE_EQ(*view.nextRedrawDate(), at(12, 0, 31));
  EXPECT_FALSE(view.isFirstLaunch());
}

TEST_F(ClockViewTest, EachTickRedrawsOnlyTheInsetRegion) {
  open();
  PaintRecorder recorder;
  view.installEventFilter(&recorder);
  loop.advance(1);
  QApplication::processEvents();
  ASSERT_FALSE(recorder.regions.empty());
  // The 213 by 120 view inset by 10 on every side gives 193 by 100 at (10, 10); the rest of the
  // window is not repainted on a tick.
  EXPECT_EQ(recorder.regions.back(), QRegion(10, 10, 193, 100));
}

TEST_F(ClockViewTest, TimeTextFollowsSecondsFlashingAndHourStyle) {
  struct Case {
    bool seconds;
    bool flash;
    bool military;
    double now;
    const char* text;
  };
  // With flashing, the separators are spaces on an even second and colons on an odd one, even when
  // seconds are hidden: 12:00:30 shows "12 00" and 12:00:31 shows "12:00". In twelve-hour style,
  // hour 0 reads 12 and hour 13 reads 1, with no leading zero; military style keeps 0 and 13.
  const std::vector<Case> cases = {
      {true, true, false, at(12, 0, 30), "12 00 30"},  {true, true, false, at(12, 0, 31), "12:00:31"},
      {true, false, false, at(12, 0, 30), "12:00:30"}, {false, true, false, at(12, 0, 30), "12 00"},
      {false, true, false, at(12, 0, 31), "12:00"},    {true, false, false, at(0, 30, 5), "12:30:05"},
      {true, false, true, at(0, 30, 5), "0:30:05"},    {false, false, false, at(13, 5, 0), "1:05"},
      {false, false, true, at(13, 5, 0), "13:05"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    store.setBool("shouldDisplaySeconds", c.seconds);
    store.setBool("shouldFlashSeparator", c.flash);
    store.setBool("shouldDisplayMilitaryStyle", c.military);
    loop.jumpClockTo(c.now);
    view.setUpClock();
    EXPECT_EQ(view.timeText(), c.text);
  }
}

TEST_F(ClockViewTest, ResizingRefitsTheFontToTheSample) {
  open();
  // True when the sample's width and the line height fit the view less 30 each way, and a font one
  // pixel larger would not fit. So the view's font must be the largest size for that sample, not
  // merely one that fits.
  const auto fitsInset = [this](const QString& sample) {
    QFont font = view.atr()->font;
    const double width = view.width() - 30;
    const double height = view.height() - 30;
    const QFontMetricsF fits(font);
    font.setPixelSize(font.pixelSize() + 1);
    const QFontMetricsF tooBig(font);
    return fits.horizontalAdvance(sample) <= width && fits.height() <= height &&
           (tooBig.horizontalAdvance(sample) > width || tooBig.height() > height);
  };
  ASSERT_EQ(view.size(), QSize(213, 120));
  const int small = view.atr()->font.pixelSize();
  EXPECT_TRUE(fitsInset("22:22:22"));

  // The view follows the window's new frame. At twice the size the font must grow and still be the
  // largest that fits.
  window.setFrame(QRectF(25, 480, 426, 240));
  QApplication::processEvents();
  ASSERT_EQ(view.size(), QSize(426, 240));
  EXPECT_GT(view.atr()->font.pixelSize(), small);
  EXPECT_TRUE(fitsInset("22:22:22"));

  // Without seconds the sample shrinks to five characters, and a new set-up refits to it. The
  // foreground stays the stored transparent time colour through the refit.
  store.setBool("shouldDisplaySeconds", false);
  view.setUpClock();
  EXPECT_TRUE(fitsInset("22:22"));
  EXPECT_EQ(view.atr()->foregroundColor, kTransparent);
}

// A point in the ring has the border colour, one in the interior the interior
// colour, and one outside the outer outline stays clear.
TEST_F(ClockViewTest, ShapesPaintTheirInteriorAndRing) {
  struct Case {
    const char* shape;
    std::vector<QPoint> ring;
    std::vector<QPoint> interior;
    std::vector<QPoint> outside;
  };
  // Ring points lie a few pixels in from the edges, interior points well inside. The rectangle has
  // no outside points to check, and its ring reaches the corner at (208, 116). The diamond's ring
  // points are sampled further in, at 8 from each edge.
  const std::vector<Case> cases = {
      {"Oval", {{106, 4}, {106, 116}, {4, 60}}, {{106, 60}, {30, 60}}, {{3, 3}, {209, 116}}},
      {"Rectangle", {{106, 4}, {4, 60}, {208, 116}}, {{106, 60}, {12, 60}}, {}},
      {"Rounded Rectangle", {{106, 4}, {4, 60}, {8, 8}}, {{106, 60}, {12, 60}}, {{1, 1}, {211, 118}}},
      {"Diamond", {{106, 8}, {8, 60}, {106, 112}}, {{106, 60}, {30, 60}}, {{5, 5}, {207, 114}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shape);
    store.setString("clockShape", c.shape);
    const QImage image = renderAlone();
    for (const QPoint& p : c.ring) EXPECT_EQ(image.pixelColor(p), kBorder) << p.x() << "," << p.y();
    for (const QPoint& p : c.interior) EXPECT_EQ(image.pixelColor(p), kInterior) << p.x() << "," << p.y();
    for (const QPoint& p : c.outside) EXPECT_EQ(image.pixelColor(p).alpha(), 0) << p.x() << "," << p.y();
  }
}

TEST_F(ClockViewTest, PaintsAtTheChosenOpacities) {
  store.setFloat("interiorOpacity", 0.6);
  store.setFloat("borderOpacity", 0.25);
  const QImage image = renderAlone();
  // 0.6 × 255 is 153 and 0.25 × 255 is about 64, so the 0.01 tolerance covers rounding to 8-bit
  // alpha.
  EXPECT_NEAR(image.pixelColor(106, 60).alphaF(), 0.6, 0.01);
  EXPECT_NEAR(image.pixelColor(106, 4).alphaF(), 0.25, 0.01);
}

TEST_F(ClockViewTest, ColourWinsOverImageAndAnImageFillsWhenAlone) {
  QImage red(8, 8, QImage::Format_ARGB32);
  red.fill(QColor(255, 0, 0));
  setImage("interiorImage", red);
  setImage("borderImage", red);
  struct Case {
    bool colorEnabled;
    bool imageEnabled;
    bool scales;
    QColor interior;
    QColor border;
  };
  // With colour and image both on, the colour is painted. With the image alone, the sampled pixels
  // read red whether or not it scales to fit. With neither, both parts stay clear.
  for (const Case& c : {Case{true, true, true, kInterior, kBorder}, Case{false, true, true, Qt::red, Qt::red},
                        Case{false, true, false, Qt::red, Qt::red}, Case{false, false, true, kTransparent, kTransparent}}) {
    SCOPED_TRACE(testing::Message() << c.colorEnabled << c.imageEnabled << c.scales);
    for (const char* part : {"interior", "border"}) {
      store.setBool(std::string(part) + "ColorEnabled", c.colorEnabled);
      store.setBool(std::string(part) + "ImageEnabled", c.imageEnabled);
      store.setBool(std::string(part) + "ImageDoesScaleToFit", c.scales);
    }
    const QImage image = renderAlone();
    EXPECT_EQ(image.pixelColor(106, 60), c.interior);
    EXPECT_EQ(image.pixelColor(106, 4), c.border);
  }
}

TEST_F(ClockViewTest, UnknownShapeDrawsOnlyTheTimeAndTheResizeBox) {
  store.setString("clockShape", "Hexagon");
  store.setBool("shouldDisplayResizeBox", true);
  setColor("timeColor", QColor(255, 0, 0));
  const QImage image = renderAlone();
  int red = 0;
  int other = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor pixel = image.pixelColor(x, y);
      // The 15 by 15 square at the bottom right must be black. Every other painted pixel is
      // counted as pure red (the time) or as other (interior or border).
      if (x >= 213 - 15 && y >= 120 - 15) {
        EXPECT_EQ(pixel, QColor(Qt::black)) << "the resize box, bottom right";
      } else if (pixel.alpha() != 0) {
        (pixel.red() > 0 && pixel.green() == 0 && pixel.blue() == 0 ? red : other) += 1;
      }
    }
  }
  // More than 200 red pixels show that the time was drawn even though the shape is unknown.
  EXPECT_GT(red, 200) << "the time";
  EXPECT_EQ(other, 0) << "no interior, no border";
}

// The diamond comes from the bounds alone: its left point pulled in by 20 sits at x 20 on the
// middle row. So (25, 60) is inside it and (17, 60) is in the ring. The four renders with seconds
// on or off and two fonts must all equal the first.
TEST_F(ClockViewTest, DiamondInteriorDoesNotDependOnTheText) {
  store.setString("clockShape", "Diamond");
  std::vector<QImage> images;
  for (const bool seconds : {true, false}) {
    for (const char* font : {"Times-Bold", "Courier"}) {
      store.setBool("shouldDisplaySeconds", seconds);
      store.setString("timeFont", font);
      images.push_back(renderAlone());
    }
  }
  for (const QImage& image : images) {
    EXPECT_EQ(image, images.front());
    EXPECT_EQ(image.pixelColor(25, 60), kInterior) << "inside the bounds' diamond pulled in by 20";
    EXPECT_EQ(image.pixelColor(17, 60), kBorder);
  }
}

}  // namespace
