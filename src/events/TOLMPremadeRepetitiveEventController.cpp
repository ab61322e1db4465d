/*
 * Runs the premade events sheet over the event manager window. At launch, set-up binds the sheet's
 * table to a data source holding deep copies of the premade list. The window's premade button
 * opens the sheet; Add or a double-click adds the selection, and Cancel closes the sheet. Adding
 * copies the chosen event again, applies the creator's pending rule edits, appends the copy to the
 * creator's list, re-sorts it, reloads the table and tells the creator, which saves and searches
 * again.
 */
#include "events/TOLMPremadeRepetitiveEventController.h"

#include <QPushButton>
#include <QTableView>

#include "events/TOLMPremadeEventSheet.h"
#include "events/TOLMRepetitiveEvent-Easter.h"
#include "events/TOLMRepetitiveEventCreator.h"
#include "events/TOLMRepetitiveEventWindow.h"
#include "platform/TOLMTableDataSourceModel.h"

TOLMPremadeRepetitiveEventController::TOLMPremadeRepetitiveEventController(TOLMNotificationCenter& center,
                                                                           TOLMRepetitiveEventCreator& creator)
    : creator_(creator), sheet_(new TOLMPremadeEventSheet(creator.eventManagerWindow())) {
  TOLMPremadeEventSheet* sheet = sheet_.data();
  // Each connection uses the sheet as its context object, so Qt drops it when the sheet is
  // destroyed.
  QObject::connect(sheet->addButton(), &QPushButton::clicked, sheet, [this] { addSelectedEvent(); });
  QObject::connect(sheet->cancelButton(), &QPushButton::clicked, sheet, [this] { cancelEventAddition(); });
  QObject::connect(sheet->events(), &QTableView::doubleClicked, sheet, [this] { addSelectedEvent(); });
  QObject::connect(creator.window().premadeButton(), &QPushButton::clicked, sheet,
                   [this] { bringForthEventAdditionSheet(); });
  // The table gets its data source only after launch, through set-up.
  setUpObserver_ = center.addObserver(NSApplicationDidFinishLaunchingNotification, nullptr,
                                      [this](const TOLMNotification&) { setUpEventController(); });
}

TOLMPremadeRepetitiveEventController::~TOLMPremadeRepetitiveEventController() {
  // The guarded pointer is null when the window has already deleted the sheet, and then there is
  // nothing left to detach.
  if (!sheet_) return;
  // The data source is a member of this object and dies with it, so the model must stop pointing
  // at it first.
  sheet_->tableModel()->setDataSource(nullptr);
  delete sheet_.data();
}

TOLMPremadeRepetitiveEventController::Events TOLMPremadeRepetitiveEventController::premadeEvents() {
  return {TOLMRepetitiveEvent_Easter::initWithName_message_firstDate_lastDate("Easter", "",
                                                                             dateForString("04/10/1583 00:00:00"),
                                                                             std::nullopt)};
}

void TOLMPremadeRepetitiveEventController::setUpEventController() {
  // A second launch notification changes nothing.
  if (setUp_) return;
  setUp_ = true;
  sheet_->tableModel()->setDataSource(&dataSource_);
  dataSource_.setEvents(premadeEvents());
  sheet_->tableModel()->reloadData();
}

void TOLMPremadeRepetitiveEventController::bringForthEventAdditionSheet(QObject*) {
  // The first event chosen, so Add (or Enter) adds it at once.
  QTableView* table = sheet_->events();
  // A selection left from an earlier opening is kept; row 0 is selected only when nothing is
  // selected and the list has rows.
  if (TOLMRepetitiveEventDataSource::selectedRow(table) < 0 && dataSource_.numberOfRowsInTableView() > 0) {
    table->selectRow(0);
  }
  sheet_->open();
}

void TOLMPremadeRepetitiveEventController::addSelectedEvent(QObject*) {
  const int row = TOLMRepetitiveEventDataSource::selectedRow(sheet_->events());
  // The row is checked against the list as well, since the table's selection need not lie inside
  // it.
  if (row < 0 || row >= dataSource_.numberOfRowsInTableView()) return;
  // An independent copy that keeps its class: every addition is an event of its own.
  auto copy = TOLMRepetitiveEventDataSource::makeCopyOfArray({dataSource_.events()[static_cast<std::size_t>(row)]});
  // A failed or empty copy adds nothing and leaves the sheet open.
  if (!copy || copy.value().empty()) return;
  // The rule being edited goes into its own event first.
  creator_.applyChanges();
  TOLMRepetitiveEventDataSource& list = creator_.dataSource();
  list.events().push_back(copy.value().front());
  // After the re-sort, the new event stands wherever the sort order puts it, not necessarily last.
  list.resortEvents();
  TOLMRepetitiveEventDataSource::reloadTable(creator_.allEventsTable());
  creator_.eventsWereAdded();
  // accept closes the sheet only after the event has been added.
  sheet_->accept();
}

void TOLMPremadeRepetitiveEventController::cancelEventAddition(QObject*) { sheet_->reject(); }
