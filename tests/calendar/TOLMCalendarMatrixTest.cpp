/*
 * Exercises the month grid through CalendarFixture. Each fixture test posts the launch
 * notification, then drives the grid by jumps, month and year steps, mouse presses or advances of
 * the virtual clock. It then checks cell dates, the caption, the inspector's heading, day menus
 * and the pixels that drawRect paints. Cells are addressed either by index, row-major with column
 * 0 as Sunday, or through cellOf by day of month. The last test stands alone and checks
 * secondsTillNextDay and the change-of-date timer across daylight-saving days in a named zone.
 */
#include <gtest/gtest.h>

#include <QMenu>
#include <QTest>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "calendar/TOLMCalendarJumpWindow.h"
#include "calendar/TOLMCalendarTestSupport.h"
#include "platform/TOLMWallClockTimer.h"

namespace calendar_test {
namespace {

// Adds nothing, so the tests here get their own suite name while all wiring comes from
// CalendarFixture.
class CalendarMatrixTest : public CalendarFixture {};

TEST_F(CalendarMatrixTest, FillsSixRowsOfSevenSundayFirstWithBlanksAroundTheMonth) {
  launch();
  // leading is the count of blank cells before day 1, which equals the weekday of the 1st with
  // Sunday as 0; days is the month's length.
  struct Case {
    int year;
    int month;
    int leading;
    int days;
  };
  const std::vector<Case> cases = {
      {2026, 3, 0, 31},  // starts on a Sunday
      {2026, 8, 6, 31},  // 31 days from a Saturday: 6 leading and 5 trailing blanks
      {2026, 2, 0, 28},  // 28 days from a Sunday: exactly four rows, two blank rows
      {2024, 2, 4, 29},  // leap year
      {0, 2, 2, 29},     // year 0 is a leap year
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.year << "-" << c.month);
    matrix->jumpToMonth_year(c.month, c.year);
    for (int i = 0; i < TOLMCalendarMatrix::kCells; ++i) {
      const TOLMCalendarCell& cell = matrix->cellAtIndex(i);
      // Maps a cell index to a day: for August 2026 (leading 6) cell 6 gives day 1, cell 36 gives
      // day 31, and cell 37 gives 32, which is past days and so must be blank.
      const int dayOfMonth = i - c.leading + 1;
      if (dayOfMonth < 1 || dayOfMonth > c.days) {
        EXPECT_FALSE(cell.cellDate()) << "cell " << i;
        EXPECT_EQ(cell.title(), QString());
        EXPECT_FALSE(cell.shouldHighlight());
        continue;
      }
      // ASSERT rather than EXPECT, since the next line dereferences the optional date.
      ASSERT_TRUE(cell.cellDate()) << "cell " << i;
      const TOLMDate& date = *cell.cellDate();
      // Comparing all six fields as one vector prints the whole date on a mismatch; every dated
      // cell sits at midnight.
      EXPECT_EQ(std::vector<int>({date.year(), date.month(), date.day(), date.hour(), date.minute(), date.second()}),
                std::vector<int>({c.year, c.month, dayOfMonth, 0, 0, 0}));
      // i % 7 is the column, so this pins column 0 to Sunday: 1 August 2026 sits at cell 6 and
      // must be weekday 6, a Saturday.
      EXPECT_EQ(date.dayOfWeek(), i % 7) << "the first column is Sunday";
      EXPECT_EQ(cell.title(), QString::number(dayOfMonth));
    }
  }
}

TEST_F(CalendarMatrixTest, CaptionNamesTheMonthAndTheYearsMagnitudeWithItsEra) {
  launch();
  // The fixture clock stands in July 2026, so this is the first caption.
  EXPECT_EQ(view.caption()->text(), QStringLiteral("July 2026 A.D.")) << "starts on the current month";
  // The caption shows the year's magnitude, with B.C. only for negative years: -44 reads "44 B.C."
  // and -1 reads "1 B.C.", while year 0 stays "0 A.D.".
  const std::vector<std::tuple<int, int, QString>> cases = {
      {3, -44, QStringLiteral("March 44 B.C.")},
      {1, 0, QStringLiteral("January 0 A.D.")},
      {12, -1, QStringLiteral("December 1 B.C.")},
      {5, 2004, QStringLiteral("May 2004 A.D.")},
  };
  for (const auto& [month, year, caption] : cases) {
    matrix->jumpToMonth_year(month, year);
    EXPECT_EQ(view.caption()->text(), caption);
  }
  // Stepping back from January of year 1 reaches year 0, then 1 B.C.
  matrix->jumpToMonth_year(1, 1);
  matrix->decrementMonth();
  EXPECT_EQ(view.caption()->text(), QStringLiteral("December 0 A.D."));
  matrix->decrementYear();
  EXPECT_EQ(view.caption()->text(), QStringLiteral("December 1 B.C."));
}

TEST_F(CalendarMatrixTest, StepsKeepTheMonthCountEvenFromTheThirtyFirst) {
  // A step that kept day 31 would land on 31 June and roll into July; the expected June shows that
  // the step changes only the month count.
  advanceTo(at(12, 0, 0, 31));  // 31 July 2026
  launch();
  matrix->decrementMonth();
  EXPECT_EQ(view.caption()->text(), QStringLiteral("June 2026 A.D.")) << "not 1 July";
  matrix->jumpToMonth_year(1, 2026);
  matrix->incrementMonth();
  EXPECT_EQ(view.caption()->text(), QStringLiteral("February 2026 A.D."));
  matrix->incrementYear();
  EXPECT_EQ(view.caption()->text(), QStringLiteral("February 2027 A.D."));
}

TEST_F(CalendarMatrixTest, ClicksSelectDaysBlankCellsClearAndDoubleClicksOpenTheInspector) {
  launch();
  matrix->jumpToMonth_year(8, 2026);  // 6 leading blanks
  // The view is shown and exposed before QTest sends mouse events to the grid.
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));

  QTest::mouseClick(matrix, Qt::LeftButton, {}, centreOf(17).toPoint());
  EXPECT_EQ(matrix->selectedCell(), cellOf(17));
  EXPECT_EQ(heading(), QStringLiteral("August 17, 2026"));
  EXPECT_FALSE(editor.window().isVisible());

  // A blank cell: the selection goes and the inspector shows no date.
  QTest::mouseClick(matrix, Qt::LeftButton, {}, centreOfIndex(2).toPoint());
  EXPECT_EQ(matrix->selectedCell(), nullptr);
  EXPECT_EQ(heading(), QStringLiteral("No date selected"));
  EXPECT_FALSE(editor.window().isVisible());

  // A double click on a blank cell, then on a dated one, opens the inspector.
  matrix->mouseDown(centreOfIndex(40), 1);
  matrix->mouseDown(centreOfIndex(40), 2);
  EXPECT_TRUE(editor.window().isVisible());
  EXPECT_EQ(heading(), QStringLiteral("No date selected"));
  // Hidden again, so the next double click is seen to reopen it.
  editor.window().hide();
  QTest::mouseDClick(matrix, Qt::LeftButton, {}, centreOf(3).toPoint());
  EXPECT_TRUE(editor.window().isVisible());
  EXPECT_EQ(heading(), QStringLiteral("August 3, 2026"));

  // A press in the gap between cells changes nothing.
  const QRectF first = matrix->cellFrameAtRow_column(1, 1);
  matrix->mouseDown(first.topRight() + QPointF(1, 3), 1);
  EXPECT_EQ(matrix->selectedCell(), cellOf(3));
}

TEST_F(CalendarMatrixTest, DayMenusListScheduleEventsAndNotesOrSayThereIsNothing) {
  // The file is written before launch, and the menus below show its entries from the start.
  writeCalendarFile({
      {{2026, 7, 14}, record({entry("08:15:00", "Dentist", false), entry("17:00:00", "Call & write")},
                             "Bring the forms\n\nand a pen")},
      {{2026, 7, 15}, record({}, "")},
      {{2026, 7, 16}, record({entry("09:00:00", "Stand-up")})},
  });
  events.byDay[{2026, 7, 14}] = {event("Bastille Day", "Vive la France"), event("Quiet", "")};
  events.byDay[{2026, 7, 20}] = {event("Moon Landing", "One small step")};
  launch();

  // Each section has a heading, entries indented by three spaces, and an empty string before the
  // next section. An event without a message shows only its name, and each line of the note, the
  // empty one too, gets its own item.
  EXPECT_EQ(cellOf(14)->menuItems(),
            QStringList({"Schedule", "   08:15:00 Dentist", "   17:00:00 Call & write", "", "Events",
                         "   Bastille Day: Vive la France", "   Quiet", "", "Miscellaneous", "   Bring the forms",
                         "   ", "   and a pen"}))
      << "stored notes show from the start, and a message shows whether or not it is spoken";
  // An empty record and a day with no record both fall back to the single message.
  EXPECT_EQ(cellOf(15)->menuItems(), QStringList({"No info for this date"})) << "an empty record";
  EXPECT_EQ(cellOf(1)->menuItems(), QStringList({"No info for this date"})) << "no record";
  EXPECT_EQ(cellOf(16)->menuItems(), QStringList({"Schedule", "   09:00:00 Stand-up"}));
  EXPECT_EQ(cellOf(20)->menuItems(), QStringList({"Events", "   Moon Landing: One small step"}))
      << "events without notes: no Miscellaneous";

  // The menu of an unselected day selects it first; a blank cell has none.
  QMenu* menu = cellOf(14)->menu();
  ASSERT_TRUE(menu);
  EXPECT_EQ(matrix->selectedCell(), cellOf(14));
  EXPECT_EQ(heading(), QStringLiteral("July 14, 2026"));
  // Twelve actions, one for each entry of menuItems, blank ones included.
  EXPECT_EQ(menu->actions().size(), 12);
  // The ampersand is doubled in the action text, so QMenu shows it literally instead of reading it
  // as a mnemonic marker.
  EXPECT_EQ(menu->actions()[2]->text(), QStringLiteral("   17:00:00 Call && write")) << "no mnemonic";
  // Index 0 is blank in July 2026, and a blank cell gives no menu.
  EXPECT_EQ(matrix->cellAtIndex(0).menu(), nullptr) << "July 2026 starts on a Wednesday";
}

TEST_F(CalendarMatrixTest, TheSelectedDaysMenuFollowsEditsAppliedInTheInspector) {
  launch();
  select(9);
  EXPECT_EQ(cellOf(9)->menuItems(), QStringList({"No info for this date"}));
  notes()->setPlainText(QStringLiteral("Pick up the bike"));
  // applyData writes to the day selected by the click above, and that cell's menu reflects the
  // note without a new selection.
  editor.applyData();
  EXPECT_EQ(cellOf(9)->menuItems(), QStringList({"Miscellaneous", "   Pick up the bike"}));
}

TEST_F(CalendarMatrixTest, MonthChangesAndEventChangesClearTheSelectionAndTheInspector) {
  launch();
  // Each change runs after a fresh selection of day 10; the events-changed case calls
  // setCellDisplay directly.
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"next month", [&] { matrix->incrementMonth(); }},
      {"previous year", [&] { matrix->decrementYear(); }},
      {"jump", [&] { matrix->jumpToMonth_year(2, 1999); }},
      {"events changed", [&] { matrix->setCellDisplay(); }},
  };
  for (const auto& [name, change] : changes) {
    SCOPED_TRACE(name);
    select(10);
    ASSERT_NE(matrix->selectedCell(), nullptr);
    ASSERT_NE(heading(), QStringLiteral("No date selected"));
    change();
    EXPECT_EQ(matrix->selectedCell(), nullptr);
    EXPECT_EQ(heading(), QStringLiteral("No date selected"));
  }
}

TEST_F(CalendarMatrixTest, EventMarksTheNumberAndTheFillsArePaintedInTheirColours) {
  // Distinct colours let today, the selection and the event mark be told apart by pixel.
  // holidayOpacity 1.0 keeps the mark's colour exact, which the EXPECT_EQ on its pixel needs.
  setColor("todayColor", QColor(200, 0, 0));
  setColor("selectedDateColor", QColor(0, 150, 0));
  setColor("holidayColor", QColor(250, 200, 0));
  store.setFloat("holidayOpacity", 1.0);
  events.byDay[{2026, 7, 9}] = {event("Event", "")};
  launch();
  // A fixed size gives the cells fixed frames, so fillOf and the offsets below hit known pixels.
  matrix->resize(280, 180);
  select(20);
  ASSERT_EQ(matrix->selectedCell(), cellOf(20));
  const QImage image = paintGrid();
  // Day 4 is today on the fixture clock, day 20 is selected and day 5 is a plain day, each sampled
  // near its bottom-left.
  EXPECT_TRUE(sameColour(fillOf(image, indexOf(cellOf(4))), prefs.todayColor(true)));
  EXPECT_TRUE(sameColour(fillOf(image, indexOf(cellOf(20))), prefs.selectedDateColor(true)));
  EXPECT_TRUE(sameColour(fillOf(image, indexOf(cellOf(5))), prefs.dateBoxColor(true)));
  EXPECT_TRUE(sameColour(fillOf(image, 0), prefs.dateBoxColor(true))) << "a blank cell";
  // The gap shows the separator colour; the event day's top-right corner its mark.
  const QRectF nine = matrix->cellFrameAtRow_column(indexOf(cellOf(9)) / 7, indexOf(cellOf(9)) % 7);
  EXPECT_TRUE(sameColour(image.pixelColor((nine.topRight() + QPointF(1, 5)).toPoint()),
                         prefs.matrixSeparatorColor(true)));
  // Three pixels in from the top-right corner and two down lies inside the mark.
  EXPECT_EQ(image.pixelColor((nine.topRight() + QPointF(-3, 2)).toPoint()), QColor(250, 200, 0));
  EXPECT_TRUE(sameColour(fillOf(image, indexOf(cellOf(9))), prefs.dateBoxColor(true))) << "below the diagonal";
}

TEST_F(CalendarMatrixTest, TodayMovesAtMidnightWhileTheShownMonthStays) {
  setColor("todayColor", QColor(200, 0, 0));
  advanceTo(at(23, 59, 58, 4));
  launch();
  matrix->resize(280, 180);
  EXPECT_TRUE(sameColour(fillOf(paintGrid(), indexOf(cellOf(4))), prefs.todayColor(true)));
  // The change-of-date timer is armed one second after the coming midnight, 00:00:01 on the 5th.
  EXPECT_EQ(matrix->changeOfDateFireDate(), std::optional<double>(at(0, 0, 1, 5)));

  // Two seconds past midnight the timer has fired: day 5 becomes today, and the timer is armed
  // again for the next night.
  advanceTo(at(0, 0, 2, 5));
  EXPECT_TRUE(cellOf(5)->dateIsToday());
  EXPECT_FALSE(cellOf(4)->dateIsToday());
  const QImage image = paintGrid();
  EXPECT_TRUE(sameColour(fillOf(image, indexOf(cellOf(5))), prefs.todayColor(true)));
  EXPECT_TRUE(sameColour(fillOf(image, indexOf(cellOf(4))), prefs.dateBoxColor(true)));
  EXPECT_EQ(matrix->changeOfDateFireDate(), std::optional<double>(at(0, 0, 1, 6))) << "re-armed";

  // Into August: the grid still shows July, with no day as today.
  advanceTo(at(0, 0, 2, 32));
  // The date change leaves the shown month alone, and no July cell matches today any more.
  EXPECT_EQ(view.caption()->text(), QStringLiteral("July 2026 A.D."));
  for (int i = 0; i < TOLMCalendarMatrix::kCells; ++i) EXPECT_FALSE(matrix->cellAtIndex(i).dateIsToday());
}

TEST_F(CalendarMatrixTest, JumpWindowShowsTheChosenMonthAndCancelOnlyTidiesTheYear) {
  launch();
  TOLMCalendarJumpWindow& jump = matrix->jumpWindow();
  // Queues the choice on the jump window before jumpToMonthYear opens it. Once the event loop
  // turns, the queued lambda sets the month index and the year text and clicks the given button.
  const auto answer = [&](int monthIndex, const QString& year, QPushButton* button) {
    QMetaObject::invokeMethod(
        &jump,
        [&jump, monthIndex, year, button] {
          jump.monthJump()->setCurrentIndex(monthIndex);
          jump.yearJump()->setText(year);
          button->click();
        },
        Qt::QueuedConnection);
    matrix->jumpToMonthYear();
  };
  // Cancel leaves the shown month alone but still rewrites the year field to its leading number.
  answer(4, QStringLiteral("2004 or so"), jump.cancelButton());
  EXPECT_EQ(view.caption()->text(), QStringLiteral("July 2026 A.D.")) << "cancelled";
  EXPECT_EQ(jump.yearJump()->text(), QStringLiteral("2004"));
  EXPECT_FALSE(jump.isVisible());

  // The surrounding space is dropped, month index 4 is May (0 is January), and a jump clears the
  // selection.
  answer(4, QStringLiteral(" -44"), jump.jumpButton());
  EXPECT_EQ(view.caption()->text(), QStringLiteral("May 44 B.C."));
  EXPECT_EQ(jump.yearJump()->text(), QStringLiteral("-44"));
  EXPECT_EQ(heading(), QStringLiteral("No date selected"));

  answer(0, QStringLiteral("a year"), jump.jumpButton());
  EXPECT_EQ(view.caption()->text(), QStringLiteral("January 0 A.D.")) << "text that is no number reads as 0";
}

TEST(SecondsTillNextDayTest, CountsTheShortAndTheLongDayOfDaylightSaving) {
  // The zone is set for this scope only; the loop starts at instant 0, and each case moves its
  // clock.
  TOLMZoneScope zone("America/New_York");
  TOLMNotificationCenter center;
  TOLMVirtualRunLoop loop{center, 0};
  struct Case {
    double now;
    int seconds;
  };
  // 8 March 2026 has 23 hours, 1 November 2026 has 25.
  const std::vector<Case> cases = {
      {TOLMUtcInstant(2026, 3, 8, 5, 0, 0), 23 * 3600},        // 00:00 EST
      {TOLMUtcInstant(2026, 3, 8, 16, 0, 0) + 0.75, 12 * 3600 - 1},  // 12:00:00.75 EDT
      {TOLMUtcInstant(2026, 11, 1, 4, 0, 0), 25 * 3600},       // 00:00 EDT
      {TOLMUtcInstant(2026, 11, 1, 6, 30, 0), 22 * 3600 + 1800},  // the second 01:30, EST
      {TOLMUtcInstant(2026, 7, 4, 4, 0, 0) - 1, 1},            // 23:59:59 EDT
  };
  for (const Case& c : cases) {
    loop.jumpClockTo(c.now);
    // The 12:00:00.75 case shows the count rounds down: 43199.25 seconds remain until midnight,
    // and 43199 is expected.
    EXPECT_EQ(secondsTillNextDay(), c.seconds) << std::fixed << c.now;
    // The change-of-date timer comes one second after that midnight.
    EXPECT_DOUBLE_EQ(TOLMWallClockTimer::secondAfterNextMidnightAfter(c.now), std::ceil(c.now + c.seconds) + 1);
  }
}

}  // namespace
}  // namespace calendar_test
