#pragma once

#include <QString>
#include <QVariant>
#include <optional>

#include "base/TOLMResult.h"
#include "events/TOLMRepetitiveEventDataSource.h"
#include "platform/TOLMTableDataSource.h"

// The premade events offered in the sheet: one column, the event's name.
class TOLMPremadeRepetitiveEventControllerDataSource : public TOLMTableDataSource {
 public:
  using Events = TOLMRepetitiveEventDataSource::Events;

  // The list itself.
  const Events& events() const { return allEvents; }
  // A deep copy of the list given, or an empty list for none.
  TOLMStatus setEvents(const std::optional<Events>& events);

  int numberOfRowsInTableView() const override;
  // The name, whatever the column.
  QVariant tableView_objectValueForTableColumn_row(const QString& identifier, int row) const override;

 private:
  Events allEvents;
};
