/*
 * Holds the event list behind a table and answers the table's calls by row, where a row is simply
 * a position in the list. Lists handed in from outside are deep-copied by encoding every event
 * into an archive and decoding it again, so the copies share nothing with the originals. Adding a
 * row and committing a cell both re-sort the list. A commit that really changed a value is then
 * reported to the edit handler with the event itself, because its row may have moved.
 */
#include "events/TOLMRepetitiveEventDataSource.h"

#include <QItemSelectionModel>
#include <QTableView>
#include <algorithm>

#include "archive/TOLMArchiveObject.h"
#include "archive/TOLMArchiver.h"
#include "archive/TOLMUnarchiver.h"
#include "dates/TOLMTimeFormatter.h"
#include "platform/TOLMTableDataSourceModel.h"
#include "shell/TOLMBeep.h"

// The three-way result comes from the event's own compare. resortEvents turns it into a less-than
// test by checking for a negative value.
int sortEvents(const std::shared_ptr<TOLMRepetitiveEvent>& a, const std::shared_ptr<TOLMRepetitiveEvent>& b, void*) {
  return a->compare(*b);
}

TOLMResult<TOLMRepetitiveEventDataSource::Events> TOLMRepetitiveEventDataSource::makeCopyOfArray(
    const Events& events) {
  // Each event becomes a record inside one list object, so the whole list goes through a single
  // encode and decode.
  TOLMArchiveList list;
  list.reserve(events.size());
  for (const auto& event : events) list.push_back(TOLMArchiveObject::record(event));
  TOLMArchiver archiver;
  archiver.encodeObject(TOLMArchiveObject::list(std::move(list)));
  // Any failure, whether encoding, decoding, an outer value that is not a list, or an element that
  // is not an event, fails the whole copy. No partly copied list is ever returned.
  if (archiver.failed()) return TOLMResult<Events>::failure(archiver.error());
  const auto copy = TOLMUnarchiver::unarchiveObjectWithData(archiver.data());
  if (!copy) return TOLMResult<Events>::failure(copy.error());
  const auto copied = copy.value().listValue();
  if (!copied) return TOLMResult<Events>::failure("the copy is not a list");
  Events result;
  result.reserve(copied->size());
  for (const TOLMArchiveObject& element : *copied) {
    auto event = element.recordAs<TOLMRepetitiveEvent>();
    if (!event) return TOLMResult<Events>::failure("the copy holds something that is not an event");
    result.push_back(std::move(event));
  }
  return TOLMResult<Events>::success(std::move(result));
}

TOLMStatus TOLMRepetitiveEventDataSource::setEvents(const std::optional<Events>& events) {
  // An absent list means an empty one, not a failure.
  if (!events) {
    allEvents.clear();
    return TOLMStatus::success();
  }
  auto copy = makeCopyOfArray(*events);
  if (!copy) return TOLMStatus::failure(copy.error());
  // The list is replaced only after the copy succeeded, so on failure it keeps its old contents.
  allEvents = std::move(copy).value();
  return TOLMStatus::success();
}

void TOLMRepetitiveEventDataSource::resortEvents() {
  // Sorting happens on a copy that is then assigned back. stable_sort keeps events with equal
  // names in the order they had before, so repeated re-sorts do not shuffle duplicates.
  Events sorted = allEvents;
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const auto& a, const auto& b) { return sortEvents(a, b, nullptr) < 0; });
  allEvents = std::move(sorted);
}

void TOLMRepetitiveEventDataSource::reloadTable(QTableView* table) {
  if (!table) return;
  if (auto* model = qobject_cast<TOLMTableDataSourceModel*>(table->model())) model->reloadData();
}

int TOLMRepetitiveEventDataSource::selectedRow(const QTableView* table) {
  if (!table || !table->selectionModel()) return -1;
  const QModelIndexList rows = table->selectionModel()->selectedRows();
  return rows.isEmpty() ? -1 : rows.front().row();
}

void TOLMRepetitiveEventDataSource::addRow(QTableView* table) {
  // The new event has the name "Event", an empty message and neither a first nor a last active
  // date.
  allEvents.push_back(TOLMRepetitiveEvent::initWithName_message_firstDate_lastDate("Event", "", std::nullopt,
                                                                                  std::nullopt));
  resortEvents();
  reloadTable(table);
  // The last row in name order: the new event only when "Event" sorts last.
  if (table) table->selectRow(numberOfRowsInTableView() - 1);
}

void TOLMRepetitiveEventDataSource::removeRow(QTableView* table) {
  // A missing table, a missing selection model or an empty selection all give -1, and the bounds
  // test turns that into doing nothing.
  const int row = selectedRow(table);
  if (row < 0 || row >= numberOfRowsInTableView()) return;
  reloadTable(table);
  allEvents.erase(allEvents.begin() + row);
  reloadTable(table);
}

std::shared_ptr<TOLMRepetitiveEvent> TOLMRepetitiveEventDataSource::eventAtRow(int row) const {
  // Out-of-range rows, including -1, give null. Both cell accessors rely on this to ignore stale
  // rows.
  if (row < 0 || row >= numberOfRowsInTableView()) return nullptr;
  return allEvents[static_cast<std::size_t>(row)];
}

// Events are matched by pointer identity: a copy with identical contents still gives -1. This is a
// linear scan of the list.
int TOLMRepetitiveEventDataSource::rowOfEvent(const TOLMRepetitiveEvent* event) const {
  for (std::size_t i = 0; i < allEvents.size(); ++i) {
    if (allEvents[i].get() == event) return static_cast<int>(i);
  }
  return -1;
}

int TOLMRepetitiveEventDataSource::numberOfRowsInTableView() const { return static_cast<int>(allEvents.size()); }

QVariant TOLMRepetitiveEventDataSource::tableView_objectValueForTableColumn_row(const QString& identifier,
                                                                               int row) const {
  const auto event = eventAtRow(row);
  if (!event) return {};
  // Column identifiers are the strings "0" to "4". Any unmatched identifier falls through to the
  // beep flag.
  if (identifier == QLatin1String("0")) return QString::fromStdString(event->name());
  if (identifier == QLatin1String("1")) return QString::fromStdString(event->message());
  if (identifier == QLatin1String("2")) return QString::fromStdString(event->timeOfNotification().timeString());
  if (identifier == QLatin1String("3")) return event->notifiesOfEventWithMessage();
  return event->notifiesOfDateWithBeep();
}

bool TOLMRepetitiveEventDataSource::tableView_shouldEditTableColumn_row(const QString&, int) const {
  return editable_;
}

void TOLMRepetitiveEventDataSource::tableView_setObjectValue_forTableColumn_row(const QVariant& value,
                                                                               const QString& identifier, int row) {
  const auto event = eventAtRow(row);
  if (!event) return;
  // Starts as true, so the two flag columns, which always toggle, always count as a change.
  bool changed = true;
  if (identifier == QLatin1String("0")) {
    const std::string name = value.toString().toStdString();
    changed = name != event->name();
    event->setName(name);
  } else if (identifier == QLatin1String("1")) {
    const std::string message = value.toString().toStdString();
    changed = message != event->message();
    event->setMessage(message);
  } else if (identifier == QLatin1String("2")) {
    // Without a formatter the result is a ready-made failure, so every typed time is refused in
    // the same way as an unreadable one.
    const auto time = form ? form->timeForString(value.toString().toStdString())
                           : TOLMResult<TOLMDate>::failure("this table reads no times");
    if (!time) {
      // The cell shows the time it had.
      if (beep_) beep_->beep();
      return;
    }
    // The parsed time is compared with isEqualTo, not by its text, so retyping the same time in
    // another spelling is not a change.
    changed = !time.value().isEqualTo(event->timeOfNotification());
    event->setTimeOfNotification(time.value());
  } else if (identifier == QLatin1String("3")) {
    // A click toggles; the value delivered is not read.
    event->setNotifiesOfEventWithMessage(!event->notifiesOfEventWithMessage());
  } else {
    event->setNotifiesOfDateWithBeep(!event->notifiesOfDateWithBeep());
  }
  // The list is re-sorted even when nothing changed. After a rename, the row passed in may now
  // hold another event, which is why the handler receives the event and not the row.
  resortEvents();
  // Committing a cell unchanged is no edit: nothing to save.
  if (changed && editHandler_) editHandler_(event);
}
