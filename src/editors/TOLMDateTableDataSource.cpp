/*
 * Keeps the working list of dates shown in one column of an editor table and re-sorts it after
 * every add or accepted edit. Subclasses supply the text of each cell and the order, through
 * textForDate and compareDates. Typed text is read through TOLMSheetFields, and text it cannot
 * read is refused with the beep. Lists given in are deep-copied by an archive round trip, so edits
 * never reach the caller's vector.
 */
#include "editors/TOLMDateTableDataSource.h"

#include <algorithm>

#include "archive/TOLMArchiveObject.h"
#include "archive/TOLMArchiver.h"
#include "archive/TOLMUnarchiver.h"
#include "editors/TOLMEditorTable.h"
#include "editors/TOLMSheetFields.h"
#include "shell/TOLMBeep.h"

int TOLMDateTableDataSource::numberOfRowsInTableView() const { return static_cast<int>(allDates.size()); }

QVariant TOLMDateTableDataSource::tableView_objectValueForTableColumn_row(const QString&, int row) const {
  if (row < 0 || row >= numberOfRowsInTableView()) return {};
  // Rows outside the list give an empty QVariant, and every other row gives the subclass's text
  // for its date.
  return QString::fromStdString(textForDate(allDates[static_cast<std::size_t>(row)]));
}

void TOLMDateTableDataSource::tableView_setObjectValue_forTableColumn_row(const QVariant& value, const QString&,
                                                                         int row) {
  if (row < 0 || row >= numberOfRowsInTableView()) return;
  const auto date = TOLMSheetFields::dateForText(value.toString());
  // dateForText gives no value for empty or blank text; isUnreadable catches text that parsed to
  // an all-zero date.
  if (!date || TOLMSheetFields::isUnreadable(*date)) {
    // An unreadable date would sort first and never fire; an empty one has no place in the list.
    if (beep_) beep_->beep();
    return;
  }
  allDates[static_cast<std::size_t>(row)] = *date;
  // An edited date can move to another row, so the row the user typed in may then show a different
  // entry.
  sortDates();
}

void TOLMDateTableDataSource::addRow(QTableView* table) {
  const TOLMDate now = TOLMDate::init();
  allDates.push_back(now);
  sortDates();
  // The sort is stable, so the new entry stands last among those equal to it.
  const auto after = std::upper_bound(allDates.begin(), allDates.end(), now,
                                      [this](const TOLMDate& a, const TOLMDate& b) { return compareDates(a, b) < 0; });
  const int row = static_cast<int>(after - allDates.begin()) - 1;
  TOLMEditorTable::reloadData(table);
  TOLMEditorTable::selectRow_andEdit(table, row);
}

void TOLMDateTableDataSource::removeRow(QTableView* table) {
  const int row = TOLMEditorTable::selectedRow(table);
  if (row < 0 || row >= numberOfRowsInTableView()) return;
  TOLMEditorTable::reloadData(table);
  allDates.erase(allDates.begin() + row);
  TOLMEditorTable::reloadData(table);
}

std::vector<TOLMDate> TOLMDateTableDataSource::makeCopyOfArray(const std::vector<TOLMDate>& dates) {
  TOLMArchiveList list;
  list.reserve(dates.size());
  for (const TOLMDate& date : dates) list.push_back(TOLMArchiveObject::record(std::make_shared<TOLMDate>(date)));
  const auto copy =
      TOLMUnarchiver::unarchiveObjectWithData(TOLMArchiver::archivedDataWithRootObject(TOLMArchiveObject::list(list)));
  std::vector<TOLMDate> result;
  // On a failed round trip the input comes back as it is. An element that does not read back as a
  // TOLMDate is skipped, so the result can be shorter.
  if (!copy || !copy.value().listValue()) return dates;  // a date always archives; values copy alike
  for (const TOLMArchiveObject& element : *copy.value().listValue()) {
    if (const auto date = element.recordAs<TOLMDate>()) result.push_back(*date);
  }
  return result;
}

void TOLMDateTableDataSource::sortDates() {
  // A stable sort keeps equal dates in their order so far, which addRow relies on.
  std::stable_sort(allDates.begin(), allDates.end(),
                   [this](const TOLMDate& a, const TOLMDate& b) { return compareDates(a, b) < 0; });
}
