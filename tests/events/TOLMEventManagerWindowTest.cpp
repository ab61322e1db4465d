// The event manager window: the event table, the rule editor, the premade
// events sheet, and what reaches the events file.
#include <QApplication>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include "events/TOLMEventManagerTestSupport.h"
#include "firing/TOLMFiringServices.h"
#include "firing/TOLMFiringStandIns.h"
#include "shell/TOLMCompositionRoot.h"
#include "shell/TOLMMainMenu.h"

namespace events_test {
namespace {

// Evaluates the rule at noon of the given day, so the time of day never decides the result and
// only the date is tested.
bool occursOn(const TOLMRepetitiveEvent& event, int year, int month, int day) {
  return event.eventOccursOnDate(fields(year, month, day, 12, 0, 0));
}

// ---- the table

TEST_F(EventManagerTest, TheTableKeepsTheListInOrdinalNameOrderAcrossAddsAndRenames) {
  // The names are chosen so that the default name "Event" given by Add falls between them: after
  // addEvent the list reads Birthday, Event, Work.
  writeEventsFile({weekdayEvent("Birthday"), weekdayEvent("Work")});
  launch();
  creator->addEvent();
  EXPECT_EQ(names(), (std::vector<std::string>{"Birthday", "Event", "Work"}));
  // The new event is at row 1, yet row 2 is the one selected.
  EXPECT_EQ(selectedRow(), 2) << "the last row is selected, whichever event it holds";
  EXPECT_EQ(cell(1, "0"), "Event");
  // A freshly added event shows a notification time of 0:00:00.
  EXPECT_EQ(cell(1, "2"), "0:00:00");

  // Worked example: renaming row 1 from "Event" to "Anniversary" re-sorts the list, so the renamed
  // event moves to row 0, ahead of "Birthday".
  type(1, "0", "Anniversary");
  EXPECT_EQ(names(), (std::vector<std::string>{"Anniversary", "Birthday", "Work"}));
  EXPECT_EQ(cell(0, "0"), "Anniversary");

  // Every uppercase letter sorts before every lowercase one.
  type(0, "0", "apple");
  // Worked example: row 0 renamed to "apple" sorts after "Work", which leaves Birthday, Work,
  // apple; row 0 is then "Birthday", and renaming it to "Zoo" gives Work, Zoo, apple.
  type(0, "0", "Zoo");
  EXPECT_EQ(names(), (std::vector<std::string>{"Work", "Zoo", "apple"}));
}

TEST_F(EventManagerTest, CellsEditNameMessageTimeAndTheTwoFlags) {
  writeEventsFile({weekdayEvent("Work")});
  launch();
  // Columns are addressed by the ids "0" to "4": name, message, time, message flag and beep flag.
  // The message is stored exactly as typed, and "%Y" is not expanded.
  type(0, "1", "Off to %Y");
  EXPECT_EQ(events()[0]->message(), "Off to %Y");

  EXPECT_FALSE(checked(0, "3"));
  click(0, "3");
  EXPECT_TRUE(events()[0]->notifiesOfEventWithMessage());
  EXPECT_TRUE(checked(0, "3"));
  click(0, "3");
  EXPECT_FALSE(events()[0]->notifiesOfEventWithMessage());
  // The beep flag in column "4" is independent of the message flag, which stays off after the two
  // clicks above.
  click(0, "4");
  EXPECT_TRUE(events()[0]->notifiesOfDateWithBeep());
  EXPECT_FALSE(events()[0]->notifiesOfEventWithMessage());

  // Each row pairs a typed time with the text the cell should show afterwards, so accepted and
  // refused input are checked in one loop.
  const struct {
    const char* typed;
    const char* shown;  // empty: refused with a beep
  } times[] = {
      {"9:05:00", "9:05:00"},  {"07:30", "7:30:00"}, {"7:30 pm", "19:30:00"}, {"noon", "12:00:00"},
      {"3/2/2026 6:15:00", "6:15:00"}, {"later", ""}, {"25:00:00", ""}, {"", ""},
  };
  // `shown` holds the last accepted value. A refused entry leaves both the cell and the event at
  // that value.
  std::string shown = cell(0, "2");
  for (const auto& t : times) {
    SCOPED_TRACE(t.typed);
    const int beeps = beep.beeps;
    type(0, "2", t.typed);
    // Traced: "07:30" is stored as 7:30:00, "7:30 pm" becomes 19:30:00, and "3/2/2026 6:15:00"
    // keeps only its time. "later", "25:00:00" and the empty string each cost exactly one beep and
    // change nothing.
    if (*t.shown) {
      shown = t.shown;
      EXPECT_EQ(beep.beeps, beeps);
    } else {
      EXPECT_EQ(beep.beeps, beeps + 1);
    }
    EXPECT_EQ(cell(0, "2"), shown);
    // The event's stored time must agree with the cell after every entry, accepted or refused.
    EXPECT_EQ(events()[0]->timeOfNotification().timeString(), shown);
  }
}

TEST_F(EventManagerTest, SetEventsKeepsACopyOfItsOwnAndNoneEmptiesTheTable) {
  launch();
  TOLMRepetitiveEventDataSource& source = creator->dataSource();
  std::vector<Event> given{easterEvent(), weekdayEvent("Work")};
  ASSERT_TRUE(source.setEvents(given).ok());
  // The caller's vector is mutated after the hand-off, so the source must hold its own objects for
  // the names and rules below to stay as given.
  given[0]->setName("renamed outside");
  given[1]->setDaysOfYear(List{1});
  ASSERT_EQ(source.events().size(), 2u);
  EXPECT_EQ(source.events()[0]->name(), "Easter");
  // A different pointer proves a copy was made. The dynamic_cast shows the copy keeps the Easter
  // subclass instead of being sliced to the base event.
  EXPECT_NE(source.events()[0], given[0]);
  EXPECT_NE(dynamic_cast<TOLMRepetitiveEvent_Easter*>(source.events()[0].get()), nullptr) << "keeps its class";
  // given[1] received a days-of-year rule after the hand-off, and the source's copy must not have
  // one.
  EXPECT_FALSE(source.events()[1]->nthDaysOfYear());

  // Passing no list at all empties the table instead of failing.
  ASSERT_TRUE(source.setEvents(std::nullopt).ok());
  EXPECT_EQ(source.numberOfRowsInTableView(), 0);
}

TEST_F(EventManagerTest, RemoveWithNothingSelectedChangesNothing) {
  writeEventsFile({weekdayEvent("Birthday"), weekdayEvent("Work")});
  const auto before = readBytes(eventsFile());
  launch();
  // With no row selected, Remove leaves the list as it is and does not set the changes flag.
  creator->removeEvent();
  EXPECT_EQ(names(), (std::vector<std::string>{"Birthday", "Work"}));
  EXPECT_FALSE(creator->changesWereMade());

  // Once a row is selected, Remove deletes it, clears the selection, empties the editor and
  // disables the first pop-up.
  select(0);
  creator->removeEvent();
  EXPECT_EQ(names(), (std::vector<std::string>{"Work"}));
  EXPECT_EQ(selectedRow(), -1);
  EXPECT_EQ(creator->eventInEditor(), nullptr);
  EXPECT_FALSE(window().firstButton()->isEnabled());
}

TEST_F(EventManagerTest, AReadOnlyTableOfCopiesChangesNothing) {
  // As the date inspector shows a day's events: copies, no formatter, not editable.
  TOLMRepetitiveEventDataSource dayEvents;
  dayEvents.setEditable(false);
  const Event work = weekdayEvent("Work");
  dayEvents.setEvents(std::vector<Event>{work});
  // The model takes the column ids and matching titles, which are empty here because only the data
  // is read.
  TOLMTableDataSourceModel model({"0", "1", "2", "3", "4"}, {"", "", "", "", ""});
  model.setDataSource(&dayEvents);
  // Non-editable means setData returns false and the flag columns lose Qt::ItemIsUserCheckable.
  EXPECT_FALSE(model.setData(model.index(0, 0), "Other", Qt::EditRole));
  EXPECT_FALSE(model.flags(model.index(0, 3)) & Qt::ItemIsUserCheckable);
  EXPECT_EQ(model.data(model.index(0, 0)).toString(), "Work");
  // Even when asked directly, a time without a formatter is refused.
  dayEvents.tableView_setObjectValue_forTableColumn_row("9:00:00", "2", 0);
  EXPECT_EQ(dayEvents.events()[0]->timeOfNotification().timeString(), "0:00:00");
  // The event passed in keeps its name, which shows that the table held copies.
  EXPECT_EQ(work->name(), "Work");
}

// ---- the rule editor

TEST_F(EventManagerTest, TheEditorLaysOutEachKindOfListAsItsBoxTableSays) {
  // Each layout lists sample values with the (row, column) cell they must land in, plus the titles
  // of the first and last cells. Example: days of month fill 16 rows by 2 columns, 1 to 16 down
  // column 0 and 17 to 31 down column 1. Day 31 sits at (14, 1) and the last cell has an empty
  // title.
  const struct {
    TOLMRuleBox::Kind kind;
    int rows, columns;
    std::vector<std::pair<int, std::pair<int, int>>> cells;  // value -> (row, column)
    std::vector<QString> titles;                              // of the first and last cell
  } layouts[] = {
      {TOLMRuleBox::Kind::DaysOfWeek, 7, 1, {{0, {0, 0}}, {3, {3, 0}}, {6, {6, 0}}}, {"Sunday", "Saturday"}},
      {TOLMRuleBox::Kind::DaysOfMonth, 16, 2, {{1, {0, 0}}, {16, {15, 0}}, {17, {0, 1}}, {31, {14, 1}}}, {"1", ""}},
      {TOLMRuleBox::Kind::DaysOfYear, 183, 2, {{1, {0, 0}}, {183, {182, 0}}, {184, {0, 1}}, {366, {182, 1}}}, {"1", "366"}},
      {TOLMRuleBox::Kind::WeeksOfMonth, 3, 2, {{1, {0, 0}}, {3, {2, 0}}, {4, {0, 1}}, {5, {1, 1}}}, {"1", ""}},
      {TOLMRuleBox::Kind::WeeksOfYear, 26, 2, {{26, {25, 0}}, {27, {0, 1}}, {52, {25, 1}}}, {"1", "52"}},
      {TOLMRuleBox::Kind::Months, 6, 2, {{6, {5, 0}}, {7, {0, 1}}, {12, {5, 1}}}, {"1", "12"}},
  };
  // One box is reused for every kind, so each layOut call must replace the previous matrix.
  TOLMRuleBox box;
  for (const auto& l : layouts) {
    SCOPED_TRACE(static_cast<int>(l.kind));
    box.layOut(l.kind);
    ASSERT_NE(box.matrix(), nullptr);
    EXPECT_EQ(box.matrix()->numberOfRows(), l.rows);
    EXPECT_EQ(box.matrix()->numberOfColumns(), l.columns);
    EXPECT_EQ(box.matrix()->cellAtIndex(0)->text(), l.titles[0]);
    EXPECT_EQ(box.matrix()->cellAtIndex(box.matrix()->numberOfCells() - 1)->text(), l.titles[1]);
    // cellForValue is static and depends only on the kind and the value, not on the box's current
    // layout.
    for (const auto& [value, cell] : l.cells) EXPECT_EQ(TOLMRuleBox::cellForValue(l.kind, value), cell) << value;
  }
  EXPECT_EQ(TOLMRuleBox::titlesFor(TOLMRuleBox::Kind::DaysOfWeek)[3], "Wed..day");
  // Week 53 and day 32 have no cell.
  EXPECT_EQ(TOLMRuleBox::cellForValue(TOLMRuleBox::Kind::WeeksOfYear, 53), std::make_pair(-1, -1));
  EXPECT_EQ(TOLMRuleBox::cellForValue(TOLMRuleBox::Kind::DaysOfMonth, 32), std::make_pair(-1, -1));
  // The Empty kind removes the matrix altogether instead of leaving an empty grid.
  box.layOut(TOLMRuleBox::Kind::Empty);
  EXPECT_EQ(box.matrix(), nullptr);
}

TEST_F(EventManagerTest, TheEditorLoadsEachKindOfRuleWithThePopUpsItAllows) {
  // Four rule shapes follow. "A" is the plain weekday event; "B" has days of week within weeks of
  // the year; "C" has day 14 of June with active dates and a step of 4; "D" has day 256 of the
  // year with a step of -1.
  auto ofWeeksOfYear = TOLMRepetitiveEvent::initWithName_message_firstDate_lastDate("B", "", std::nullopt, std::nullopt);
  ofWeeksOfYear->setDaysOfWeek_weeksOfYear(List{2}, List{10});
  auto ofMonth = TOLMRepetitiveEvent::initWithName_message_firstDate_lastDate("C", "", fields(1990, 6, 14),
                                                                             fields(2030, 1, 2, 23, 59, 59));
  ofMonth->setDaysOfMonth_monthsOfYear(List{14}, List{6});
  ofMonth->setYearIncremenet(4);
  auto ofYear = TOLMRepetitiveEvent::initWithName_message_firstDate_lastDate("D", "", std::nullopt, std::nullopt);
  ofYear->setDaysOfYear(List{256});
  // A step of -1 is shown as empty text in the editor, as the last row of the table below expects.
  ofYear->setYearIncremenet(-1);
  writeEventsFile({weekdayEvent("A"), ofWeeksOfYear, ofMonth, ofYear});
  launch();
  TOLMRepetitiveEventWindow& w = window();
  // Before anything is selected, the first pop-up is disabled, the boxes are empty and the step
  // field shows "0".
  EXPECT_FALSE(w.firstButton()->isEnabled()) << "nothing selected: disabled and empty";
  EXPECT_EQ(w.firstBox()->kind(), TOLMRuleBox::Kind::Empty);
  EXPECT_EQ(w.yearIncrememnt()->text(), "0");

  // `first` and `second` are the pop-up indexes, `kinds` are the three boxes' layouts, and
  // `onInFirst` is a value that must be ticked in the first box.
  const struct {
    int row;
    int first, second;
    bool secondEnabled, thirdEnabled;
    TOLMRuleBox::Kind kinds[3];
    int onInFirst;
    QString firstYear, lastYear, step;
  } loads[] = {
      {0, 0, 0, true, true, {TOLMRuleBox::Kind::DaysOfWeek, TOLMRuleBox::Kind::WeeksOfMonth, TOLMRuleBox::Kind::Months}, 1, "", "", "1"},
      {1, 0, 1, true, false, {TOLMRuleBox::Kind::DaysOfWeek, TOLMRuleBox::Kind::WeeksOfYear, TOLMRuleBox::Kind::Empty}, 2, "", "", "1"},
      {2, 1, 2, true, false, {TOLMRuleBox::Kind::DaysOfMonth, TOLMRuleBox::Kind::Months, TOLMRuleBox::Kind::Empty}, 14, "6/14/1990", "1/2/2030", "4"},
      {3, 2, 0, false, false, {TOLMRuleBox::Kind::DaysOfYear, TOLMRuleBox::Kind::Empty, TOLMRuleBox::Kind::Empty}, 256, "", "", ""},
  };
  for (const auto& l : loads) {
    SCOPED_TRACE(l.row);
    select(l.row);
    EXPECT_TRUE(w.firstButton()->isEnabled());
    EXPECT_EQ(w.firstButton()->currentIndex(), l.first);
    EXPECT_EQ(w.secondButton()->currentIndex(), l.second);
    EXPECT_EQ(w.secondButton()->isEnabled(), l.secondEnabled);
    EXPECT_EQ(w.thirdButton()->isEnabled(), l.thirdEnabled);
    EXPECT_EQ(w.firstBox()->kind(), l.kinds[0]);
    EXPECT_EQ(w.secondBox()->kind(), l.kinds[1]);
    EXPECT_EQ(w.thirdBox()->kind(), l.kinds[2]);
    EXPECT_TRUE(w.firstBox()->valueIsOn(l.onInFirst));
    // Days of week are read through numberArrayForDaysOfWeekCells, which is dereferenced for its
    // size. The other kinds use numberArrayForSelectedCells. Each loaded event has exactly one
    // value on in its first box.
    const std::size_t on = l.kinds[0] == TOLMRuleBox::Kind::DaysOfWeek
                               ? w.firstBox()->numberArrayForDaysOfWeekCells()->size()
                               : w.firstBox()->numberArrayForSelectedCells().size();
    EXPECT_EQ(on, 1u);
    // Dates are shown as month/day/year without leading zeros. The stored last time of 23:59:59
    // does not appear in the field.
    EXPECT_EQ(w.firstYear()->text(), l.firstYear);
    EXPECT_EQ(w.lastYear()->text(), l.lastYear);
    EXPECT_EQ(w.yearIncrememnt()->text(), l.step);
  }
  // Days of week offer weeks of the month or of the year, never months alone.
  select(0);
  EXPECT_TRUE(TOLMRepetitiveEventWindow::itemIsEnabled(w.secondButton(), 1));
  EXPECT_FALSE(TOLMRepetitiveEventWindow::itemIsEnabled(w.secondButton(), 2));
  // With days of month, item 0 is refused and item 2 is allowed.
  select(2);
  EXPECT_FALSE(TOLMRepetitiveEventWindow::itemIsEnabled(w.secondButton(), 0));
  EXPECT_TRUE(TOLMRepetitiveEventWindow::itemIsEnabled(w.secondButton(), 2));
  // Selecting does not count as a change.
  EXPECT_FALSE(creator->changesWereMade());
}

// Each case drives the window through `edit`, applies, and then inspects the stored event with
// `check`.
TEST_F(EventManagerTest, TheEditorWritesWhatItShowsIntoTheEvent) {
  const struct {
    const char* what;
    std::function<void(EventManagerTest&)> edit;
    std::function<void(const TOLMRepetitiveEvent&)> check;
  } cases[] = {
      {"days of week in weeks of year: Monday and Wednesday, weeks 1 to 52",
       [](EventManagerTest& t) {
         // Choosing item 1 of the second pop-up turns the second box into weeks of the year before
         // any ticks are made.
         choose(t.window().secondButton(), 1);
         tick(t.window().firstBox(), 1);
         tick(t.window().firstBox(), 3);
         for (int week = 1; week <= 52; ++week) tick(t.window().secondBox(), week);
       },
       [](const TOLMRepetitiveEvent& e) {
         EXPECT_EQ(e.nthDaysOfWeek(), List({1, 3}));
         EXPECT_EQ(e.nthWeeksOfYear(), range(1, 52));
         EXPECT_FALSE(e.nthWeeksOfMonth());
         EXPECT_FALSE(e.nthMonthsOfYear());
         EXPECT_FALSE(e.nthDaysOfMonth());
         EXPECT_TRUE(occursOn(e, 2026, 3, 4));   // a Wednesday
         EXPECT_FALSE(occursOn(e, 2026, 3, 5));  // a Thursday
         // The case's own message places 2025-12-31 in week 53. The grid only reaches week 52, so
         // that Wednesday cannot match.
         EXPECT_FALSE(occursOn(e, 2025, 12, 31)) << "a Wednesday in week 53, which cannot be chosen";
       }},
      {"the second Sunday of May",
       [](EventManagerTest& t) {
         // No pop-up is changed here, so the default boxes are used: days of week, weeks of month
         // and months. Sunday is 0.
         tick(t.window().firstBox(), 0);
         tick(t.window().secondBox(), 2);
         tick(t.window().thirdBox(), 5);
       },
       [](const TOLMRepetitiveEvent& e) {
         EXPECT_EQ(e.nthDaysOfWeek(), List({0}));
         EXPECT_EQ(e.nthWeeksOfMonth(), List({2}));
         EXPECT_EQ(e.nthMonthsOfYear(), List({5}));
         // 2026-05-10 is the second Sunday of May and 2026-05-03 is the first.
         EXPECT_TRUE(occursOn(e, 2026, 5, 10));
         EXPECT_FALSE(occursOn(e, 2026, 5, 3));
       }},
      {"day 31 of February never occurs",
       [](EventManagerTest& t) {
         // First pop-up item 1 gives days of month in the first box and months in the second.
         choose(t.window().firstButton(), 1);
         tick(t.window().firstBox(), 31);
         tick(t.window().secondBox(), 2);
       },
       [](const TOLMRepetitiveEvent& e) {
         EXPECT_EQ(e.nthDaysOfMonth(), List({31}));
         EXPECT_EQ(e.nthMonthsOfYear(), List({2}));
         EXPECT_FALSE(e.nthDaysOfWeek());
         // The loop covers the leap years 2024 and 2028. No February day matches, and the
         // impossible date does not roll over into March.
         for (int year = 2024; year <= 2030; ++year) {
           for (int day = 1; day <= 29; ++day) EXPECT_FALSE(occursOn(e, year, 2, day));
           EXPECT_FALSE(occursOn(e, year, 3, 3)) << "31 February is not 3 March";
         }
       }},
      {"days of year with active dates and a step",
       [](EventManagerTest& t) {
         // First pop-up item 2 gives days of year in a single box.
         choose(t.window().firstButton(), 2);
         tick(t.window().firstBox(), 256);
         t.window().firstYear()->setText("9/13/2024");
         t.window().lastYear()->setText("12/31/2032");
         t.window().yearIncrememnt()->setText("4");
       },
       [](const TOLMRepetitiveEvent& e) {
         EXPECT_EQ(e.nthDaysOfYear(), List({256}));
         // The first date is stored at the start of its day and the last date at the end of its
         // day.
         EXPECT_EQ(e.firstActiveDate()->convertToString(), "09/13/2024 0:00:00");
         EXPECT_EQ(e.lastActiveDate()->convertToString(), "12/31/2032 23:59:59");
         EXPECT_EQ(e.yearIncrement(), 4);
         // Traced: 2028 is four years after 2024 and a leap year, so day 256 is 12 September. 2026
         // falls between steps, so even its day 256 (13 September) does not occur.
         EXPECT_TRUE(occursOn(e, 2028, 9, 12));
         EXPECT_FALSE(occursOn(e, 2026, 9, 13));
       }},
      {"empty first date and step: absent, and -1",
       [](EventManagerTest& t) {
         // An empty first date is stored as absent, and a step of only spaces is stored as -1.
         t.window().firstYear()->setText("");
         t.window().yearIncrememnt()->setText("  ");
       },
       [](const TOLMRepetitiveEvent& e) {
         EXPECT_FALSE(e.firstActiveDate());
         EXPECT_EQ(e.yearIncrement(), -1);
       }},
      {"a step that is no number counts as 0; one that starts with digits as those",
       [](EventManagerTest& t) { t.window().yearIncrememnt()->setText("3rd"); },
       [](const TOLMRepetitiveEvent& e) { EXPECT_EQ(e.yearIncrement(), 3); }},
      {"an unreadable last date is the zero date: the event occurs on no day",
       [](EventManagerTest& t) { t.window().lastYear()->setText("someday"); },
       [](const TOLMRepetitiveEvent& e) {
         // An unreadable last date is not dropped. It is stored as the zero date, which lies
         // before every real day.
         ASSERT_TRUE(e.lastActiveDate());
         EXPECT_TRUE(e.lastActiveDate()->isEqualTo(TOLMDate::initZeroDate()));
         EXPECT_FALSE(occursOn(e, 2026, 3, 2));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new event with a start date and no rule. "Edited" sorts before "Other", so it is at row 0.
    auto start = TOLMRepetitiveEvent::initWithName_message_firstDate_lastDate("Edited", "", fields(2000, 1, 1),
                                                                             std::nullopt);
    writeEventsFile({start, weekdayEvent("Other")});
    launch();
    select(0);
    c.edit(*this);
    // applyChanges writes the editor's controls into the event loaded in it.
    creator->applyChanges();
    c.check(*events()[0]);
    EXPECT_TRUE(creator->changesWereMade());
    // weekdayEvent's rule has days of week {1}, and the other row must keep that rule.
    EXPECT_EQ(events()[1]->nthDaysOfWeek(), List({1})) << "the other event is untouched";

    // Shown again as stored once the event is selected anew.
    const auto stored = TOLMArchiver::archivedDataWithRootObject(TOLMArchiveObject::record(events()[0]));
    select(1);
    select(0);
    creator->applyChanges();
    EXPECT_EQ(TOLMArchiver::archivedDataWithRootObject(TOLMArchiveObject::record(events()[0])), stored);
    // Closing lets the next case launch against a freshly written file.
    close();
  }
}

TEST_F(EventManagerTest, EmptyActiveDateAndStepShowEmptyWhenTheEventIsSelectedAgain) {
  writeEventsFile({weekdayEvent("A"), weekdayEvent("B")});
  launch();
  select(0);
  window().firstYear()->setText("1/1/2020");
  window().yearIncrememnt()->setText("2");
  // Moving the selection applies pending edits to the previously selected event without a call to
  // applyChanges.
  select(1);  // moving the selection applies
  EXPECT_EQ(events()[0]->yearIncrement(), 2);
  select(0);
  // Clearing both fields and moving the selection again must store an absent date and a step of
  // -1, and reloading must show both fields empty.
  window().firstYear()->clear();
  window().yearIncrememnt()->clear();
  select(1);
  select(0);
  EXPECT_EQ(window().firstYear()->text(), "");
  EXPECT_EQ(window().yearIncrememnt()->text(), "");
  EXPECT_FALSE(events()[0]->firstActiveDate());
  EXPECT_EQ(events()[0]->yearIncrement(), -1);
}

TEST_F(EventManagerTest, TheRuleGoesOnlyIntoTheEventItWasLoadedFromWhenTheListMovesUnderIt) {
  writeEventsFile({weekdayEvent("Birthday"), weekdayEvent("Work")});
  launch();
  // The test holds the event pointers, so every check follows the objects as rows move.
  const Event birthday = events()[0];
  const Event work = events()[1];

  // A rename moves the edited event; the selection and the rule follow it.
  select(0);
  // Friday (5) is ticked but not applied. The rename then moves Birthday to row 1, and the editor
  // must stay bound to that same object.
  tick(window().firstBox(), 5);  // Friday, not applied yet
  type(0, "0", "Zebra");
  EXPECT_EQ(names(), (std::vector<std::string>{"Work", "Zebra"}));
  EXPECT_EQ(selectedRow(), 1);
  EXPECT_EQ(creator->eventInEditor(), birthday);
  creator->applyChanges();
  // The weekday rule's {1} plus the pending Friday went into Birthday alone.
  EXPECT_EQ(birthday->nthDaysOfWeek(), List({1, 5}));
  EXPECT_EQ(work->nthDaysOfWeek(), List({1}));

  // A premade event added above the selection.
  select(0);
  // Wednesday is ticked on Work, now at row 0. Adding Easter pushes Work down to row 1, and the
  // pending tick is applied to Work, not to whatever row 0 now holds.
  tick(window().firstBox(), 3);
  premade->bringForthEventAdditionSheet();
  premade->sheet().events()->selectRow(0);
  premade->addSelectedEvent();
  EXPECT_EQ(names(), (std::vector<std::string>{"Easter", "Work", "Zebra"}));
  EXPECT_EQ(work->nthDaysOfWeek(), List({1, 3}));
  EXPECT_EQ(birthday->nthDaysOfWeek(), List({1, 5}));
  EXPECT_EQ(selectedRow(), 1);
  EXPECT_EQ(creator->eventInEditor(), work);
  EXPECT_TRUE(window().firstBox()->valueIsOn(3));

  // An event added by Add sorts above: the rule still goes into its own.
  tick(window().firstBox(), 6);
  creator->addEvent();
  EXPECT_EQ(work->nthDaysOfWeek(), List({1, 3, 6}));
  EXPECT_FALSE(events()[1]->nthDaysOfWeek()) << "the new event has no rule";
}

// ---- Easter and the premade events

TEST_F(EventManagerTest, EasterFromThePremadeSheetJoinsAsACopyThatTheEditorCannotChange) {
  launch();
  TOLMPremadeEventSheet& sheet = premade->sheet();
  window().show();
  premade->bringForthEventAdditionSheet();
  EXPECT_TRUE(sheet.isVisible());
  // The sheet is a window-modal child of the manager window.
  EXPECT_EQ(sheet.parentWidget(), creator->eventManagerWindow());
  EXPECT_EQ(sheet.windowModality(), Qt::WindowModal);
  EXPECT_EQ(sheet.tableModel()->data(sheet.tableModel()->index(0, 0)).toString(), "Easter");
  // selectedRow is a static helper that reads a table view's selection. The first premade event is
  // selected as soon as the sheet opens.
  EXPECT_EQ(TOLMRepetitiveEventDataSource::selectedRow(sheet.events()), 0) << "offered at once";

  // Nothing selected: the sheet stays and the list too.
  sheet.events()->clearSelection();
  premade->addSelectedEvent();
  EXPECT_TRUE(sheet.isVisible());
  EXPECT_TRUE(events().empty());

  sheet.events()->selectRow(0);
  premade->addSelectedEvent();
  EXPECT_FALSE(sheet.isVisible());
  ASSERT_EQ(names(), (std::vector<std::string>{"Easter"}));
  EXPECT_TRUE(creator->changesWereMade());
  // Launch already refilled the grid once, so a count above 1 shows the addition refilled it
  // again.
  EXPECT_GT(display.refills, 1);
  const Event easter = events()[0];
  EXPECT_NE(dynamic_cast<TOLMRepetitiveEvent_Easter*>(easter.get()), nullptr);
  // The added Easter is a separate object from the one the sheet lists.
  EXPECT_NE(easter, premade->dataSource().events()[0]);

  select(0);
  TOLMRepetitiveEventWindow& w = window();
  // Every rule control is disabled for an Easter event, and the first box shows no grid.
  for (QWidget* control : std::initializer_list<QWidget*>{w.firstButton(), w.secondButton(), w.thirdButton(),
                                                          w.firstYear(), w.lastYear(), w.yearIncrememnt()}) {
    EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
  }
  EXPECT_EQ(w.firstBox()->kind(), TOLMRuleBox::Kind::Empty);
  EXPECT_EQ(w.firstYear()->text(), "4/10/1583");
  EXPECT_EQ(w.yearIncrememnt()->text(), "1");
  const auto before = TOLMArchiver::archivedDataWithRootObject(TOLMArchiveObject::record(easter));
  // Text forced into a disabled field and applied must leave the archived Easter unchanged.
  w.firstYear()->setText("1/1/2000");
  creator->applyChanges();
  EXPECT_EQ(TOLMArchiver::archivedDataWithRootObject(TOLMArchiveObject::record(easter)), before);

  const auto on = [&](int year, int month, int day) {
    // Only one event exists, so one match means Easter occurs on that day.
    return creator->eventsMatchingDate(fields(year, month, day, 12)).size() == 1;
  };
  EXPECT_TRUE(on(2000, 4, 23));
  EXPECT_TRUE(on(2004, 4, 11));
  EXPECT_FALSE(on(2004, 4, 12));
  // 1582 is before Easter's first active date of 1583, so no day that year matches.
  EXPECT_FALSE(on(1582, 4, 15));

  // quit writes the pending change. The file keeps the Easter subclass and its first date.
  quit();
  const auto stored = eventsInFile(eventsFile());
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_NE(dynamic_cast<TOLMRepetitiveEvent_Easter*>(stored[0].get()), nullptr);
  EXPECT_EQ(stored[0]->firstActiveDate()->convertToString(), "04/10/1583 0:00:00");
}

TEST_F(EventManagerTest, EasterAddedTwiceGivesTwoIndependentEventsAndCancelAddsNothing) {
  launch();
  for (int i = 0; i < 2; ++i) {
    premade->bringForthEventAdditionSheet();
    premade->sheet().events()->selectRow(0);
    premade->addSelectedEvent();
  }
  premade->bringForthEventAdditionSheet();
  premade->sheet().events()->selectRow(0);
  // Cancel hides the sheet without adding the selected row.
  premade->cancelEventAddition();
  EXPECT_FALSE(premade->sheet().isVisible());
  ASSERT_EQ(names(), (std::vector<std::string>{"Easter", "Easter"}));
  // Renaming one copy leaves the other copy and the sheet's own Easter unchanged.
  type(1, "0", "Pascha");
  EXPECT_EQ(names(), (std::vector<std::string>{"Easter", "Pascha"}));
  EXPECT_NE(events()[0], events()[1]);
  EXPECT_EQ(premade->dataSource().events()[0]->name(), "Easter");
}

// ---- the events file

TEST_F(EventManagerTest, AChangeIsWrittenTwoSecondsLaterAndAtQuit) {
  launch();
  // With no events file and no change, launch creates no file.
  EXPECT_FALSE(fs::exists(eventsFile()));
  creator->addEvent();
  // Worked timing: the add is at t=0 and the rename at t=1.0. Nothing is on disk at t=1.9, and the
  // file exists at t=2.1. The write therefore lands two seconds after the first change and carries
  // the later rename with it, instead of restarting the delay.
  loop().advance(1.0);
  type(0, "0", "Anniversary");
  loop().advance(0.9);
  EXPECT_FALSE(fs::exists(eventsFile())) << "coalesced: not yet";
  loop().advance(0.2);
  EXPECT_EQ(namesOf(eventsInFile(eventsFile())), (std::vector<std::string>{"Anniversary"}));
  // A completed write clears the changes flag.
  EXPECT_FALSE(creator->changesWereMade());

  // Quitting right after a change writes it.
  click(0, "3");
  quit();
  const auto stored = eventsInFile(eventsFile());
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_TRUE(stored[0]->notifiesOfEventWithMessage());
}

TEST_F(EventManagerTest, WithoutAChangeNothingIsWrittenNotEvenAtQuit) {
  writeEventsFile({weekdayEvent("Birthday"), easterEvent(), weekdayEvent("Work")});
  // The modification time is set a day back, so any rewrite, even with identical bytes, would show
  // up in the check at the end.
  const auto lastWrite = fs::file_time_type::clock::now() - std::chrono::hours(24);
  fs::last_write_time(eventsFile(), lastWrite);
  const auto before = readBytes(eventsFile());
  launch();
  // Looking around: selecting every row, applying an unchanged rule, committing an unchanged cell.
  for (int row = 0; row < 3; ++row) select(row);
  select(0);
  creator->applyChanges();
  type(0, "0", "Birthday");
  window().allEvents()->clearSelection();
  creator->removeEvent();
  // Advancing the loop well past the write delay shows that no write was scheduled.
  loop().advance(700);
  quit();
  close();
  EXPECT_EQ(readBytes(eventsFile()), before);
  EXPECT_EQ(fs::last_write_time(eventsFile()), lastWrite);
}

TEST_F(EventManagerTest, AnUnreadableEventsFileIsKeptAsideToldAndNeverOverwritten) {
  // Half of a valid archive gives a truncated file.
  TOLMArchiver cut;
  cut.encodeObject(eventList({weekdayEvent("a"), weekdayEvent("b")}));
  std::vector<std::uint8_t> half = cut.data();
  half.resize(half.size() / 2);
  const struct {
    const char* what;
    std::vector<std::uint8_t> bytes;
  } cases[] = {
      {"bytes that are no archive", {'n', 'o', 't', ' ', 'e', 'v', 'e', 'n', 't', 's'}},
      {"a list of events cut in half", half},
      {"a list that holds a date",
       TOLMArchiver::archivedDataWithRootObject(
           TOLMArchiveObject::list({TOLMArchiveObject::record(std::make_shared<TOLMDate>(fields(2026, 1, 1)))}))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Wiping the data directory leaves exactly one moved-aside file per case.
    close();
    fs::remove_all(dataDirectory());
    writeBytes(eventsFile(), c.bytes);
    notices.clear();
    launch();
    EXPECT_TRUE(events().empty());
    ASSERT_EQ(notices.size(), 1u);
    // The unreadable file is moved aside under a name starting with "event.unreadable-". The
    // single notice must name that path, and the moved file keeps the original bytes.
    std::vector<fs::path> aside;
    for (const auto& entry : fs::directory_iterator(dataDirectory())) {
      if (entry.path().filename().string().starts_with("event.unreadable-")) aside.push_back(entry.path());
    }
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_NE(notices[0].find(aside[0].string()), std::string::npos) << notices[0];
    EXPECT_EQ(readBytes(aside[0]), c.bytes);

    quit();
    // The events file was moved aside and nothing changed, so quit creates no new one.
    EXPECT_FALSE(fs::exists(eventsFile())) << "nothing changed: nothing written";
    creator->addEvent();
    // Three seconds passes the two-second delay. The new file holds only the new event, and the
    // moved-aside bytes remain as they were.
    loop().advance(3);
    EXPECT_EQ(namesOf(eventsInFile(eventsFile())), (std::vector<std::string>{"Event"}));
    EXPECT_EQ(readBytes(aside[0]), c.bytes);
  }
}

// ---- the window, the grid and the menus

TEST_F(EventManagerTest, TheGridIsRefilledAfterLoadingAndAfterEveryChange) {
  writeEventsFile({weekdayEvent("Work")});
  launch();
  // Loading accounts for the first refill. Each later change adds exactly one.
  EXPECT_EQ(display.refills, 1);
  creator->addEvent();
  EXPECT_EQ(display.refills, 2);
  type(0, "1", "new message");
  EXPECT_EQ(display.refills, 3);
  select(0);
  tick(window().firstBox(), 4);
  creator->applyChanges();
  EXPECT_EQ(display.refills, 4);
  creator->clearEvents();
  EXPECT_EQ(display.refills, 5);

  // Without a grid nothing breaks.
  creator->setMatrix(nullptr);
  creator->addEvent();
  EXPECT_EQ(display.refills, 5);
}

TEST_F(EventManagerTest, TheWindowOpensAtLaunchOnlyWhenItsPreferenceIsOn) {
  launch();
  EXPECT_FALSE(creator->eventManagerWindow()->isVisible());
  // The preference is written to the store between launches, so it is read by the second launch.
  store->setBool("eventManagerWindowOpen", true);
  launch();
  EXPECT_TRUE(creator->eventManagerWindow()->isVisible());
  EXPECT_EQ(creator->eventManagerWindow()->windowTitle(), "Event Manager");
}

TEST(EventManagerMenuTest, TheWindowAndTrayMenusOpenAndCloseTheEventManager) {
  TOLMTemporaryHome home;
  TOLMNotificationCenter center;
  TOLMVirtualRunLoop loop(center, 1'750'000'000.0);
  TOLMFiringServices services;
  // The firing services are filled with the recording types before the composition root takes
  // ownership of them.
  services.player = std::make_unique<TOLMRecordingPlayer>();
  services.speaker = std::make_unique<TOLMRecordingSpeaker>();
  services.commandRunner = std::make_unique<TOLMRecordingCommandRunner>();
  services.systemVolume = std::make_unique<TOLMRecordingSystemVolume>();
  TOLMCompositionRoot root(loop, center, home.path(), std::move(services));
  root.launch();
  QWidget* window = root.events().eventManagerWindow();
  for (QMenu* menu : {root.mainMenu().windowMenu(), root.mainMenu().trayMenu()}) {
    QAction* item = nullptr;
    for (QAction* action : menu->actions()) {
      // Qt marks mnemonics with '&', so the marks are removed before comparing. The loop keeps the
      // last matching action.
      if (action->text().remove('&') == "Event Manager") item = action;
    }
    ASSERT_NE(item, nullptr) << menu->title().toStdString();
    // Triggering the same item twice must first show the window and then hide it, in both the
    // window menu and the tray menu.
    item->trigger();
    EXPECT_TRUE(window->isVisible());
    item->trigger();
    EXPECT_FALSE(window->isVisible());
  }
}

}  // namespace
}  // namespace events_test
