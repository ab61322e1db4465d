/*
 * Tests the date and script table editors the way a user drives them. Each test fills a data
 * source, wraps it in the Table helper (a TOLMTableDataSourceModel behind a shown QTableView) and
 * acts through it: it commits text with setData, selects rows, or calls addRow and removeRow on
 * the source with the view. It then compares what the model shows with what the source holds. Set
 * times and specific dates keep their given order until an edit or an addition sorts them, and
 * script commands keep insertion order. Refused date text reaches the TOLMBeep handed to the
 * source, and TOLMClockScope fixes the value an added date gets.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTableView>
#include <memory>
#include <string>
#include <vector>

#include "editors/TOLMEditorTable.h"
#include "editors/TOLMScriptDataSource.h"
#include "editors/TOLMSetDataSource.h"
#include "editors/TOLMSpecificDataSource.h"
#include "editors/TOLMEditorTestSupport.h"
#include "platform/TOLMTableDataSourceModel.h"

namespace {

// A one-column table over a data source, shown so cells can be opened for editing.
class Table {
 public:
  // The model keeps a pointer to the source, so the source must outlive the Table. Whole-row,
  // single selection gives selectedRow and removeRow exactly one row to act on. The view is shown
  // because openEditor only counts visible line edits.
  explicit Table(TOLMTableDataSource& source) {
    model.setDataSource(&source);
    view.setModel(&model);
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    view.setSelectionMode(QAbstractItemView::SingleSelection);
    view.show();
  }

  // Reads the display text of column 0 for each model row in model order, so tests check what the
  // user sees rather than the source's own list.
  std::vector<std::string> shown() const {
    std::vector<std::string> texts;
    for (int row = 0; row < model.rowCount(); ++row) {
      texts.push_back(model.data(model.index(row, 0)).toString().toStdString());
    }
    return texts;
  }
  // What the cell's editor commits when the user is done typing.
  void type(int row, const QString& text) { model.setData(model.index(row, 0), text, Qt::EditRole); }
  void select(int row) { view.selectRow(row); }
  // Uses the same selectedRow helper the editors rely on; the cast lets this const method hand the
  // view to a helper that takes a non-const pointer.
  int selected() const { return TOLMEditorTable::selectedRow(const_cast<QTableView*>(&view)); }
  // The row whose cell is open for editing, or -1.
  int editingRow() const {
    const QLineEdit* editor = openEditor();
    // The row comes from where the open editor sits on screen: its centre is mapped back to a
    // model index, not read from any stored state.
    return editor ? view.indexAt(editor->geometry().center()).row() : -1;
  }
  QString editorText() const {
    const QLineEdit* editor = openEditor();
    return editor ? editor->text() : QString();
  }
  const QLineEdit* openEditor() const {
    // Cell editors are searched for among the viewport's children. The first visible QLineEdit
    // counts as the open one, and a hidden one does not.
    for (const QLineEdit* editor : view.viewport()->findChildren<QLineEdit*>()) {
      if (editor->isVisible()) return editor;
    }
    return nullptr;
  }

  // Built with a single column, which is why shown and type always use column 0.
  TOLMTableDataSourceModel model{{QStringLiteral("0")}, {QStringLiteral("List")}};
  QTableView view;
};

// Compares lists by time of day alone; timeString drops the leading zero of a one-digit hour, as
// "7:30:00" in the tests shows.
std::vector<std::string> timesOf(const std::vector<TOLMDate>& dates) {
  std::vector<std::string> texts;
  for (const TOLMDate& date : dates) texts.push_back(date.timeString());
  return texts;
}

// The record gives 18:00 before 7:30, and the table keeps that order at first. Changing row 0 to
// 19:00 sorts both the table and setDates to 7:30, 19:00.
TEST(EditorTables, SetTimesKeepTheRecordOrderUntilTheFirstEditThenSortByTimeOfDay) {
  const std::vector<TOLMDate> record = {at(2026, 1, 1, 18, 0, 0), at(2025, 6, 9, 7, 30, 0)};
  TOLMSetDataSource source;
  source.setSetDates(record);
  Table table(source);
  EXPECT_EQ(table.shown(), (std::vector<std::string>{"18:00:00", "7:30:00"}));

  table.type(0, "19:00:00");
  EXPECT_EQ(table.shown(), (std::vector<std::string>{"7:30:00", "19:00:00"}));
  EXPECT_EQ(timesOf(source.setDates()), (std::vector<std::string>{"7:30:00", "19:00:00"}));
  // The record's list is the one it had: the table worked on a copy.
  EXPECT_EQ(timesOf(record), (std::vector<std::string>{"18:00:00", "7:30:00"}));
}

// timeArraySort returns -1, 0 or 1 from hour, minute and second only. The first case is 0 although
// the years differ, 7:29:59 sorts before 7:30:00 across years, and 23:00 sorts after 6:00 on the
// same day.
TEST(EditorTables, TimeOfDayOrderLooksOnlyAtHourMinuteAndSecond) {
  const struct {
    TOLMDate a, b;
    int order;
  } cases[] = {
      {at(2026, 1, 1, 7, 30, 0), at(1999, 12, 31, 7, 30, 0), 0},
      {at(2030, 1, 1, 7, 29, 59), at(2000, 1, 1, 7, 30, 0), -1},
      {at(2000, 1, 1, 7, 30, 1), at(2030, 1, 1, 7, 30, 0), 1},
      {at(2026, 5, 5, 23, 0, 0), at(2026, 5, 5, 6, 0, 0), 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.a.convertToString() + " vs " + c.b.convertToString());
    EXPECT_EQ(timeArraySort(c.a, c.b), c.order);
  }
}

TEST(EditorTables, AnAddedDateTakesItsPlaceInTheOrderAndItsOwnRowOpensForEditing) {
  // Pins now at 12:15:40, the value addRow gives a new entry.
  TOLMClockScope clock(at(2026, 3, 2, 12, 15, 40));

  TOLMSetDataSource times;
  times.setSetDates({at(2026, 1, 1, 6, 0, 0), at(2026, 1, 1, 23, 0, 0)});
  Table timesTable(times);
  // The new 12:15:40 sorts between 6:00 and 23:00, so it lands in row 1. That row is selected with
  // its editor open and showing the new value.
  times.addRow(&timesTable.view);
  EXPECT_EQ(timesTable.shown(), (std::vector<std::string>{"6:00:00", "12:15:40", "23:00:00"}));
  EXPECT_EQ(timesTable.selected(), 1);
  EXPECT_EQ(timesTable.editingRow(), 1);
  EXPECT_EQ(timesTable.editorText(), "12:15:40");

  // With a later date in the list the new entry is not the last row; its row opens all the same.
  TOLMSpecificDataSource dates;
  dates.setSpecificDates({at(2027, 1, 1, 8, 0, 0), at(2025, 1, 1, 8, 0, 0)});
  Table datesTable(dates);
  // Specific dates sort by full date, so the added entry takes row 1, between the earlier and the
  // later given dates. The reversed given order is sorted by the same addition.
  dates.addRow(&datesTable.view);
  EXPECT_EQ(datesTable.shown(),
            (std::vector<std::string>{"01/01/2025 8:00:00", "03/02/2026 12:15:40", "01/01/2027 8:00:00"}));
  EXPECT_EQ(datesTable.selected(), 1);
  EXPECT_EQ(datesTable.editingRow(), 1);
}

TEST(EditorTables, AnEditedDateIsReadFromAnyFormTheProgramShowsAndSortedByFullDate) {
  TOLMClockScope clock(at(2026, 3, 2, 9, 0, 0));
  TOLMSpecificDataSource source;
  source.setSpecificDates({at(2026, 5, 1, 8, 0, 0), at(2026, 6, 1, 8, 0, 0), at(2026, 7, 1, 8, 0, 0)});
  Table table(source);
  // Row 2 (07/01) becomes a date earlier than all others and moves to the top; the old value is
  // gone.
  table.type(2, "04/30/2026 21:15:00");
  EXPECT_EQ(table.shown(),
            (std::vector<std::string>{"04/30/2026 21:15:00", "05/01/2026 8:00:00", "06/01/2026 8:00:00"}));
  // The year-month-day form without seconds is read too. After the first edit, row 1 is 05/01; it
  // becomes 08/01 6:00:00 and sorts last.
  table.type(1, "2026-08-01 06:00");
  EXPECT_EQ(table.shown(),
            (std::vector<std::string>{"04/30/2026 21:15:00", "06/01/2026 8:00:00", "08/01/2026 6:00:00"}));
}

// Neither an emptied cell nor one the parser cannot read may stand in the
// list: an unreadable date would sort first as the all-zero date and never fire.
TEST(EditorTables, AnEmptiedOrUnreadableDateCellIsRefusedWithTheBeepAndKeepsItsValue) {
  // Each typed text gets a fresh pair of sources sharing one RecordingBeep, so exactly two beeps
  // are expected: one from the times table and one from the dates table. The inputs are empty,
  // blank, not a time, an hour of 25, and a day 30 in February.
  for (const char* typed : {"", "   ", "when the cows come home", "25:00:00", "02/30/2026 8:00:00"}) {
    SCOPED_TRACE(std::string("typed \"") + typed + "\"");
    RecordingBeep beep;
    TOLMSetDataSource times(&beep);
    times.setSetDates({at(2026, 1, 1, 18, 0, 0), at(2026, 1, 1, 7, 30, 0)});
    TOLMSpecificDataSource dates(&beep);
    dates.setSpecificDates({at(2026, 9, 1, 8, 0, 0), at(2026, 1, 1, 8, 0, 0)});
    Table timesTable(times);
    Table datesTable(dates);

    timesTable.type(1, typed);
    datesTable.type(0, typed);
    EXPECT_EQ(beep.beeps, 2);
    // Not even re-sorted: nothing was edited.
    EXPECT_EQ(timesTable.shown(), (std::vector<std::string>{"18:00:00", "7:30:00"}));
    EXPECT_EQ(datesTable.shown(), (std::vector<std::string>{"09/01/2026 8:00:00", "01/01/2026 8:00:00"}));
  }

  // The contrast case: "6:45" without seconds is taken without a beep and shown with seconds
  // added.
  RecordingBeep beep;
  TOLMSetDataSource times(&beep);
  times.setSetDates({at(2026, 1, 1, 18, 0, 0)});
  Table table(times);
  table.type(0, "6:45");
  EXPECT_EQ(beep.beeps, 0);
  EXPECT_EQ(table.shown(), (std::vector<std::string>{"6:45:00"}));
}

TEST(EditorTables, RemovingTakesTheSelectedEntryAndNothingWithoutASelection) {
  TOLMScriptDataSource scripts;
  scripts.setScriptsArray({"first", "second", "third"});
  Table table(scripts);

  // With nothing selected, removeRow leaves all three commands in place.
  table.view.clearSelection();
  scripts.removeRow(&table.view);
  EXPECT_EQ(table.shown(), (std::vector<std::string>{"first", "second", "third"}));

  // Selecting row 1 makes removeRow take "second" from both the table and scriptsArray.
  table.select(1);
  scripts.removeRow(&table.view);
  EXPECT_EQ(table.shown(), (std::vector<std::string>{"first", "third"}));
  EXPECT_EQ(scripts.scriptsArray(), (std::vector<std::string>{"first", "third"}));

  TOLMSetDataSource times;
  times.setSetDates({at(2026, 1, 1, 6, 0, 0), at(2026, 1, 1, 7, 0, 0), at(2026, 1, 1, 8, 0, 0)});
  Table timesTable(times);
  // Set times follow the same rule: the selected last row, 8:00, is the one removed.
  timesTable.select(2);
  times.removeRow(&timesTable.view);
  EXPECT_EQ(timesTable.shown(), (std::vector<std::string>{"6:00:00", "7:00:00"}));
}

TEST(EditorTables, ANewCommandIsTheLastRowSelectedAndOpenForEditingAndCommandsAreNeverSorted) {
  TOLMScriptDataSource scripts;
  Table table(scripts);
  // An empty command list gains the placeholder text in row 0, which is selected with its editor
  // open on that text.
  scripts.addRow(&table.view);
  EXPECT_EQ(table.shown(), (std::vector<std::string>{"Enter Thy Command Here!"}));
  EXPECT_EQ(table.selected(), 0);
  EXPECT_EQ(table.editingRow(), 0);
  EXPECT_EQ(table.editorText(), "Enter Thy Command Here!");

  table.type(0, "zzz last by name");
  scripts.addRow(&table.view);
  // Commands keep insertion order: the entry starting "zzz" stays ahead of "  aaa  ", whose spaces
  // are kept as typed.
  table.type(1, "  aaa  ");
  EXPECT_EQ(scripts.scriptsArray(), (std::vector<std::string>{"zzz last by name", "  aaa  "}));
}

}  // namespace
