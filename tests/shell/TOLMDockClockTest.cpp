/*
 * Checks the clock drawn into the application icon, its date line in the tray menu, and the text
 * fitter that sizes its digits. A controller wired to a tray icon arms each redraw for the next
 * whole minute on the fixture's virtual loop, but only while the time display is on and the icon
 * kept. It re-reads the settings on each setUpController call. The fitter tests check the chosen
 * font size against Qt's own font metrics, and they count the real measurements its cache saves.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QFontMetricsF>
#include <QMenu>
#include <vector>

#include "dates/TOLMDate.h"
#include "platform/TOLMApplicationImage.h"
#include "platform/TOLMTextFitter.h"
#include "shell/TOLMController.h"
#include "shell/TOLMDockClockImage.h"
#include "shell/TOLMMainMenu.h"
#include "shell/TOLMTrayIcon.h"
#include "support/TOLMPreferencesFixture.h"

namespace {

class DockClockTest : public TOLMPreferencesFixture {
 protected:
  // The tray is attached before any setup, so every image the controller draws reaches it.
  DockClockTest() { controller.setTrayIcon(&tray); }

  // The clock is moved first because setup computes the next redraw from the current time.
  void startAt(double instant) {
    loop.jumpClockTo(instant);
    controller.setUpController();
  }
  QImage icon() const { return tray.applicationIconImage(); }

  TOLMTrayIcon tray;
  TOLMController controller{prefs, loop, center};
};

TEST_F(DockClockTest, RedrawComesAtTheNextWholeMinute) {
  struct Case {
    double now;
    double expectedWait;
  };
  // At 12:00:59 the wait is 1 s. Exactly at 12:01:00 it is a full 60 s, not 0. At 12:01:00.25 it
  // is 59.75 s.
  for (const Case c : {Case{at(12, 0, 59), 1}, Case{at(12, 1, 0), 60}, Case{at(12, 1, 0.25), 59.75}}) {
    SCOPED_TRACE(c.now - at(12, 0, 0));
    startAt(c.now);
    EXPECT_DOUBLE_EQ(secondsTillNextMinute(), c.expectedWait);
    ASSERT_TRUE(controller.nextDockImageDate());
    EXPECT_DOUBLE_EQ(*controller.nextDockImageDate() - c.now, c.expectedWait);
  }
  // Each redraw arms the next, and the icon shows the new minute.
  startAt(at(12, 0, 59));
  const QImage atTwelve = icon();
  // The 12:01 redraw fires here, changes the image and arms 12:02.
  loop.advance(1);
  EXPECT_NE(icon(), atTwelve);
  EXPECT_DOUBLE_EQ(*controller.nextDockImageDate(), at(12, 2, 0));
  // Passes the 12:02 and 12:03 redraws, leaving 12:04 armed.
  loop.advance(120);
  EXPECT_DOUBLE_EQ(*controller.nextDockImageDate(), at(12, 4, 0));
}

TEST_F(DockClockTest, RunsOnlyWhenTheTimeIsShownAndTheIconIsKept) {
  struct Case {
    bool displayTime;
    bool removeIcon;
    bool runs;
  };
  // Only the time on with the icon kept runs. In every other case the icon is the plain
  // application image at 128 pixels.
  for (const Case c : {Case{true, false, true}, Case{false, false, false}, Case{true, true, false},
                       Case{false, true, false}}) {
    SCOPED_TRACE(testing::Message() << c.displayTime << c.removeIcon);
    store.setBool("shouldDisplayDockedTime", c.displayTime);
    store.setBool("shouldRemoveAppIconFromDock", c.removeIcon);
    controller.setUpController();
    EXPECT_EQ(controller.nextDockImageDate().has_value(), c.runs);
    EXPECT_EQ(icon() == TOLMApplicationImage::image(128), !c.runs);
  }
  // Switched off, a pending redraw never comes.
  store.setBool("shouldDisplayDockedTime", true);
  controller.setUpController();
  store.setBool("shouldDisplayDockedTime", false);
  // The second setup, with display off, must cancel the redraw the first one armed; 600 s would
  // cover ten of them.
  controller.setUpController();
  loop.advance(600);
  EXPECT_EQ(icon(), TOLMApplicationImage::image(128));
}

TEST_F(DockClockTest, HoursShowWithoutLeadingZeroOrAmPmInBothStyles) {
  struct Case {
    int hour;
    int minute;
    bool military;
    const char* expected;
  };
  // Midnight reads 12 in twelve-hour style and 0 in military; 13:05 reads 1:05 or 13:05.
  for (const Case c : {Case{0, 30, false, "12:30"}, Case{0, 30, true, "0:30"}, Case{13, 5, false, "1:05"},
                       Case{13, 5, true, "13:05"}}) {
    EXPECT_EQ(TOLMDockClockImage::timeText(TOLMDate::initWithCalendarDate(at(c.hour, c.minute, 0)), c.military),
              c.expected);
  }
}

TEST_F(DockClockTest, TheIconShowsTheTimeInItsColourOverTheFadedBackground) {
  setColor("dockedTimeColor", QColor(255, 0, 0));
  QImage background(16, 16, QImage::Format_ARGB32_Premultiplied);
  background.fill(QColor(0, 0, 255));
  setImage("dockImageDisplayedBehindTime", background);
  startAt(at(12, 0, 30));
  // Converted out of premultiplied form so pixelColor gives straight channel values to compare.
  const QImage image = icon().convertToFormat(QImage::Format_ARGB32);
  ASSERT_EQ(image.size(), QSize(128, 128));
  // The background fills the canvas at the dock image opacity (0.5).
  const QColor corner = image.pixelColor(1, 1);
  EXPECT_GE(corner.blue(), 250);
  EXPECT_NEAR(corner.alphaF(), 0.5, 0.01);
  int red = 0;
  for (int y = 0; y < 128; ++y) {
    // Counts pixels of exactly the time colour; more than 100 shows the digits were drawn in it.
    for (int x = 0; x < 128; ++x) red += image.pixelColor(x, y) == QColor(255, 0, 0);
  }
  EXPECT_GT(red, 100) << "the digits are drawn in the time colour";
}

TEST_F(DockClockTest, TrayMenuCarriesTodaysDateOnlyWhenAskedFor) {
  TOLMMainMenu menu;
  menu.setDockMenuProvider([this] { return controller.applicationDockMenu(); });
  QMenu* tray = menu.trayMenu();
  // Emitting aboutToShow lets the provider rebuild the menu; the first item's text is returned.
  const auto open = [tray] {
    emit tray->aboutToShow();
    return tray->actions().value(0)->text();
  };
  store.setBool("shouldDisplayDockedDateMenu", false);
  EXPECT_EQ(open(), "") << "the first item is the separator above Quit";
  const auto items = tray->actions().size();

  store.setBool("shouldDisplayDockedDateMenu", true);
  EXPECT_EQ(open(), "Today's Date: July 4, 2026");
  EXPECT_EQ(open(), "Today's Date: July 4, 2026");
  // Opening the menu twice must replace the date line, not add a second one.
  EXPECT_EQ(tray->actions().size(), items + 1) << "reopening does not add another line";
  advanceTo(at(0, 0, 5, 5));
  // The date is computed when the menu opens, so the same menu shows the new day.
  EXPECT_EQ(open(), "Today's Date: July 5, 2026") << "computed when the menu opens";
}

// The largest whole size that fits, and a longer text never larger.
TEST(TextFitterTest, ChoosesTheLargestFittingSizeAndNeverGrowsWithTheText) {
  const QSizeF box(128, 128);
  const auto sizeFor = [&](const QString& text) {
    return TOLMTextFitter::bestAttributesForString_size_fontName(text, box, "Times-Bold").font.pixelSize();
  };
  EXPECT_LE(sizeFor("12:30"), sizeFor("1:05"));
  // Starts far above any real size, so the first comparison always passes.
  int previous = 1 << 20;
  for (const QString text : {"1", "1:", "1:0", "1:05", "11:05", "11:05:5", "11:05:59"}) {
    SCOPED_TRACE(text.toStdString());
    const TOLMTextAttributes attributes = TOLMTextFitter::bestAttributesForString_size_fontName(text, box, "Times-Bold");
    const int n = attributes.font.pixelSize();
    EXPECT_LE(n, previous);
    previous = n;
    EXPECT_TRUE(attributes.alignment & Qt::AlignHCenter);
    QFont font = attributes.font;
    const QFontMetricsF fits(font);
    EXPECT_LE(fits.horizontalAdvance(text), box.width());
    EXPECT_LE(fits.height(), box.height());
    // One pixel larger must overflow the width or the height, so n is the largest fitting size.
    font.setPixelSize(n + 1);
    const QFontMetricsF tooBig(font);
    EXPECT_TRUE(tooBig.horizontalAdvance(text) > box.width() || tooBig.height() > box.height());
  }
}

TEST(TextFitterTest, RemembersFitsSoRepeatsMeasureNothing) {
  const QString text = QStringLiteral("22:22:22-unique");
  // measuredFitCount counts actual measurements; a repeat of the same text, box and font is
  // answered from memory.
  const std::size_t before = TOLMTextFitter::measuredFitCount();
  const int first = TOLMTextFitter::bestAttributesForString_size_fontName(text, {183, 90}, "Times-Bold").font.pixelSize();
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(TOLMTextFitter::bestAttributesForString_size_fontName(text, {183, 90}, "Times-Bold").font.pixelSize(),
              first);
  }
  EXPECT_EQ(TOLMTextFitter::measuredFitCount(), before + 1);
  // A box one unit wider is a new key and is measured again.
  TOLMTextFitter::bestAttributesForString_size_fontName(text, {184, 90}, "Times-Bold");
  EXPECT_EQ(TOLMTextFitter::measuredFitCount(), before + 2) << "a new box is measured";
  // A text that fits at no size keeps the font's default size.
  const QFont none = TOLMTextFitter::bestAttributesForString_size_fontName(text, {0, 0}, "Times-Bold").font;
  // -1 is what Qt's pixelSize returns when no pixel size is set.
  EXPECT_EQ(none.pixelSize(), -1);
}

}  // namespace
