/*
 * Keeps the day's time entries as a shared list of archive dictionaries and serves them to a table
 * through row and column-identifier callbacks. Reads go through entryAtRow and the static textOf
 * and flagOf helpers, so a missing key, a non-text value or a non-dictionary row reads as empty
 * text or off. Edits assign into the dictionary returned for a row. A changed time is parsed and
 * re-printed by the formatter and then re-sorted.
 */
#include "calendar/TOLMCalendarDateEditorDataSource.h"

#include <QItemSelectionModel>
#include <QTableView>
#include <algorithm>

#include "archive/TOLMArchiver.h"
#include "archive/TOLMUnarchiver.h"
#include "dates/TOLMDate.h"
#include "dates/TOLMTimeFormatter.h"
#include "platform/TOLMTableDataSourceModel.h"
#include "shell/TOLMBeep.h"

namespace {

// The time of day an entry names; unreadable or absent text is 00:00:00.
TOLMDate timeOfEntry(const TOLMArchiveObject& entry) {
  const auto fields = entry.dictionaryValue();
  const std::string* text = fields ? TOLMCalendarDateEditorDataSource::textOf(*fields, "time") : nullptr;
  if (!text) return TOLMDate();
  return dateForString(*text).value_or(TOLMDate());
}

// qobject_cast yields null when the table has no model or a model of another class, so reload then
// does nothing.
TOLMTableDataSourceModel* modelOf(const QTableView* table) {
  return table ? qobject_cast<TOLMTableDataSourceModel*>(table->model()) : nullptr;
}

void reload(QTableView* table) {
  if (auto* model = modelOf(table)) model->reloadData();
}

// A whole selected row wins; with only single cells selected, the first cell's row is used. No
// table, no selection model or nothing selected gives -1, which removeRow takes as no selection.
int selectedRowOf(const QTableView* table) {
  if (!table || !table->selectionModel()) return -1;
  const QModelIndexList rows = table->selectionModel()->selectedRows();
  if (!rows.isEmpty()) return rows.front().row();
  const QModelIndexList cells = table->selectionModel()->selectedIndexes();
  return cells.isEmpty() ? -1 : cells.front().row();
}

}  // namespace

int timesArraySort(const TOLMArchiveObject& a, const TOLMArchiveObject& b, void*) {
  return timeOfEntry(a).compareWithDate_atIndex(timeOfEntry(b), 3);
}

TOLMCalendarDateEditorDataSource::TOLMCalendarDateEditorDataSource()
    : timesArray_(std::make_shared<TOLMArchiveList>()) {}

const std::string* TOLMCalendarDateEditorDataSource::textOf(const TOLMArchiveDictionary& entry, const char* key) {
  const auto found = entry.find(key);
  return found == entry.end() ? nullptr : found->second.stringValue();
}

bool TOLMCalendarDateEditorDataSource::flagOf(const TOLMArchiveDictionary& entry, const char* key) {
  const auto found = entry.find(key);
  if (found == entry.end()) return false;
  if (const auto flag = found->second.boolValue()) return *flag;
  // A boolean is taken as it is before any number check; an integer 2 reads as on and 0 as off,
  // and text such as "yes" reads as off.
  if (const auto number = found->second.integerValue()) return *number != 0;
  return false;
}

// The time comes from TOLMDate::init() at the moment of the call, so two rows added within the
// same second get equal times.
TOLMArchiveObject TOLMCalendarDateEditorDataSource::newTimeEntry() {
  TOLMArchiveDictionary entry;
  entry["time"] = TOLMArchiveObject::string(TOLMDate::init().timeString());
  entry["message"] = TOLMArchiveObject::string("Message");
  entry["showMessage"] = TOLMArchiveObject::boolean(true);
  entry["beep"] = TOLMArchiveObject::boolean(true);
  return TOLMArchiveObject::dictionary(std::move(entry));
}

TOLMCalendarDateEditorDataSource::Times TOLMCalendarDateEditorDataSource::makeCopyOfArray(
    const TOLMArchiveList& times) {
  const auto copy = TOLMUnarchiver::unarchiveObjectWithData(
      TOLMArchiver::archivedDataWithRootObject(TOLMArchiveObject::list(times)));
  // A failed round trip, or one whose root is not a list, falls through to the shallow copy below.
  if (copy.ok()) {
    if (auto list = copy.value().listValue()) return list;
  }
  // Only a graph the archive cannot hold gets here (nothing read from the
  // calendar file is one): the entries themselves, one level deep.
  auto list = std::make_shared<TOLMArchiveList>();
  for (const TOLMArchiveObject& entry : times) {
    const auto fields = entry.dictionaryValue();
    list->push_back(fields ? TOLMArchiveObject::dictionary(TOLMArchiveDictionary(*fields)) : entry);
  }
  return list;
}

void TOLMCalendarDateEditorDataSource::setTimesArray(const Times& times) {
  timesArray_ = times ? makeCopyOfArray(*times) : std::make_shared<TOLMArchiveList>();
}

std::shared_ptr<TOLMArchiveDictionary> TOLMCalendarDateEditorDataSource::entryAtRow(int row) const {
  // Rows outside 0 to count-1 and entries that are not dictionaries both give null, which every
  // caller treats as nothing to show or edit.
  if (row < 0 || row >= numberOfRowsInTableView()) return nullptr;
  return (*timesArray_)[static_cast<std::size_t>(row)].dictionaryValue();
}

void TOLMCalendarDateEditorDataSource::resort() {
  // Sorting a fresh copy leaves the previous list object unchanged for anyone still holding its
  // shared_ptr.
  auto sorted = std::make_shared<TOLMArchiveList>(*timesArray_);
  // stable_sort keeps entries with equal times, including unreadable ones counted as midnight, in
  // their existing order.
  std::stable_sort(sorted->begin(), sorted->end(), [](const TOLMArchiveObject& a, const TOLMArchiveObject& b) {
    return timesArraySort(a, b, nullptr) < 0;
  });
  timesArray_ = std::move(sorted);
}

void TOLMCalendarDateEditorDataSource::addRow(QTableView* table) {
  timesArray_->push_back(newTimeEntry());
  resort();
  reload(table);
  if (!table) return;
  const int last = numberOfRowsInTableView() - 1;
  table->selectRow(last);
  if (auto* model = modelOf(table)) {
    // A negative column from the identifier lookup falls back to column 0. The cell is made
    // current before edit so the editor opens on it.
    const QModelIndex time = model->index(last, std::max(0, model->columnForIdentifier(QStringLiteral("0"))));
    table->setCurrentIndex(time);
    table->edit(time);
  }
}

void TOLMCalendarDateEditorDataSource::removeRow(QTableView* table) {
  const int row = selectedRowOf(table);
  if (row < 0 || row >= numberOfRowsInTableView()) return;
  reload(table);
  timesArray_->erase(timesArray_->begin() + row);
  reload(table);
}

int TOLMCalendarDateEditorDataSource::numberOfRowsInTableView() const {
  return static_cast<int>(timesArray_->size());
}

QVariant TOLMCalendarDateEditorDataSource::tableView_objectValueForTableColumn_row(const QString& identifier,
                                                                                 int row) const {
  const auto entry = entryAtRow(row);
  if (!entry) return {};
  // Identifiers "0" and "1" read text; every other identifier reads a flag: "2" is showMessage and
  // anything else is beep.
  if (identifier == QLatin1String("0") || identifier == QLatin1String("1")) {
    const std::string* text = textOf(*entry, identifier == QLatin1String("0") ? "time" : "message");
    return text ? QString::fromStdString(*text) : QString();
  }
  return flagOf(*entry, identifier == QLatin1String("2") ? "showMessage" : "beep");
}

bool TOLMCalendarDateEditorDataSource::tableView_shouldEditTableColumn_row(const QString&, int) const {
  return true;
}

void TOLMCalendarDateEditorDataSource::tableView_setObjectValue_forTableColumn_row(const QVariant& value,
                                                                                 const QString& identifier,
                                                                                 int row) {
  const auto entry = entryAtRow(row);
  if (!entry) return;
  if (identifier == QLatin1String("0")) {
    // Without a formatter the parse result is a failure, so the typed time is refused the same way
    // as unreadable text.
    const auto parsed = formatter_ ? formatter_->getObjectValue_forString(value.toString().toStdString())
                                   : TOLMResult<TOLMDate>::failure("no formatter");
    if (!parsed) {
      // A refused time leaves the entry unchanged; with no beep_ set the refusal is silent.
      if (beep_) beep_->beep();
      return;
    }
    (*entry)["time"] = TOLMArchiveObject::string(formatter_->stringForObjectValue(parsed.value()));
    resort();
  } else if (identifier == QLatin1String("1")) {
    (*entry)["message"] = TOLMArchiveObject::string(value.toString().toStdString());
  } else {
    // The passed value is ignored: the stored flag is read and inverted, so an entry with no flag
    // becomes on.
    const char* key = identifier == QLatin1String("2") ? "showMessage" : "beep";
    (*entry)[key] = TOLMArchiveObject::boolean(!flagOf(*entry, key));
  }
}
