/*
 * Tests the advanced alarm editor. The creator owns a sheet of fields and tables, opens it
 * window-modal over its parent for a new alarm or a copy of an existing one, and on save builds a
 * fresh record from the fields. It then reports an ending to the requestor with a return code and
 * a context. The first fixture fixes the zone and the clock and gives the creator recording beep
 * and panel objects. The second builds a whole alarms controller in a temporary home with simple
 * alarms switched off, so the list's New and Edit open this sheet.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "alarms/TOLMAlarm.h"
#include "alarms/TOLMAlarmFireDates.h"
#include "alarms/TOLMAlarmsController.h"
#include "alarms/TOLMAlarmsDataSource.h"
#include "alarms/TOLMAlarmsWindow.h"
#include "dates/TOLMDate.h"
#include "dates/TOLMZoneScope.h"
#include "editors/TOLMAdvancedAlarmCreator.h"
#include "editors/TOLMAdvancedAlarmSheet.h"
#include "editors/TOLMEditorTestSupport.h"
#include "editors/TOLMSimpleAlarmCreator.h"
#include "editors/TOLMSimpleAlarmSheet.h"
#include "editors/TOLMSongFolders.h"
#include "platform/TOLMArchiveFile.h"
#include "platform/TOLMCellMatrix.h"
#include "platform/TOLMDefaultsStore.h"
#include "platform/TOLMNotificationCenter.h"
#include "platform/TOLMTableDataSourceModel.h"
#include "platform/TOLMVirtualRunLoop.h"
#include "preferences/TOLMPreferenceController.h"
#include "support/TOLMTemporaryHome.h"

namespace {

// The record holds the flags as arrays of 12 months and 7 days; vectors let the tests compare them
// whole.
std::vector<int> monthsOf(const TOLMAlarm& alarm) { return {alarm.months(), alarm.months() + 12}; }
std::vector<int> daysOf(const TOLMAlarm& alarm) { return {alarm.days(), alarm.days() + 7}; }

// The first-column text of each row, as the table's model reports it.
std::vector<std::string> shown(QTableView* table) {
  std::vector<std::string> texts;
  for (int row = 0; row < table->model()->rowCount(); ++row) {
    texts.push_back(table->model()->index(row, 0).data().toString().toStdString());
  }
  return texts;
}

// A date with its weekday, as the parser gives it back from the sheet's text.
TOLMDate dated(int year, int month, int day, int hour, int minute, int second) {
  // Used for the three dates the sheet shows as text, so a record built here and one read back
  // from that text compare equal when archived.
  return TOLMDate::initWithCalendarDate(at(year, month, day, hour, minute, second).getDate());
}

// An alarm with every field away from its default.
std::shared_ptr<TOLMAlarm> everyFieldSet() {
  auto alarm = std::make_shared<TOLMAlarm>();
  alarm->setAlarmIsEnabled(false);
  alarm->setAlarmName("Everything");
  alarm->setAlarmMessage("  spaces kept  ");
  alarm->setFireAfterDate(dated(2026, 1, 2, 3, 4, 5));
  alarm->setFireBeforeDate(dated(2027, 12, 31, 23, 59, 59));
  alarm->setFireAfterEnabled(true);
  alarm->setFireBeforeEnabled(true);
  alarm->setMinutesTillMusicExpires(12);
  alarm->setSecondsBetweenSongs(0);
  alarm->setXMLSongEnabled(true);
  alarm->setManualSongLocation("/music/one.mp3");
  alarm->setRandomSongLocation("/music");
  alarm->setUrlSongLocation("http://radio.example/stream");
  alarm->setXMLSongLocation("/music/library.xml");
  alarm->setShouldLaunchScripts(true);
  alarm->setScriptsArray({"echo one", "gio open '/home/me/it'\\''s.txt'"});
  alarm->setSpecificFireEnabled(false);
  alarm->setSpecificFireDates({at(2026, 7, 4, 9, 5, 0), at(2026, 12, 24, 18, 0, 0)});
  alarm->setSetEnabled(false);
  const std::int32_t months[12] = {1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 1};
  const std::int32_t days[7] = {1, 0, 1, 0, 1, 0, 1};
  alarm->setMonths(months);
  alarm->setDays(days);
  // Kept in the record's order until the list is edited.
  alarm->setSetTimes({at(2026, 3, 2, 18, 0, 0), at(2026, 3, 2, 7, 30, 0)});
  alarm->setMultipleFireEnabled(true);
  alarm->setSingleFireEnabled(true);
  alarm->setReferenceDate(dated(2025, 11, 30, 6, 0, 0));
  const std::int32_t interval[6] = {0, 14, 40, 2, 30, 9};
  alarm->setIntervalDate(TOLMDate::initWithIntArray(interval));
  return alarm;
}

class AdvancedEditorTest : public ::testing::Test {
 protected:
  // The window is shown first, so the sheet opened over it can itself be visible.
  AdvancedEditorTest() {
    window.show();
    creator.setBeep(&beep);
    creator.setOpenPanel(panel.runner());
    creator.setSongFolders(TOLMSongFolders("", "", ""));
  }

  void save() { creator.saveAlarm(); }

  // The zone and clock are declared first, so they are in place before the creator and its sheet
  // are built.
  TOLMZoneScope zone{"Europe/Berlin"};
  TOLMClockScope clock{at(2026, 3, 2, 9, 30, 15)};
  QWidget window;
  TOLMAdvancedAlarmCreator creator{&window};
  TOLMAdvancedAlarmSheet& sheet = creator.sheet();
  RecordingRequestor requestor;
  RecordingBeep beep;
  ScriptedPanel panel;
};

// The first opening ends through cancel and the second through save, so the second ending is the
// one checked. A new alarm ends with a null context. The reopened sheet starts on the first tab
// with fire-after set to now.
TEST_F(AdvancedEditorTest, ANewAlarmSavedUntouchedEqualsTheRecordDefaultsWhateverWasTypedBefore) {
  // An earlier opening leaves its typing in the sheet.
  creator.makeNewAlarmForRequestor(&requestor);
  sheet.alarmName->setText("typed before");
  sheet.setMonths->setState_atRow_column(true, 0, 0);
  creator.addCommand();
  sheet.intDays->setText("3");
  sheet.tabs->setCurrentIndex(4);
  creator.cancelAlarm();

  creator.makeNewAlarmForRequestor(&requestor);
  ASSERT_TRUE(sheet.isVisible());
  EXPECT_EQ(sheet.windowModality(), Qt::WindowModal);
  EXPECT_EQ(sheet.parentWidget(), &window);
  EXPECT_EQ(sheet.tabs->currentIndex(), 0);
  EXPECT_EQ(sheet.fireAfterDate->text(), "03/02/2026 9:30:15");
  save();

  EXPECT_FALSE(sheet.isVisible());
  ASSERT_EQ(requestor.endings.size(), 2u);
  EXPECT_EQ(requestor.endings[1].returnCode, 1);
  EXPECT_EQ(requestor.endings[1].context, nullptr);
  EXPECT_EQ(archived(*creator.getAlarmData()), archived(TOLMAlarm()));
}

// Saving makes a new record that archives the same as the one edited, and the one edited is not
// changed. The ending's context is the record that was opened.
TEST_F(AdvancedEditorTest, EveryFieldGoesIntoTheSheetAndBackIntoANewRecord) {
  const auto alarm = everyFieldSet();
  const auto before = archived(*alarm);
  creator.editAlarm_requestor(alarm, &requestor);

  EXPECT_FALSE(sheet.alarmEnabled->isChecked());
  EXPECT_EQ(sheet.fireBeforeDate->text(), "12/31/2027 23:59:59");
  EXPECT_EQ(shown(sheet.setTimes), (std::vector<std::string>{"18:00:00", "7:30:00"}));
  EXPECT_EQ(shown(sheet.specificFireDates), (std::vector<std::string>{"07/04/2026 9:05:00", "12/24/2026 18:00:00"}));
  EXPECT_EQ(sheet.setMonths->states(), std::vector<std::int32_t>(alarm->months(), alarm->months() + 12));
  EXPECT_TRUE(sheet.songEnabler->stateAtRow_column(3, 0));
  EXPECT_EQ(sheet.intMonths->text(), "14");
  save();

  ASSERT_EQ(requestor.endings.size(), 1u);
  EXPECT_EQ(requestor.endings[0].context, alarm);
  const auto saved = creator.getAlarmData();
  EXPECT_NE(saved, alarm);
  EXPECT_EQ(archived(*saved), before);
  EXPECT_EQ(archived(*alarm), before);
}

// An ISO-like date is read and stored as "05/01/2026 7:00:00". A blank or all-space date field
// stores no date, so anything needing that date is switched off.
TEST_F(AdvancedEditorTest, TypedDatesAreReparsedAndAnEmptyDateFieldMeansNoDate) {
  const auto alarm = everyFieldSet();
  creator.editAlarm_requestor(alarm, &requestor);
  sheet.fireAfterDate->setText("2026-05-01 07:00");
  sheet.fireBeforeDate->setText("");
  sheet.referenceDate->setText("  ");
  save();
  ASSERT_FALSE(sheet.isVisible());
  const auto saved = creator.getAlarmData();
  EXPECT_TRUE(saved->fireAfterIsEnabled());
  EXPECT_EQ(saved->fireAfterDate().convertToString(), "05/01/2026 7:00:00");
  // The record cannot hold "no date"; the bound and the periodic rule that needed one are off.
  EXPECT_FALSE(saved->fireBeforeIsEnabled());
  EXPECT_FALSE(saved->multipleFireEnabled());
  EXPECT_FALSE(saved->singleFireEnabled());

  // An empty fire-after field with its box ticked bounds nothing: the next fire is the next set time.
  creator.makeNewAlarmForRequestor(&requestor);
  sheet.fireAfterEnabled->setChecked(true);
  sheet.fireAfterDate->setText("");
  sheet.setMonths->selectCellAtRow_column(2, 0);  // March
  sheet.setDays->selectCellAtRow_column(1, 0);    // Monday
  creator.addSetTime();
  sheet.setTimesModel->setData(sheet.setTimesModel->index(0, 0), QString("8:00:00"), Qt::EditRole);
  save();
  const auto unbounded = creator.getAlarmData();
  EXPECT_FALSE(unbounded->fireAfterIsEnabled());
  // Bounded by the record's default (now, 9:30:15) it would be next Monday.
  const auto fires = TOLMAlarmFireDates::nearestFiresAfterDate_ForAlarm_count(at(2026, 3, 2, 7, 0, 0), *unbounded, 1);
  ASSERT_EQ(fires.size(), 1u);
  EXPECT_EQ(fires[0].convertToString(), "03/02/2026 8:00:00");
}

TEST_F(AdvancedEditorTest, ADateFieldThatCannotBeReadIsRefusedByNameAndTheSheetStaysOpen) {
  const struct {
    const char* what;
    std::function<QLineEdit*(TOLMAdvancedAlarmSheet&)> field;
    QString name;
    int page;
  } cases[] = {
      {"fire after", [](auto& s) { return s.fireAfterDate; }, "Fire only after", 0},
      {"fire before", [](auto& s) { return s.fireBeforeDate; }, "Fire only before", 0},
      {"reference", [](auto& s) { return s.referenceDate; }, "Reference date", 3},
  };
  // The sheet starts on tab 5, so the switch to the field's own page (0 or 3) shows the refusal
  // led the user there.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    requestor.endings.clear();
    creator.makeNewAlarmForRequestor(&requestor);
    sheet.tabs->setCurrentIndex(5);
    QLineEdit* field = c.field(sheet);
    field->setText("the day after never");
    save();

    // A refused save leaves the sheet open and ends nothing. The message names the field and
    // quotes the text, which is left selected for retyping.
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_TRUE(requestor.endings.empty());
    EXPECT_FALSE(sheet.problem->isHidden());
    EXPECT_EQ(sheet.problem->text(), "\"the day after never\" in " + c.name +
                                         " is not a date. Enter one such as 07/04/2026 7:30:00, or leave the field "
                                         "empty for no date.");
    EXPECT_EQ(sheet.tabs->currentIndex(), c.page);
    EXPECT_EQ(field->selectedText(), "the day after never");

    // Once the field is emptied, the same sheet saves with return code 1.
    field->setText("");
    save();
    EXPECT_FALSE(sheet.isVisible());
    ASSERT_EQ(requestor.endings.size(), 1u);
    EXPECT_EQ(requestor.endings[0].returnCode, 1);
  }
}

TEST_F(AdvancedEditorTest, TheIntervalFieldsAreReadAsLeadingWholeNumbersWithoutLimits) {
  const struct {
    std::vector<QString> typed;
    std::vector<int> fields;
  } cases[] = {
      {{"1", "0", "0", "2", "30", "0"}, {1, 0, 0, 2, 30, 0}},
      {{"0", "14", "40", "x", "", "7 seconds"}, {0, 14, 40, 0, 0, 7}},
      {{"-1", "every", " 3", "2.5", "99999999999", "+4"}, {-1, 0, 3, 2, 2147483647, 4}},
  };
  for (const auto& c : cases) {
    creator.makeNewAlarmForRequestor(&requestor);
    QLineEdit* fields[6] = {sheet.intYears, sheet.intMonths, sheet.intDays,
                            sheet.intHours, sheet.intMinutes, sheet.intSeconds};
    for (int i = 0; i < 6; ++i) fields[i]->setText(c.typed[static_cast<std::size_t>(i)]);
    save();
    const TOLMDate interval = creator.getAlarmData()->intervalDate();
    EXPECT_EQ(std::vector<int>(interval.arrayReference(), interval.arrayReference() + 6), c.fields);
  }

  // The music fields are read the same way: "ten" gives 0 and "45s" gives 45.
  creator.makeNewAlarmForRequestor(&requestor);
  sheet.musicExpiresAfterXMinutes->setText("ten");
  sheet.secondsBetweenSongs->setText("45s");
  save();
  EXPECT_EQ(creator.getAlarmData()->minutesTillMusicExpires(), 0);
  EXPECT_EQ(creator.getAlarmData()->secondsBetweenSongs(), 45);
}

// The months fill a 6 by 2 matrix down each column, so the index is column × 6 + row. Row 0 of
// column 1 is 6, July; row 5 of column 1 is 11, December. The days run from Sunday at row 0, so
// row 3 is Wednesday.
TEST_F(AdvancedEditorTest, TheMatricesMapColumnMajorOntoMonthsAndWeekdays) {
  EXPECT_EQ(sheet.setMonths->numberOfRows(), 6);
  EXPECT_EQ(sheet.setMonths->numberOfColumns(), 2);
  creator.makeNewAlarmForRequestor(&requestor);
  sheet.setMonths->cellAtRow_column(0, 1)->click();
  sheet.setDays->cellAtRow_column(3, 0)->click();
  save();
  const auto alarm = creator.getAlarmData();
  std::vector<int> july(12, 0);
  july[6] = 1;
  EXPECT_EQ(monthsOf(*alarm), july);
  EXPECT_EQ(daysOf(*alarm), (std::vector<int>{0, 0, 0, 1, 0, 0, 0}));
  EXPECT_EQ(dayForNumber(3), "Wednesday");

  auto december = std::make_shared<TOLMAlarm>();
  std::int32_t months[12] = {};
  months[11] = 1;
  december->setMonths(months);
  creator.editAlarm_requestor(december, &requestor);
  EXPECT_TRUE(sheet.setMonths->stateAtRow_column(5, 1));
  EXPECT_EQ(sheet.setMonths->cellAtRow_column(5, 1)->text(), "December");
  EXPECT_EQ(sheet.setDays->cellAtRow_column(0, 0)->text(), "Sunday");
}

// A record opened from a file may have several sources on. On save only the last enabled row stays
// enabled, here the URL in row 2 over the file in row 0, while each location is kept.
TEST_F(AdvancedEditorTest, WithSeveralMusicSourcesOnOnlyTheLastRowIsSaved) {
  auto alarm = std::make_shared<TOLMAlarm>();
  creator.editAlarm_requestor(alarm, &requestor);
  // A record from a file may hold both; the sheet shows them as stored.
  sheet.songEnabler->setState_atRow_column(true, 0, 0);
  sheet.songEnabler->setState_atRow_column(true, 2, 0);
  sheet.songLocation[0]->setText("/music/one.mp3");
  sheet.songLocation[2]->setText("http://radio.example/stream");
  save();
  const auto saved = creator.getAlarmData();
  EXPECT_FALSE(saved->manualSongIsEnabled());
  EXPECT_TRUE(saved->urlSongIsEnabled());
  EXPECT_EQ(saved->manualSongLocation(), "/music/one.mp3");

  // The user can only have one on.
  creator.editAlarm_requestor(alarm, &requestor);
  sheet.songEnabler->cellAtRow_column(1, 0)->click();
  sheet.songEnabler->cellAtRow_column(3, 0)->click();
  EXPECT_EQ(sheet.songEnabler->states(), (std::vector<std::int32_t>{0, 0, 0, 1}));
}

TEST_F(AdvancedEditorTest, CancelLeavesTheRecordAndTheNextOpeningShowsTheRecord) {
  const auto alarm = everyFieldSet();
  const auto before = archived(*alarm);
  // Both the Cancel action and reject (as from Escape) end with code 0 and the opened record as
  // context. The record stays as it was, and the next opening shows it rather than the edits.
  for (const bool escape : {false, true}) {
    creator.editAlarm_requestor(alarm, &requestor);
    sheet.alarmName->setText("changed");
    sheet.setMonths->setState_atRow_column(true, 1, 0);
    creator.addSetTime();
    creator.addCommand();
    sheet.specificFireDates->selectRow(0);
    creator.removeSpecificDate();
    if (escape) {
      sheet.reject();
    } else {
      creator.cancelAlarm();
    }
    EXPECT_FALSE(sheet.isVisible());
  }
  ASSERT_EQ(requestor.endings.size(), 2u);
  for (const auto& ending : requestor.endings) {
    EXPECT_EQ(ending.returnCode, 0);
    EXPECT_EQ(ending.context, alarm);
  }
  EXPECT_EQ(archived(*alarm), before);

  creator.editAlarm_requestor(alarm, &requestor);
  EXPECT_EQ(sheet.alarmName->text(), "Everything");
  EXPECT_FALSE(sheet.setMonths->stateAtRow_column(1, 0));
  EXPECT_EQ(shown(sheet.setTimes), (std::vector<std::string>{"18:00:00", "7:30:00"}));
  EXPECT_EQ(shown(sheet.scripts).size(), 2u);
  EXPECT_EQ(shown(sheet.specificFireDates).size(), 2u);
}

// The add buttons insert now (9:30:15) as a set time and as a dated specific fire. Each command
// add inserts the default text, so two adds and one removal leave one. Removing the only set time
// and date saves empty lists.
TEST_F(AdvancedEditorTest, TheSheetsButtonsEditItsTables) {
  creator.makeNewAlarmForRequestor(&requestor);
  sheet.addSetTimeButton->click();
  sheet.addSpecificDateButton->click();
  sheet.addCommandButton->click();
  sheet.addCommandButton->click();
  sheet.scripts->selectRow(0);
  sheet.removeScriptButton->click();
  EXPECT_EQ(shown(sheet.setTimes), (std::vector<std::string>{"9:30:15"}));
  EXPECT_EQ(shown(sheet.specificFireDates), (std::vector<std::string>{"03/02/2026 9:30:15"}));
  EXPECT_EQ(shown(sheet.scripts), (std::vector<std::string>{"Enter Thy Command Here!"}));
  sheet.specificFireDates->selectRow(0);
  sheet.removeSpecificDateButton->click();
  sheet.setTimes->selectRow(0);
  sheet.removeSetTimeButton->click();
  save();
  const auto alarm = creator.getAlarmData();
  EXPECT_TRUE(alarm->setTimes().empty());
  EXPECT_TRUE(alarm->specificFireDates().empty());
  EXPECT_EQ(alarm->scriptsArray(), (std::vector<std::string>{"Enter Thy Command Here!"}));

  // Adding a command, typed or ready-made, switches launching on: it is what the user asked for.
  for (const auto& add : std::vector<std::function<void()>>{
           [this] { creator.addCommand(); },
           [this] {
             panel.answer(QString("/home/me/wake.sh"));
             creator.chooseAScript();
           }}) {
    creator.makeNewAlarmForRequestor(&requestor);
    EXPECT_FALSE(sheet.launchScripts->isChecked());
    add();
    EXPECT_TRUE(sheet.launchScripts->isChecked());
    creator.cancelAlarm();
  }

  // A refused cell edit beeps through the editor's beep.
  creator.makeNewAlarmForRequestor(&requestor);
  creator.addSetTime();
  sheet.setTimesModel->setData(sheet.setTimesModel->index(0, 0), QString("soon"), Qt::EditRole);
  EXPECT_EQ(beep.beeps, 1);
}

// Cell 0 takes a song file, cell 1 a folder and cell 3 a library file. A cancelled panel leaves
// the cell empty and no row selected. A chosen path fills that cell and selects its row, and the
// second request must ask for the right kind of file.
TEST_F(AdvancedEditorTest, TheChoosersAskForTheirKindOfFileAndFillTheirOwnCell) {
  const struct {
    const char* what;
    std::function<void()> action;
    bool directories;
    QStringList types;
    int cell;
  } cases[] = {
      {"song", [this] { creator.findSingleMusicFile(); }, false, TOLMOpenPanel::musicFileTypes(), 0},
      {"folder", [this] { creator.findMusicFolder(); }, true, {}, 1},
      {"library", [this] { creator.findXMLFile(); }, false, {"xml"}, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    creator.makeNewAlarmForRequestor(&requestor);
    panel.requests.clear();
    panel.answer(std::nullopt);
    c.action();
    EXPECT_EQ(sheet.songLocation[c.cell]->text(), "");
    EXPECT_EQ(sheet.songEnabler->selectedIndex(), -1);

    panel.answer(QString("/chosen/") + c.what);
    c.action();
    ASSERT_EQ(panel.requests.size(), 2u);
    EXPECT_EQ(panel.requests[1].chooseDirectories, c.directories);
    EXPECT_EQ(panel.requests[1].fileTypes, c.types);
    EXPECT_EQ(sheet.songLocation[c.cell]->text(), QString("/chosen/") + c.what);
    EXPECT_EQ(sheet.songEnabler->selectedIndex(), c.cell);
    creator.cancelAlarm();
  }
}

// The alarm list opens this sheet when the simple editor is switched off.
class AdvancedSheetInTheAlarmListTest : public ::testing::Test {
 protected:
  // The loop starts at 6:00 on Monday 2 March 2026. The simple editor is switched off in the store
  // before the preferences are built. The data folder exists before the controller uses it, and
  // the launch notification is posted before the list is shown.
  AdvancedSheetInTheAlarmListTest() {
    const std::int32_t start[6] = {2026, 3, 2, 6, 0, 0};
    loop = std::make_unique<TOLMVirtualRunLoop>(center, TOLMDate::initWithIntArray(start).getDate());
    store = std::make_unique<TOLMDefaultsStore>(home.path() + "/Library/Preferences/Vekkaro.plist", nullptr);
    store->setBool("simpleAlarmsEnabled", false);
    prefs = std::make_unique<TOLMPreferenceController>(*store, *loop, center);
    const std::string data = home.path() + "/Library/Preferences/Vekkaro";
    std::filesystem::create_directories(data);
    controller = std::make_unique<TOLMAlarmsController>(*prefs, *loop, center, data);
    simple = std::make_unique<TOLMSimpleAlarmCreator>(controller->alarmsWindow());
    advanced = std::make_unique<TOLMAdvancedAlarmCreator>(controller->alarmsWindow());
    controller->setSimpleAlarmControl(simple.get());
    controller->setAdvancedAlarmControl(advanced.get());
    center.postNotificationName(NSApplicationDidFinishLaunchingNotification);
    controller->alarmsWindow()->show();
  }
  ~AdvancedSheetInTheAlarmListTest() override {
    advanced.reset();
    simple.reset();
    controller.reset();
  }

  void newAlarmNamed(const QString& name) {
    controller->newAlarm();
    // New must open the advanced sheet and leave the simple one hidden.
    ASSERT_TRUE(advanced->sheet().isVisible());
    ASSERT_FALSE(simple->sheet().isVisible());
    advanced->sheet().alarmName->setText(name);
    advanced->saveAlarm();
  }
  std::vector<std::string> names() const {
    std::vector<std::string> result;
    for (const auto& alarm : controller->dataSource().alarms()) result.push_back(alarm->alarmName());
    return result;
  }

  TOLMZoneScope zone{"Europe/Berlin"};
  TOLMTemporaryHome home;
  TOLMNotificationCenter center;
  std::unique_ptr<TOLMVirtualRunLoop> loop;
  std::unique_ptr<TOLMDefaultsStore> store;
  std::unique_ptr<TOLMPreferenceController> prefs;
  std::unique_ptr<TOLMAlarmsController> controller;
  std::unique_ptr<TOLMSimpleAlarmCreator> simple;
  std::unique_ptr<TOLMAdvancedAlarmCreator> advanced;
};

// Edit puts a new record at the same position and leaves the old object unchanged. The list is
// written to its file at once. With March, Monday and 7:00 set and the loop at 6:00 that Monday,
// the next alarm is 7:00 the same day, shown in the window title.
TEST_F(AdvancedSheetInTheAlarmListTest, NewAppendsAndEditReplacesTheRecordAtItsPosition) {
  newAlarmNamed("first");
  newAlarmNamed("second");
  newAlarmNamed("third");
  EXPECT_EQ(names(), (std::vector<std::string>{"first", "second", "third"}));

  const auto original = controller->dataSource().alarms()[1];
  controller->window().selectRow(1);
  controller->editAlarm();
  ASSERT_TRUE(advanced->sheet().isVisible());
  EXPECT_EQ(advanced->sheet().alarmName->text(), "second");
  advanced->sheet().alarmName->setText("second, edited");
  advanced->sheet().setMonths->selectCellAtRow_column(2, 0);
  advanced->sheet().setDays->selectCellAtRow_column(1, 0);
  advanced->addSetTime();
  advanced->sheet().setTimesModel->setData(advanced->sheet().setTimesModel->index(0, 0), QString("7:00:00"),
                                           Qt::EditRole);
  advanced->saveAlarm();

  EXPECT_EQ(names(), (std::vector<std::string>{"first", "second, edited", "third"}));
  EXPECT_NE(controller->dataSource().alarms()[1], original);
  EXPECT_EQ(original->alarmName(), "second");
  // Saved at once, and scheduled.
  const auto read = TOLMArchiveFile::unarchiveObjectWithFile(controller->alarmsFilePath());
  ASSERT_TRUE(read.ok());
  ASSERT_EQ(read.value().listValue()->size(), 3u);
  EXPECT_EQ((*read.value().listValue())[1].recordAs<TOLMAlarm>()->alarmName(), "second, edited");
  EXPECT_EQ(controller->alarmsWindow()->windowTitle(), "Next Alarm Date: 03/02/2026 7:00:00");

  // Cancelling an edit leaves the list as it was.
  controller->window().selectRow(0);
  controller->editAlarm();
  advanced->sheet().alarmName->setText("not kept");
  advanced->cancelAlarm();
  EXPECT_EQ(names(), (std::vector<std::string>{"first", "second, edited", "third"}));
}

}  // namespace
