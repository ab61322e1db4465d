/*
 * Holds the premade events that the sheet's table shows. setEvents keeps a deep copy of the list
 * it is given, and the table reads the row count and each row's name from that copy.
 */
#include "events/TOLMPremadeRepetitiveEventControllerDataSource.h"

TOLMStatus TOLMPremadeRepetitiveEventControllerDataSource::setEvents(const std::optional<Events>& events) {
  // Passing no list empties the list and still reports success.
  if (!events) {
    allEvents.clear();
    return TOLMStatus::success();
  }
  auto copy = TOLMRepetitiveEventDataSource::makeCopyOfArray(*events);
  // If copying fails, the old list stays as it was and the copy's error is returned.
  if (!copy) return TOLMStatus::failure(copy.error());
  allEvents = std::move(copy).value();
  return TOLMStatus::success();
}

int TOLMPremadeRepetitiveEventControllerDataSource::numberOfRowsInTableView() const {
  return static_cast<int>(allEvents.size());
}

QVariant TOLMPremadeRepetitiveEventControllerDataSource::tableView_objectValueForTableColumn_row(const QString&,
                                                                                                int row) const {
  // A row outside the list yields an empty QVariant.
  if (row < 0 || row >= numberOfRowsInTableView()) return {};
  return QString::fromStdString(allEvents[static_cast<std::size_t>(row)]->name());
}
