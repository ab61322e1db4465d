#pragma once

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "base/TOLMResult.h"
#include "events/TOLMRepetitiveEvent.h"
#include "platform/TOLMTableDataSource.h"

class QTableView;
class TOLMBeep;
class TOLMTimeFormatter;

// The event list and the table that shows it: one row per event, columns "0"
// name, "1" message, "2" time of notification (timeString), "3" the message
// flag and "4" the beep flag (check boxes), all edited in place. The list is
// kept in name order after every change made here.
//
// The event manager's instance holds the user's list and has a formatter; a
// table that only shows events (the date inspector's) gets copies through
// setEvents and may be made read-only.
class TOLMRepetitiveEventDataSource : public TOLMTableDataSource {
 public:
  using Events = std::vector<std::shared_ptr<TOLMRepetitiveEvent>>;
  // Told after an edit in the table changed an event (and the list was re-sorted).
  using EditHandler = std::function<void(const std::shared_ptr<TOLMRepetitiveEvent>& event)>;

  TOLMRepetitiveEventDataSource() = default;

  // Reads typed times; not owned. Without one every typed time is refused.
  void setFormmater(const TOLMTimeFormatter* formatter) { form = formatter; }
  // Sounds when a typed time is refused; not owned; none is silent.
  void setBeep(TOLMBeep* beep) { beep_ = beep; }
  void setEditable(bool editable) { editable_ = editable; }
  void setEditHandler(EditHandler handler) { editHandler_ = std::move(handler); }

  // The list itself, not a copy.
  Events& events() { return allEvents; }
  const Events& events() const { return allEvents; }
  // A deep copy of the list given (not re-sorted), or an empty list for none.
  // The list stays as it was if the copy cannot be made.
  TOLMStatus setEvents(const std::optional<Events>& events);
  // Copies of every event, by archive round trip; each keeps its class.
  static TOLMResult<Events> makeCopyOfArray(const Events& events);

  // Appends a new event "Event" (no rule, no active dates), re-sorts, reloads
  // the table and selects its last row.
  void addRow(QTableView* table);
  // Removes the event of the selected row; nothing without a selection.
  void removeRow(QTableView* table);
  // A list of the same events in name order (stable for equal names).
  void resortEvents();

  // The event at a row, or null.
  std::shared_ptr<TOLMRepetitiveEvent> eventAtRow(int row) const;
  // The row of an event of the list, or -1.
  int rowOfEvent(const TOLMRepetitiveEvent* event) const;

  int numberOfRowsInTableView() const override;
  QVariant tableView_objectValueForTableColumn_row(const QString& identifier, int row) const override;
  bool tableView_shouldEditTableColumn_row(const QString& identifier, int row) const override;
  // "0" name, "1" message, "2" a typed time (refused with the beep when the
  // formatter cannot read it), "3" and any other column toggle their flag.
  void tableView_setObjectValue_forTableColumn_row(const QVariant& value, const QString& identifier,
                                                  int row) override;

  // Reloads the table's rows (a table showing this data source).
  static void reloadTable(QTableView* table);
  // The selected row of a table, or -1.
  static int selectedRow(const QTableView* table);

 private:
  Events allEvents;
  const TOLMTimeFormatter* form = nullptr;
  TOLMBeep* beep_ = nullptr;
  bool editable_ = true;
  EditHandler editHandler_;
};

// Ordinal, case-sensitive order of the events' names (Zoo before apple):
// negative, zero or positive. The context is not used.
int sortEvents(const std::shared_ptr<TOLMRepetitiveEvent>& a, const std::shared_ptr<TOLMRepetitiveEvent>& b,
               void* context);
