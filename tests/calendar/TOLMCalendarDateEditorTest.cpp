/*
 * Drives the calendar date editor through the fixture's launch, select and typing helpers. It
 * covers how the inspector edits a day's notes and times, how the entries of the next two days
 * become alarms on the fixture's clock, and when the calendar file is written and how it is read.
 * The table edits a copy of the day. The copy and the notes go back to the calendar data on a day
 * or month change, on Apply or at quit, and a file write follows two seconds after a change. Times
 * are described as time, message and two flags, each on or off.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <fstream>
#include <iterator>

#include "calendar/TOLMCalendarTestSupport.h"
#include "dates/TOLMTimeFormatter.h"
#include "platform/TOLMTableDataSourceModel.h"

namespace calendar_test {
namespace {

class CalendarDateEditorTest : public CalendarFixture {
 protected:
  QTableView* timesTable() const { return editor.window().dateTimes(); }
  TOLMTableDataSourceModel* timesModel() const { return editor.window().timesModel(); }
  // What the table shows now.
  std::vector<std::string> shownTimes() { return describe(editor.dataSource().timesArray()); }
  // What the calendar data holds for a day of July 2026.
  std::vector<std::string> storedTimes(int dayOfMonth) {
    const auto fields = editor.datesDictionary().existingDictionaryForYear_month_day(2026, 7, dayOfMonth);
    // A day with no stored record gives an empty list rather than failing.
    return fields ? describe(TOLMCalendarData::timesOf(*fields)) : std::vector<std::string>{};
  }
  std::string storedNotes(int dayOfMonth) {
    const auto fields = editor.datesDictionary().existingDictionaryForYear_month_day(2026, 7, dayOfMonth);
    // The result tells three cases apart: no day record, a record without notes, and the notes
    // text.
    return fields ? TOLMCalendarData::miscOf(*fields).value_or("<none>") : "<no record>";
  }
  // Edits go through the model's setData with EditRole, so the editor's parsing and refusal of
  // typed text take part.
  void type(int row, const char* identifier, const QString& text) {
    timesModel()->setData(timesModel()->index(row, timesModel()->columnForIdentifier(identifier)), text,
                          Qt::EditRole);
  }
  // Sets a flag cell to Checked; the results show this toggles the flag, turning on to off.
  void tick(int row, const char* identifier) {
    timesModel()->setData(timesModel()->index(row, timesModel()->columnForIdentifier(identifier)), Qt::Checked,
                          Qt::CheckStateRole);
  }
};

TEST_F(CalendarDateEditorTest, WithoutADateNothingCanBeEdited) {
  launch();
  const auto editable = [&] {
    const auto& w = editor.window();
    return std::vector<bool>({w.dateTimes()->isEnabled(), !w.miscInformation()->isReadOnly(),
                              w.addTime()->isEnabled(), w.removeTime()->isEnabled(), w.clearData()->isEnabled(),
                              w.applyData()->isEnabled()});
  };
  EXPECT_EQ(heading(), QStringLiteral("No date selected"));
  // The six controls are the table, the notes field, Add, Remove, Clear and Apply.
  EXPECT_EQ(editable(), std::vector<bool>(6, false));
  select(9);
  EXPECT_EQ(heading(), QStringLiteral("July 9, 2026"));
  EXPECT_EQ(editable(), std::vector<bool>(6, true));
  // Selecting after a jump to May 2004 shows the heading follows the shown month, not the launch
  // month.
  matrix->jumpToMonth_year(5, 2004);
  select(17);
  EXPECT_EQ(heading(), QStringLiteral("May 17, 2004"));
}

TEST_F(CalendarDateEditorTest, SwitchingDaysOrMonthsStoresWhatTheWindowShows) {
  launch();
  select(9);
  notes()->setPlainText(QStringLiteral("Call mum"));
  editor.addTime();
  select(10);  // no Apply
  EXPECT_EQ(storedNotes(9), "Call mum");
  // Add made an entry at 12:00:30 with the default message and both flags on.
  EXPECT_EQ(storedTimes(9), std::vector<std::string>({"12:00:30 Message on on"}));
  EXPECT_EQ(notes()->toPlainText(), QString()) << "the tenth has nothing";

  select(9);
  EXPECT_EQ(notes()->toPlainText(), QStringLiteral("Call mum"));
  EXPECT_EQ(shownTimes(), storedTimes(9));
  // The table edits a copy: the stored day changes only when it is stored again.
  tick(0, "3");
  EXPECT_EQ(storedTimes(9), std::vector<std::string>({"12:00:30 Message on on"}));
  notes()->setPlainText(QStringLiteral("Call mum and dad"));
  // The month change stores the shown day too, taking both the ticked flag and the new notes.
  matrix->incrementMonth();
  EXPECT_EQ(storedTimes(9), std::vector<std::string>({"12:00:30 Message on off"}));
  EXPECT_EQ(storedNotes(9), "Call mum and dad");
}

TEST_F(CalendarDateEditorTest, ANewTimeIsNowWithMessageAndBothFlagsAndTheLastRowIsEdited) {
  writeCalendarFile({{{2026, 7, 9}, record({entry("23:00:00", "Late", false, false)})}});
  launch();
  view.show();
  editor.openWindow();
  select(9);
  // The new 12:00:30 entry sorts ahead of 23:00:00, yet the row selected and opened for editing is
  // the last one.
  editor.window().addTime()->click();
  EXPECT_EQ(shownTimes(), std::vector<std::string>({"12:00:30 Message on on", "23:00:00 Late off off"}));
  // The last row, although the new entry sorted to the first.
  EXPECT_EQ(TOLMRepetitiveEventDataSource::selectedRow(timesTable()), 1);
  EXPECT_EQ(timesTable()->currentIndex().row(), 1);
  EXPECT_EQ(timesTable()->currentIndex().column(), timesModel()->columnForIdentifier("0"));
  // A line editor open in the viewport shows a cell is being edited, and it holds the last row's
  // time.
  const auto* field = timesTable()->viewport()->findChild<QLineEdit*>();
  ASSERT_TRUE(field) << "the time is being edited";
  EXPECT_TRUE(field->isVisible());
  EXPECT_EQ(field->text(), QStringLiteral("23:00:00"));
}

TEST_F(CalendarDateEditorTest, TypedTimesAreReadBackAndKeptInOrderAndRefusedOnesBeep) {
  writeCalendarFile({{{2026, 7, 9}, record({entry("08:00:00", "Early"), entry("18:00:00", "Evening")})}});
  launch();
  select(9);
  // Row 0 was 08:00 Early. At 21:05 it sorts after Evening, so it becomes row 1 and Evening
  // becomes row 0.
  type(0, "0", QStringLiteral("9:05 pm"));
  EXPECT_EQ(shownTimes(), std::vector<std::string>({"18:00:00 Evening on on", "21:05:00 Early on on"}));
  // An unparseable time leaves the table as it was and rings the beep once.
  type(1, "0", QStringLiteral("quarter past"));
  EXPECT_EQ(beep.count, 1);
  EXPECT_EQ(shownTimes(), std::vector<std::string>({"18:00:00 Evening on on", "21:05:00 Early on on"}));
  type(0, "1", QStringLiteral("Dinner"));
  // Evening, now row 0, is renamed Dinner, and column 2 turns off its first flag. Column 3 then
  // turns off the second flag of Early, now row 1.
  tick(0, "2");
  tick(1, "3");
  EXPECT_EQ(shownTimes(), std::vector<std::string>({"18:00:00 Dinner off on", "21:05:00 Early on off"}));

  // Whatever the formatter writes, the date parser reads back alone and after a date.
  const TOLMTimeFormatter formatter;
  // Each parsed time is written by the formatter and parsed again, alone and after "5/17/2004".
  // Both parses must give the same hour, minute and second, and the second must also land on 17
  // May 2004.
  for (const char* typed : {"9:05 pm", "07:30", "noon", "midnight", "23:59:59", "2026-07-09 06:15:20"}) {
    SCOPED_TRACE(typed);
    const auto parsed = formatter.getObjectValue_forString(typed);
    ASSERT_TRUE(parsed);
    const std::string written = formatter.stringForObjectValue(parsed.value());
    const auto alone = dateForString(written);
    const auto after = dateForString("5/17/2004 " + written);
    ASSERT_TRUE(alone && after);
    EXPECT_EQ(alone->compareWithDate_atIndex(parsed.value(), 3), 0);
    EXPECT_EQ(std::vector<int>({after->year(), after->month(), after->day(), after->hour(), after->minute(),
                                after->second()}),
              std::vector<int>({2004, 5, 17, parsed.value().hour(), parsed.value().minute(), parsed.value().second()}));
  }
}

TEST_F(CalendarDateEditorTest, RemoveTakesTheSelectedRowAndNothingWithoutOne) {
  writeCalendarFile({{{2026, 7, 9}, record({entry("08:00:00", "A"), entry("09:00:00", "B")})}});
  launch();
  select(9);
  // With no row selected, Remove takes nothing.
  editor.removeTime();
  EXPECT_EQ(shownTimes().size(), 2u);
  timesTable()->selectRow(0);
  editor.window().removeTime()->click();
  EXPECT_EQ(shownTimes(), std::vector<std::string>({"09:00:00 B on on"}));
}

TEST_F(CalendarDateEditorTest, ClearEmptiesTheDayAndStoresItAtOnce) {
  writeCalendarFile({{{2026, 7, 9}, record({entry("08:00:00", "A")}, "Notes")},
                     {{2026, 7, 10}, record({entry("10:00:00", "B")})}});
  launch();
  select(9);
  // Clear empties the day and stores it at once, with no Apply and no day change.
  editor.window().clearData()->click();
  EXPECT_EQ(heading(), QStringLiteral("July 9, 2026")) << "the same day, shown again";
  EXPECT_EQ(notes()->toPlainText(), QString());
  EXPECT_TRUE(shownTimes().empty());
  EXPECT_TRUE(storedTimes(9).empty());
  EXPECT_EQ(storedNotes(9), "");
  EXPECT_EQ(cellOf(9)->menuItems(), QStringList({"No info for this date"}));
  // Three seconds pass the two-second write delay, so the file is read after the write.
  advanceTo(loop.now() + 3);
  const TOLMCalendarData file = fileContent();
  EXPECT_FALSE(file.existingDictionaryForYear_month_day(2026, 7, 9)) << "an emptied day is not written";
  EXPECT_TRUE(file.existingDictionaryForYear_month_day(2026, 7, 10));
}

// ---- calendar alarms

TEST_F(CalendarDateEditorTest, EntriesAtOneTimeOfDayRingTogetherHoweverTheTimeIsWritten) {
  // Five entries fall on 4 July. 12:00:00 is already past at launch, and "13:00" is the same time
  // of day as "13:00:00", so three entries form one group.
  writeCalendarFile({{{2026, 7, 4},
                      record({entry("12:00:00", "Past"), entry("13:00", "Typed"), entry("13:00:00", "First"),
                              entry("13:00:00", "Second"), entry("14:00:00", "Later")})}});
  launch();
  EXPECT_EQ(editor.calendarAlarmFireDate(), std::optional<double>(at(13, 0, 0)));
  // The group rings together at 13:00 in file order. The next search starts one second after it
  // and finds 14:00.
  advanceTo(at(13, 30, 0));
  EXPECT_EQ(queue.messages(), std::vector<std::string>({"Typed", "First", "Second"}));
  EXPECT_EQ(queue.times, std::vector<double>(3, at(13, 0, 0)));
  EXPECT_EQ(editor.calendarAlarmFireDate(), std::optional<double>(at(14, 0, 0))) << "found one second after";
  advanceTo(at(23, 0, 0));
  EXPECT_EQ(queue.messages(), std::vector<std::string>({"Typed", "First", "Second", "Later"}));
  EXPECT_EQ(queue.times.back(), at(14, 0, 0));
}

TEST_F(CalendarDateEditorTest, LooksTwoDaysAheadAndArmsNothingBeyond) {
  writeCalendarFile({{{2026, 7, 6}, record({entry("09:00:00", "Day after tomorrow")})},
                     {{2026, 7, 9}, record({entry("09:00:00", "Far")})}});
  launch();
  // The entry on the sixth is within two days and is armed; the ninth is not.
  EXPECT_EQ(editor.calendarAlarmFireDate(), std::optional<double>(at(9, 0, 0, 6)));
  EXPECT_EQ(editor.nearestAlarms().size(), 1u);

  // From 09:00:01 on the sixth, two days reach only the eighth; from midnight of the seventh, the
  // ninth is in range.
  const auto none = editor.calcNearestAlarm_withLookAhead(day(2026, 7, 6, 9, 0, 1), 2);
  EXPECT_FALSE(none) << "the ninth is three days after the sixth";
  const auto found = editor.calcNearestAlarm_withLookAhead(day(2026, 7, 7, 0, 0, 0), 2);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->front()->alarmFireDate().convertToString(), day(2026, 7, 9, 9).convertToString());

  // Rung on the sixth; then nothing lies within two days until the daily
  // search of the seventh, which finds the ninth.
  advanceTo(at(9, 0, 5, 6));
  EXPECT_EQ(queue.messages(), std::vector<std::string>({"Day after tomorrow"}));
  EXPECT_FALSE(editor.calendarAlarmFireDate());
  advanceTo(at(12, 0, 31, 7));
  EXPECT_EQ(editor.calendarAlarmFireDate(), std::optional<double>(at(9, 0, 0, 9)));
  advanceTo(at(10, 0, 0, 9));
  EXPECT_EQ(queue.messages(), std::vector<std::string>({"Day after tomorrow", "Far"}));
}

TEST_F(CalendarDateEditorTest, FlagsChooseTheMessageAndTheBeep) {
  writeCalendarFile({{{2026, 7, 4},
                      record({entry("13:00:00", "Spoken and rung", true, true), entry("13:00:00", "Silent", false, false),
                              entry("13:00:00", "Only rung", false, true)})}});
  launch();
  advanceTo(at(13, 0, 1));
  // One alarm per entry, all at 13:00, queued in file order.
  ASSERT_EQ(queue.alarms.size(), 3u);
  // A default-built alarm gives the values an entry keeps when a flag is off.
  const TOLMAlarm plain;
  const auto& rung = *queue.alarms[0];
  EXPECT_EQ(rung.alarmMessage(), "Spoken and rung");
  EXPECT_TRUE(rung.manualSongIsEnabled());
  // The second flag switches on the beep sound, played with no pause between plays.
  EXPECT_EQ(rung.manualSongLocation(), editor.beepSoundLocation());
  EXPECT_EQ(std::filesystem::path(rung.manualSongLocation()).filename(), "Temple.aiff");
  EXPECT_EQ(rung.secondsBetweenSongs(), 0);
  const auto& silent = *queue.alarms[1];
  // With the first flag off, the entry's text is not used and the alarm keeps its default message.
  EXPECT_EQ(silent.alarmMessage(), plain.alarmMessage()) << "the record's default message";
  EXPECT_FALSE(silent.manualSongIsEnabled());
  EXPECT_EQ(silent.secondsBetweenSongs(), plain.secondsBetweenSongs());
  EXPECT_EQ(queue.alarms[2]->alarmMessage(), plain.alarmMessage());
  EXPECT_TRUE(queue.alarms[2]->manualSongIsEnabled());
}

TEST_F(CalendarDateEditorTest, AnEditArmsTheNewTimeAtOnce) {
  launch();
  EXPECT_FALSE(editor.calendarAlarmFireDate());
  select(4);
  editor.addTime();
  type(0, "0", QStringLiteral("12:05"));
  type(0, "1", QStringLiteral("Tea"));
  // Apply stores the day and re-arms at once, making 12:05 the next alarm.
  editor.applyData();
  EXPECT_EQ(editor.calendarAlarmFireDate(), std::optional<double>(at(12, 5, 0)));
  advanceTo(at(12, 6, 0));
  EXPECT_EQ(queue.messages(), std::vector<std::string>({"Tea"}));
}

TEST_F(CalendarDateEditorTest, FollowsClockChangesAndNeverRingsAGroupTwice) {
  writeCalendarFile({{{2026, 7, 4}, record({entry("13:00:00", "One"), entry("16:00:00", "Four")})}});
  launch();
  EXPECT_EQ(editor.calendarAlarmFireDate(), std::optional<double>(at(13, 0, 0)));
  {
    // A new zone: the times are read on the new wall clock. In Berlin it is
    // now 14:00:30; four o'clock there is 14:00 UTC.
    TOLMZoneScope berlin("Europe/Berlin");
    // After the zone change the search runs again, reading the times on the new wall clock.
    loop.timeZoneDidChange();
    EXPECT_EQ(editor.calendarAlarmFireDate(), std::optional<double>(at(14, 0, 0)));
  }
  loop.timeZoneDidChange();
  EXPECT_EQ(editor.calendarAlarmFireDate(), std::optional<double>(at(13, 0, 0)));

  // Set forward past one o'clock: it rings once, late.
  loop.jumpClockTo(at(13, 20, 0));
  // After the jump forward, the late 13:00 group rings once, and 16:00 is armed next.
  loop.runPending();
  EXPECT_EQ(queue.messages(), std::vector<std::string>({"One"}));
  advanceTo(at(13, 20, 2));
  EXPECT_EQ(editor.calendarAlarmFireDate(), std::optional<double>(at(16, 0, 0)));
  // Set back before it: it does not ring again.
  loop.jumpClockTo(at(12, 50, 0));
  // The 13:00 group has already rung, so moving back to 12:50 keeps 16:00 armed.
  EXPECT_EQ(editor.calendarAlarmFireDate(), std::optional<double>(at(16, 0, 0)));
  advanceTo(at(15, 0, 0));
  EXPECT_EQ(queue.messages(), std::vector<std::string>({"One"}));
  advanceTo(at(16, 0, 1));
  EXPECT_EQ(queue.messages(), std::vector<std::string>({"One", "Four"}));
}

TEST_F(CalendarDateEditorTest, ATimeTheClocksRepeatRingsOnceAndAGapTimeAtItsEnd) {
  TOLMZoneScope newYork("America/New_York");
  loop.jumpClockTo(TOLMUtcInstant(2026, 3, 7, 17, 0, 0));  // 12:00 EST on 7 March
  writeCalendarFile({{{2026, 3, 8}, record({entry("02:30:00", "In the gap"), entry("03:00:00", "At three")})},
                     {{2026, 11, 1}, record({entry("01:30:00", "Twice on the clock")})}});
  launch();
  // 02:30 does not exist on 8 March: it rings at 03:00 EDT, with the 03:00 entry.
  advanceTo(TOLMUtcInstant(2026, 3, 8, 8, 0, 0));
  EXPECT_EQ(queue.messages(), std::vector<std::string>({"In the gap", "At three"}));
  EXPECT_EQ(queue.times, std::vector<double>(2, TOLMUtcInstant(2026, 3, 8, 7, 0, 0)));

  // 01:30 comes twice on 1 November: it rings at the first only, even when
  // searched again during the second pass of the hour.
  loop.jumpClockTo(TOLMUtcInstant(2026, 10, 31, 16, 0, 0));
  queue.alarms.clear();
  queue.times.clear();
  // At 06:10 UTC the wall clock reads 01:10 for the second time. 01:30 already rang at 05:30 UTC,
  // so a fresh search arms nothing.
  advanceTo(TOLMUtcInstant(2026, 11, 1, 6, 10, 0));  // 01:10 EST
  editor.recalcNearestCalendarAlarm();
  EXPECT_FALSE(editor.calendarAlarmFireDate());
  advanceTo(TOLMUtcInstant(2026, 11, 1, 8, 0, 0));
  EXPECT_EQ(queue.messages(), std::vector<std::string>({"Twice on the clock"}));
  EXPECT_EQ(queue.times, std::vector<double>({TOLMUtcInstant(2026, 11, 1, 5, 30, 0)}));
}

// ---- the calendar file

TEST_F(CalendarDateEditorTest, WritesTwoSecondsAfterAChangeAndNeverWithoutOne) {
  launch();
  // Browsing days, months and years, then waiting 700 seconds, writes nothing and leaves no change
  // pending.
  for (int d : {1, 9, 10, 31}) select(d);
  matrix->incrementMonth();
  matrix->decrementYear();
  advanceTo(loop.now() + 700);
  EXPECT_FALSE(fs::exists(calendarPath())) << "looking at days is no change";
  EXPECT_FALSE(editor.changesWereMade());

  matrix->jumpToMonth_year(7, 2026);
  select(9);
  notes()->setPlainText(QStringLiteral("Bins out"));
  // Moving to another day stores the typed notes and marks a change. The write comes after 1.5
  // seconds and by 2.5.
  select(10);
  EXPECT_TRUE(editor.changesWereMade());
  advanceTo(loop.now() + 1.5);
  EXPECT_FALSE(fs::exists(calendarPath()));
  advanceTo(loop.now() + 1);
  ASSERT_TRUE(fs::exists(calendarPath()));
  EXPECT_FALSE(editor.changesWereMade());
  EXPECT_EQ(TOLMCalendarData::miscOf(*fileContent().existingDictionaryForYear_month_day(2026, 7, 9)), "Bins out");

  // Shown and stored again unchanged: no write.
  fs::remove(calendarPath());
  select(9);
  // Apply and a day change store the same content again. No write follows, so only a stored day
  // that differs counts as a change.
  editor.applyData();
  select(11);
  advanceTo(loop.now() + 700);
  EXPECT_FALSE(fs::exists(calendarPath()));
}

TEST_F(CalendarDateEditorTest, QuittingKeepsTheShownDaysEditsAndTheFileHoldsNoEmptyDays) {
  // A file from a version that wrote every day it looked up.
  writeCalendarFile({{{2026, 7, 1}, record({})},
                     {{2026, 7, 2}, record({}, "")},
                     {{2025, 1, 1}, std::make_shared<TOLMArchiveDictionary>()},
                     {{2026, 7, 3}, record({entry("08:00:00", "Kept")})}});
  // The file holds an empty day, a day with empty notes, a year holding only an empty dictionary,
  // and one real day.
  launch();
  select(9);
  notes()->setPlainText(QStringLiteral("Typed, never applied"));
  // The quit notification stores the shown day's unapplied notes and writes the file at once,
  // without waiting two seconds.
  center.postNotificationName(NSApplicationWillTerminateNotification);
  const TOLMCalendarData file = fileContent();
  EXPECT_EQ(TOLMCalendarData::miscOf(*file.existingDictionaryForYear_month_day(2026, 7, 9)), "Typed, never applied");
  EXPECT_EQ(describe(TOLMCalendarData::timesOf(*file.existingDictionaryForYear_month_day(2026, 7, 3))),
            std::vector<std::string>({"08:00:00 Kept on on"}));
  // Empty days are dropped on write, and a year or month left empty goes with them. Only 2026
  // remains, and July holds days 3 and 9.
  ASSERT_EQ(file.root()->size(), 1u) << "2025 held only an empty day";
  const auto july = file.root()->at("2026").dictionaryValue()->at("7").dictionaryValue();
  std::vector<std::string> days;
  for (const auto& [key, value] : *july) days.push_back(key);
  EXPECT_EQ(days, std::vector<std::string>({"3", "9"}));
}

TEST_F(CalendarDateEditorTest, AnUnreadableFileIsSetAsideToldAndNeverOverwritten) {
  fs::create_directories(dataDirectory);
  // Two unreadable contents of different kinds, each written raw over the calendar file.
  for (const std::string& bytes : {std::string("not an archive"), std::string("VKAR\x01\x05\x02\0\0\0\0\0\0\0hi", 16)}) {
    SCOPED_TRACE(bytes.size());
    {
      std::ofstream out(calendarPath(), std::ios::binary | std::ios::trunc);
      out << bytes;
    }
    // A second editor on the same directory reads the file during setUpDateEditor.
    TOLMCalendarDateEditor other{loop, center, dataDirectory, &queue, &queue};
    other.setUpDateEditor();
    ASSERT_EQ(queue.notices.size(), 1u);
    EXPECT_NE(queue.notices[0].find("calendar file"), std::string::npos) << queue.notices[0];
    EXPECT_NE(queue.notices[0].find("the calendar starts empty"), std::string::npos) << queue.notices[0];
    // The unreadable file is moved aside, not kept in place. Exactly one file named with the
    // "calendar.unreadable-" prefix must exist, holding the original bytes, and one notice must
    // say the calendar starts empty.
    EXPECT_FALSE(fs::exists(calendarPath()));
    std::vector<fs::path> aside;
    for (const auto& item : fs::directory_iterator(dataDirectory)) {
      if (item.path().filename().string().rfind("calendar.unreadable-", 0) == 0) aside.push_back(item.path());
    }
    ASSERT_EQ(aside.size(), 1u);
    std::ifstream in(aside[0], std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), bytes);
    // Cleared so that the next content starts with no leftover file or notice.
    fs::remove(aside[0]);
    queue.notices.clear();
  }
}

TEST_F(CalendarDateEditorTest, ADayRecordOfTheWrongShapeMakesTheFileUnreadable) {
  TOLMCalendarData wrong;
  auto fields = std::make_shared<TOLMArchiveDictionary>();
  (*fields)["times"] = TOLMArchiveObject::string("08:00");
  wrong.setDictionary_forYear_month_day(fields, 2026, 7, 9);
  // takeTree refuses the whole tree when any day has the wrong shape, and it refuses a root that
  // is a list.
  EXPECT_FALSE(TOLMCalendarData().takeTree(TOLMArchiveObject::dictionary(wrong.root())));
  EXPECT_FALSE(TOLMCalendarData().takeTree(TOLMArchiveObject::list(TOLMArchiveList{})));
  TOLMCalendarData right;
  right.setDictionary_forYear_month_day(record({entry("08:00:00", "A")}, "B"), 2026, 7, 9);
  TOLMCalendarData taken;
  // A day built by record() with one entry and notes is taken and found again.
  EXPECT_TRUE(taken.takeTree(TOLMArchiveObject::dictionary(right.root())));
  EXPECT_TRUE(taken.existingDictionaryForYear_month_day(2026, 7, 9));
}

TEST_F(CalendarDateEditorTest, TheGridIsRefilledOnceTheFileIsRead) {
  writeCalendarFile({{{2026, 7, 14}, record({}, "Stored note")}});
  // The grid filled before the inspector's set-up read the file.
  matrix->setUpMatrix();
  EXPECT_EQ(cellOf(14)->menuItems(), QStringList({"No info for this date"}));
  // Reading the file during set-up refills the grid, so cell 14 now lists the stored note under
  // Miscellaneous.
  editor.setUpDateEditor();
  EXPECT_EQ(cellOf(14)->menuItems(), QStringList({"Miscellaneous", "   Stored note"}));
}

}  // namespace
}  // namespace calendar_test
