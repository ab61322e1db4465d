/*
 * Keeps the user's repeating events, edits them and arms their notifications. A data file loads
 * and saves the list, writing only some time after a change. At launch, set-up binds the window's
 * table, reads the file and starts a daily search. Each change to the list or to a rule passes
 * through listChanged or applyChanges, which mark the file changed and call findNearestEvent. That
 * search asks TOLMNearestEventSearch for the next group, or for what came due while the clock
 * jumped, wraps each event in an alarm and arms one timer. When the timer fires, the alarms are
 * queued, each delivery is recorded so it is not repeated, and a new search is scheduled one
 * second later.
 */
#include "events/TOLMRepetitiveEventCreator.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <iterator>

#include "alarms/TOLMAlarm.h"
#include "alarms/TOLMAlarmSink.h"
#include "archive/TOLMArchiveObject.h"
#include "archive/TOLMUnarchiver.h"
#include "events/TOLMCellDisplay.h"
#include "events/TOLMGuardedSelectionModel.h"
#include "events/TOLMRepetitiveEventWindow.h"
#include "events/TOLMRuleBox.h"
#include "platform/TOLMArchiveFile.h"
#include "platform/TOLMNoticeSink.h"
#include "platform/TOLMRunLoop.h"
#include "platform/TOLMTableDataSourceModel.h"
#include "platform/TOLMTimer.h"
#include "platform/TOLMTimingLog.h"
#include "preferences/TOLMPreferenceController.h"
#include "preferences/TOLMSystemSounds.h"
#include "shell/TOLMSystemBeep.h"

namespace {

// Seconds in a day, the interval of the repeating search; without it no search would reach past
// tomorrow.
constexpr double kDaily = 86400.0;

// The root must be a list, and every element must decode as a repetitive event. One bad element
// fails the whole load, so a partial list is never kept.
TOLMResult<TOLMRepetitiveEventCreator::Events> eventsFromArchive(const TOLMArchiveObject& root) {
  using Result = TOLMResult<TOLMRepetitiveEventCreator::Events>;
  const auto list = root.listValue();
  if (!list) return Result::failure("it does not hold a list of events");
  TOLMRepetitiveEventCreator::Events events;
  events.reserve(list->size());
  for (const TOLMArchiveObject& element : *list) {
    auto event = element.recordAs<TOLMRepetitiveEvent>();
    // Dropping what is not an event would lose it at the next save.
    if (!event) return Result::failure("it holds something that is not an event");
    events.push_back(std::move(event));
  }
  return Result::success(std::move(events));
}

// What the rule editor writes: the lists, the active dates and the year step.
struct EditedFields {
  // Days of week, of month and of year, then weeks of month, weeks of year and months of year, in
  // the constructor's order. The comparison below matches them position by position.
  TOLMRepetitiveEvent::OptionalList lists[6];
  std::optional<TOLMDate> first;
  std::optional<TOLMDate> last;
  std::int32_t step = 0;

  explicit EditedFields(const TOLMRepetitiveEvent& e)
      : lists{e.nthDaysOfWeek(),  e.nthDaysOfMonth(), e.nthDaysOfYear(),
              e.nthWeeksOfMonth(), e.nthWeeksOfYear(), e.nthMonthsOfYear()},
        first(e.firstActiveDate()),
        last(e.lastActiveDate()),
        step(e.yearIncrement()) {}

  // Dates by their fields: the weekday a file stored beside them is not edited.
  bool operator==(const EditedFields& other) const {
    // Two absent dates are equal, and an absent date never equals a present one. Two present dates
    // compare through isEqualTo.
    const auto sameDate = [](const std::optional<TOLMDate>& a, const std::optional<TOLMDate>& b) {
      return a.has_value() == b.has_value() && (!a || a->isEqualTo(*b));
    };
    return std::equal(std::begin(lists), std::end(lists), std::begin(other.lists)) && sameDate(first, other.first) &&
           sameDate(last, other.last) && step == other.step;
  }
};

// "%d/%d/%d" of month, day and year, or empty for none.
QString dateFieldText(const std::optional<TOLMDate>& date) {
  if (!date) return {};
  // For example, 10 April 1583 gives "4/10/1583", with no zero padding. applyChanges reads such
  // text back by appending a time of day.
  return QStringLiteral("%1/%2/%3").arg(date->month()).arg(date->day()).arg(date->year());
}

// The text with surrounding blanks removed, as the date parser sees it.
std::string trimmed(const QLineEdit* field) { return field->text().trimmed().toStdString(); }

// The integer a text begins with, as a number field reads it: 0 for text that
// is no number, the nearest 32-bit value for one too large.
std::int32_t leadingInteger(const std::string& text) {
  // strtoll stops at the first character that is not a digit, so "12 years" gives 12 and "abc"
  // gives 0. Values outside 32 bits are clamped, so "99999999999" gives 2147483647.
  const long long value = std::strtoll(text.c_str(), nullptr, 10);
  return static_cast<std::int32_t>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// Index 1 means days of month, 2 days of year, and any other index days of week.
// tableViewSelectionDidChange sets the first pop-up with the same numbering.
TOLMRuleBox::Kind firstKind(int item) {
  switch (item) {
    case 1:
      return TOLMRuleBox::Kind::DaysOfMonth;
    case 2:
      return TOLMRuleBox::Kind::DaysOfYear;
    default:
      return TOLMRuleBox::Kind::DaysOfWeek;
  }
}

}  // namespace

// The data file is "event" inside the data directory. Its save closure archives the current list
// record by record. Its load closure replaces the list only when the whole archive decodes.
TOLMRepetitiveEventCreator::TOLMRepetitiveEventCreator(TOLMPreferenceController& prefs, TOLMRunLoop& loop,
                                                       TOLMNotificationCenter& center, std::string dataDirectory,
                                                       TOLMAlarmSink* queue, TOLMNoticeSink* noticeSink)
    : prefs_(prefs),
      loop_(loop),
      queue_(queue),
      noticeSink_(noticeSink),
      systemBeep_(std::make_unique<TOLMSystemBeep>()),
      beepSoundLocation_((TOLMSystemSounds::applicationSoundsFolder() + QStringLiteral("/Temple.aiff")).toStdString()),
      window_(std::make_unique<TOLMRepetitiveEventWindow>()),
      eventsFile_(
          (std::filesystem::path(dataDirectory) / "event").string(), &loop,
          [this] {
            TOLMArchiveList list;
            list.reserve(dataSource_.events().size());
            for (const auto& event : dataSource_.events()) list.push_back(TOLMArchiveObject::record(event));
            return TOLMArchiveFile::archivedData(TOLMArchiveObject::list(std::move(list)), eventsFile_.path());
          },
          [this](const TOLMDataFile::Bytes& bytes) {
            const auto root = TOLMUnarchiver::unarchiveObjectWithData(bytes);
            // On an unreadable archive or a bad element, the list stays untouched and the error
            // goes back to the data file.
            if (!root) return TOLMStatus::failure(root.error());
            auto events = eventsFromArchive(root.value());
            if (!events) return TOLMStatus::failure(events.error());
            // Fresh objects nobody else holds: no copy needed.
            dataSource_.events() = std::move(events).value();
            return TOLMStatus::success();
          },
          // Written two seconds after the last change, every ten minutes if
          // changed, and at quit; a crash loses at most the last two seconds.
          TOLMDataFile::Options{.title = "events file",
                                .startsEmpty = "the event list starts empty",
                                .writeDelay = 2.0,
                                .autosaveInterval = 600.0,
                                .terminateCenter = &center}) {
  // File notices go to the notice sink when one was given; otherwise they are dropped.
  eventsFile_.setNoticeSink([this](const std::string& line) {
    if (noticeSink_) noticeSink_->showNotice(line);
  });
  // This creator's own beep serves until setBeep replaces it.
  dataSource_.setBeep(systemBeep_.get());
  // An edit made directly in the table counts as a list change and keeps the editor on the event
  // it edits.
  dataSource_.setEditHandler([this](const std::shared_ptr<TOLMRepetitiveEvent>&) { eventEditedInTable(); });

  TOLMRepetitiveEventWindow* window = window_.get();
  QObject::connect(window->addButton(), &QPushButton::clicked, window, [this] { addEvent(); });
  QObject::connect(window->removeButton(), &QPushButton::clicked, window, [this] { removeEvent(); });
  QObject::connect(window->clearButton(), &QPushButton::clicked, window, [this] { clearEvents(); });
  QObject::connect(window->applyButton(), &QPushButton::clicked, window, [this] { applyChanges(); });
  QObject::connect(window->firstButton(), &QComboBox::activated, window, [this] { firstButtonAction(); });
  QObject::connect(window->secondButton(), &QComboBox::activated, window, [this] { secondButtonAction(); });
  QObject::connect(window->thirdButton(), &QComboBox::activated, window, [this] { thirdButtonAction(); });

  // The rest of set-up waits for the launch notification; clockDidChange ignores changes that
  // arrive before it.
  setUpObserver_ = center.addObserver(NSApplicationDidFinishLaunchingNotification, nullptr,
                                      [this](const TOLMNotification&) { setUpEventCreator(); });
  clockObserver_ = center.addObserver(
      TOLMRunLoop::clockDidChangeNotification, nullptr,
      [this](const TOLMNotification& notification) { clockDidChange(TOLMClockChange::of(notification)); });
}

TOLMRepetitiveEventCreator::~TOLMRepetitiveEventCreator() {
  // Nothing the table does while it goes may reach back here.
  window_->selectionModel()->setShouldChange({});
  // The model is detached as well, so it holds no pointer to the data source while members are
  // torn down.
  window_->selectionModel()->blockSignals(true);
  window_->tableModel()->setDataSource(nullptr);
}

void TOLMRepetitiveEventCreator::setBeep(TOLMBeep* beep) { dataSource_.setBeep(beep); }

QWidget* TOLMRepetitiveEventCreator::eventManagerWindow() const { return window_.get(); }

QTableView* TOLMRepetitiveEventCreator::allEventsTable() const { return window_->allEvents(); }

// Every cell of every row may be edited.
bool TOLMRepetitiveEventCreator::tableView_shouldEditTableColumn_row(const QString&, int) const { return true; }

// ---- set-up

void TOLMRepetitiveEventCreator::setUpEventCreator() {
  // A repeated launch notification runs set-up only once.
  if (setUp_) return;
  setUp_ = true;
  // The table is bound before the file is read, and the selection guard is installed before any
  // row is chosen, so leaving a row always applies the editor to it first.
  window_->tableModel()->setDataSource(&dataSource_);
  dataSource_.setFormmater(&formatter_);
  window_->selectionModel()->setShouldChange([this] { return selectionShouldChangeInTableView(); });
  QObject::connect(window_->selectionModel(), &QItemSelectionModel::selectionChanged, window_.get(),
                   [this] { tableViewSelectionDidChange(); });
  readEventsFromFile();
  window_->tableModel()->reloadData();
  // Called directly so that the editor matches the selection after the reload, or is emptied when
  // there is none.
  tableViewSelectionDidChange();
  // One search now, then one every day, because a single search looks only at today and tomorrow.
  findNearestEvent();
  dailySearch_ = loop_.scheduledTimerWithTimeInterval(
      kDaily, [this](TOLMTimer&) { findNearestEvent(); }, {}, true);
  setCellDisplay();
  // The window opens at launch only when both the first-launch flag and the open-window preference
  // are set.
  if (firstLaunch_ && prefs_.eventManagerWindowOpen()) bringWindowToFront();
}

void TOLMRepetitiveEventCreator::bringWindowToFront() {
  window_->show();
  window_->raise();
  window_->activateWindow();
}

// ---- the list

TOLMRepetitiveEventCreator::Events TOLMRepetitiveEventCreator::eventsMatchingDate(const TOLMDate& date) const {
  return TOLMNearestEventSearch::eventsMatchingDate(dataSource_.events(), date);
}

bool TOLMRepetitiveEventCreator::isInList(const TOLMRepetitiveEvent* event) const {
  // A null pointer is never in the list; any other event is in it when the data source finds a row
  // for it.
  return event && dataSource_.rowOfEvent(event) >= 0;
}

void TOLMRepetitiveEventCreator::setCellDisplay() {
  if (matrix_) matrix_->setCellDisplay();
}

// Every change to the list goes through here: the file is marked for a delayed save, the cell
// display is refreshed, and the search runs again.
void TOLMRepetitiveEventCreator::listChanged() {
  eventsFile_.noteChange();
  setCellDisplay();
  // What notifies next may have changed with the list.
  findNearestEvent();
}

void TOLMRepetitiveEventCreator::addEvent(QObject*) {
  dataSource_.addRow(allEventsTable());
  listChanged();
}

void TOLMRepetitiveEventCreator::removeEvent(QObject*) {
  // A removal that left the count unchanged saves and searches nothing, but the editor is
  // refreshed either way, since the selection may have moved.
  const std::size_t before = dataSource_.events().size();
  dataSource_.removeRow(allEventsTable());
  if (dataSource_.events().size() != before) listChanged();
  tableViewSelectionDidChange();
}

void TOLMRepetitiveEventCreator::clearEvents(QObject*) {
  // Clearing an already empty list marks no change.
  const bool hadEvents = !dataSource_.events().empty();
  dataSource_.setEvents(std::nullopt);
  if (hadEvents) listChanged();
  TOLMRepetitiveEventDataSource::reloadTable(allEventsTable());
  tableViewSelectionDidChange();
}

void TOLMRepetitiveEventCreator::eventsWereAdded() {
  listChanged();
  followEventInEditor();
}

void TOLMRepetitiveEventCreator::eventEditedInTable() {
  listChanged();
  followEventInEditor();
}

// After a re-sort, the edited event may stand on another row; selecting that row keeps the table
// and the editor on the same event. Nothing happens when no event is edited, when it has left the
// list, or when its row is already selected.
void TOLMRepetitiveEventCreator::followEventInEditor() {
  QTableView* table = allEventsTable();
  const int row = editedEvent_ ? dataSource_.rowOfEvent(editedEvent_.get()) : -1;
  if (row < 0 || TOLMRepetitiveEventDataSource::selectedRow(table) == row) return;
  table->selectRow(row);
}

// ---- the rule editor

bool TOLMRepetitiveEventCreator::selectionShouldChangeInTableView() {
  // Leaving a row first writes the editor into the event it was loaded from; the selection change
  // is never refused.
  applyChanges();
  return true;
}

// The three boxes are cleared and all six controls disabled. The caller fills the date and step
// fields.
void TOLMRepetitiveEventCreator::emptyEditor() {
  TOLMRepetitiveEventWindow& w = *window_;
  w.firstBox()->layOut(TOLMRuleBox::Kind::Empty);
  w.secondBox()->layOut(TOLMRuleBox::Kind::Empty);
  w.thirdBox()->layOut(TOLMRuleBox::Kind::Empty);
  for (QWidget* control : std::initializer_list<QWidget*>{w.firstButton(), w.secondButton(), w.thirdButton(),
                                                          w.firstYear(), w.lastYear(), w.yearIncrememnt()}) {
    control->setEnabled(false);
  }
}

void TOLMRepetitiveEventCreator::tableViewSelectionDidChange() {
  TOLMRepetitiveEventWindow& w = *window_;
  const auto event = dataSource_.eventAtRow(TOLMRepetitiveEventDataSource::selectedRow(allEventsTable()));
  // applyChanges writes only to this event, so edits follow it even after re-sorting moves its
  // row.
  editedEvent_ = event;
  // An event whose rule the pop-ups cannot express gets an empty, disabled editor, but its dates
  // and step are still shown below.
  if (event && event->popUpsEditable()) {
    w.firstYear()->setEnabled(true);
    w.lastYear()->setEnabled(true);
    w.yearIncrememnt()->setEnabled(true);
    // The first pop-up shows whichever list the event has. Days of month give index 1, days of
    // year give 2, and anything else gives 0, days of week.
    w.firstButton()->setCurrentIndex(event->nthDaysOfMonth() ? 1 : (event->nthDaysOfYear() ? 2 : 0));
    w.firstButton()->setEnabled(true);
    w.secondButton()->setEnabled(false);
    w.thirdButton()->setEnabled(false);
    // Laying out the first box cascades down to the second and third.
    firstButtonAction();
  } else {
    emptyEditor();
  }
  w.firstYear()->setText(event ? dateFieldText(event->firstActiveDate()) : QString());
  w.lastYear()->setText(event ? dateFieldText(event->lastActiveDate()) : QString());
  const std::int32_t step = event ? event->yearIncrement() : 0;
  // A step of -1 shows an empty field, and applyChanges turns an empty field back into -1, so the
  // value survives the round trip. With no event, the field shows "0".
  w.yearIncrememnt()->setText(step == -1 ? QString() : QString::number(step));
}

void TOLMRepetitiveEventCreator::firstButtonAction(QObject*) {
  const auto event = editedEvent_;
  if (!event || !event->popUpsEditable()) return;
  TOLMRepetitiveEventWindow& w = *window_;
  const int item = w.firstButton()->currentIndex();
  const TOLMRuleBox::Kind kind = firstKind(item);
  // The box shows the event's current list for the chosen kind.
  w.firstBox()->layOut(kind, kind == TOLMRuleBox::Kind::DaysOfMonth  ? event->nthDaysOfMonth()
                             : kind == TOLMRuleBox::Kind::DaysOfYear ? event->nthDaysOfYear()
                                                                     : event->nthDaysOfWeek());
  QComboBox* second = w.secondButton();
  switch (item) {
    case 1:  // days of month: in months
      second->setCurrentIndex(2);
      second->setEnabled(true);
      TOLMRepetitiveEventWindow::setItemEnabled(second, 0, false);
      TOLMRepetitiveEventWindow::setItemEnabled(second, 1, false);
      TOLMRepetitiveEventWindow::setItemEnabled(second, 2, true);
      break;
    case 2:  // days of year: nothing more
      second->setCurrentIndex(0);
      second->setEnabled(false);
      w.thirdButton()->setEnabled(false);
      // All three items of the second pop-up are disabled.
      for (int i = 0; i < 3; ++i) TOLMRepetitiveEventWindow::setItemEnabled(second, i, false);
      break;
    default:  // days of week: in weeks of the month or of the year
      // Weeks of the year are preselected when the event has them; otherwise weeks of the month.
      second->setCurrentIndex(event->nthWeeksOfYear() ? 1 : 0);
      second->setEnabled(true);
      TOLMRepetitiveEventWindow::setItemEnabled(second, 0, true);
      TOLMRepetitiveEventWindow::setItemEnabled(second, 1, true);
      TOLMRepetitiveEventWindow::setItemEnabled(second, 2, false);
      break;
  }
  // An enabled second pop-up lays out its own box and possibly the third; otherwise both lower
  // boxes are emptied.
  if (second->isEnabled()) {
    secondButtonAction();
  } else {
    w.secondBox()->layOut(TOLMRuleBox::Kind::Empty);
    w.thirdBox()->layOut(TOLMRuleBox::Kind::Empty);
  }
}

void TOLMRepetitiveEventCreator::secondButtonAction(QObject*) {
  const auto event = editedEvent_;
  if (!event || !event->popUpsEditable()) return;
  TOLMRepetitiveEventWindow& w = *window_;
  const int item = w.secondButton()->currentIndex();
  switch (item) {
    case 1:
      w.secondBox()->layOut(TOLMRuleBox::Kind::WeeksOfYear, event->nthWeeksOfYear());
      break;
    case 2:
      w.secondBox()->layOut(TOLMRuleBox::Kind::Months, event->nthMonthsOfYear());
      break;
    default:
      w.secondBox()->layOut(TOLMRuleBox::Kind::WeeksOfMonth, event->nthWeeksOfMonth());
      break;
  }
  // Weeks of the month go with months; the other two stand alone.
  w.thirdButton()->setEnabled(item == 0);
  TOLMRepetitiveEventWindow::setItemEnabled(w.thirdButton(), 0, item == 0);
  // Only weeks of the month go on to the months box.
  if (item == 0) {
    thirdButtonAction();
  } else {
    w.thirdBox()->layOut(TOLMRuleBox::Kind::Empty);
  }
}

void TOLMRepetitiveEventCreator::thirdButtonAction(QObject*) {
  const auto event = editedEvent_;
  if (!event || !event->popUpsEditable()) return;
  window_->thirdBox()->layOut(TOLMRuleBox::Kind::Months, event->nthMonthsOfYear());
}

void TOLMRepetitiveEventCreator::applyChanges(QObject*) {
  // Only ever the event the editor was loaded from, wherever it now stands.
  const auto event = editedEvent_;
  const TOLMRepetitiveEventWindow& w = *window_;
  // A write needs an event that the pop-ups can edit, that is still in the list, and whose editor
  // is active; emptyEditor disables the first pop-up. Otherwise nothing is written, but the search
  // still runs below.
  if (event && event->popUpsEditable() && isInList(event.get()) && w.firstButton()->isEnabled()) {
    // Taken before any write, so the save is scheduled only when something actually changed.
    const EditedFields before(*event);
    const TOLMRuleBox& first = *w.firstBox();
    const TOLMRuleBox& second = *w.secondBox();
    // The enabled pop-ups choose the setter. An enabled third pop-up means days of week in weeks
    // of month in months. The second on item 1 means days of week in weeks of year. The second
    // alone means days of month in months. Neither means days of year.
    if (w.thirdButton()->isEnabled()) {
      event->setDaysOfWeek_weeksOfMonth_monthsOfYear(first.numberArrayForDaysOfWeekCells(),
                                                     second.numberArrayForSelectedCells(),
                                                     w.thirdBox()->numberArrayForSelectedCells());
    } else if (w.secondButton()->isEnabled() && w.secondButton()->currentIndex() == 1) {
      event->setDaysOfWeek_weeksOfYear(first.numberArrayForDaysOfWeekCells(), second.numberArrayForSelectedCells());
    } else if (w.secondButton()->isEnabled()) {
      event->setDaysOfMonth_monthsOfYear(first.numberArrayForSelectedCells(), second.numberArrayForSelectedCells());
    } else {
      event->setDaysOfYear(first.numberArrayForSelectedCells());
    }
    const std::string firstText = trimmed(w.firstYear());
    const std::string lastText = trimmed(w.lastYear());
    const std::string stepText = trimmed(w.yearIncrememnt());
    // The first date begins at midnight and the last ends at 23:59:59, so the whole last day stays
    // active; "12/31/2030" becomes "12/31/2030 23:59:59". An empty field clears the date.
    event->setFirstActiveDate(firstText.empty() ? std::nullopt : dateForString(firstText + " 00:00:00"));
    event->setLastActiveDate(lastText.empty() ? std::nullopt : dateForString(lastText + " 23:59:59"));
    // An empty field stores -1; any other text stores its leading integer, so "2 years" gives 2.
    event->setYearIncremenet(stepText.empty() ? -1 : leadingInteger(stepText));
    // Only a real change schedules a save and refreshes the display; comparing fields also ignores
    // a stored weekday.
    if (!(EditedFields(*event) == before)) {
      eventsFile_.noteChange();
      setCellDisplay();
    }
  }
  // The search runs even when nothing was written, since the editor may have been left on a row
  // that changed.
  findNearestEvent();
}

// ---- notifications

bool TOLMRepetitiveEventCreator::wasDelivered(const TOLMRepetitiveEvent& event, const TOLMDate& fireDate) const {
  // Records are keyed by address. Each holds a weak pointer and the instant through which
  // notifications were given.
  const auto found = delivered_.find(&event);
  if (found == delivered_.end()) return false;
  // Another event at the address of one that is gone has no record.
  if (found->second.event.lock().get() != &event) return false;
  // A fire date at or before that instant counts as given. With a record through 09:30:00, a fire
  // date of 09:30:00 is skipped and one of 09:30:01 is not.
  return fireDate.getDate() <= found->second.through;
}

void TOLMRepetitiveEventCreator::noteDelivered(const std::shared_ptr<TOLMRepetitiveEvent>& event, double through) {
  // Expired records are pruned only once the map outgrows twice the list plus 16; ten events allow
  // 36 entries. A new record replaces any older one for the same address.
  if (delivered_.size() > 2 * dataSource_.events().size() + 16) {
    std::erase_if(delivered_, [](const auto& entry) { return entry.second.event.expired(); });
  }
  delivered_[event.get()] = Delivery{event, through};
}

std::vector<TOLMMissedFire> TOLMRepetitiveEventCreator::firesBetween(double from, double to, std::size_t limit) const {
  std::vector<TOLMMissedFire> fires;
  // Each occurrence in (from, to], up to the limit, earliest first. The message is filled only for
  // events that notify with one.
  for (const auto& [event, fireDate] : TOLMNearestEventSearch::occurrencesBetween(dataSource_.events(), from, to, limit)) {
    fires.push_back({event->name(), event->notifiesOfEventWithMessage() ? event->messageForDate(fireDate) : std::string(),
                     fireDate, fireDate.getDate()});
  }
  return fires;
}

std::vector<TOLMRepetitiveEventCreator::Armed> TOLMRepetitiveEventCreator::notificationsFor(
    const TOLMNearestEventSearch::Group& group) const {
  std::vector<Armed> notifications;
  notifications.reserve(group.size());
  for (const auto& [event, fireDate] : group) {
    // Each entry gets a fresh alarm. It carries a message only when the event notifies with one,
    // and the beep sound with no pause between plays only when the event notifies with a beep.
    auto alarm = std::make_shared<TOLMAlarm>();
    if (event->notifiesOfEventWithMessage()) alarm->setAlarmMessage(event->messageForDate(fireDate));
    if (event->notifiesOfDateWithBeep()) {
      alarm->setManualSongEnabled(true);
      alarm->setManualSongLocation(beepSoundLocation_);
      alarm->setSecondsBetweenSongs(0);
    }
    notifications.push_back({event, TOLMAlarmFireTimeWrapper::wrapperForAlarm_fireTime(std::move(alarm), fireDate)});
  }
  return notifications;
}

void TOLMRepetitiveEventCreator::findNearestEvent() {
  const TOLMDate now = TOLMDate::init();
  // What a clock set forward made due is armed but not yet handed over: a
  // search from now would lose it, so search again from where that one began.
  const bool overdue = nearestEventTimer_.isPending() && !armed_.empty() && lastSearchStart_ &&
                       armed_.front().wrapper->alarmFireDate().compareWithDate(now) < 0;
  findNearestEventFrom(overdue ? TOLMDate::initWithCalendarDate(*lastSearchStart_) : now);
}

void TOLMRepetitiveEventCreator::findNearestEventFrom(const TOLMDate& start) {
  // Both timers are cancelled first, so only this search's group stays armed.
  nearestEventTimer_.cancel();
  researchTimer_.cancel();
  const auto delivered = [this](const TOLMRepetitiveEvent& event, const TOLMDate& fireDate) {
    return wasDelivered(event, fireDate);
  };
  const Events& events = dataSource_.events();
  const TOLMDate now = TOLMDate::init();
  TOLMNearestEventSearch::Group group;
  // A start in the past (the clock was set forward, the search after a
  // notification ran late): what came due since then notifies now, once.
  if (start.compareWithDate(now) < 0) group = TOLMNearestEventSearch::dueBetween(events, start, now, delivered);
  // When nothing came due, the search for what comes next starts from now rather than from a start
  // already in the past.
  const TOLMDate& from = !group.empty() || start.compareWithDate(now) >= 0 ? start : now;
  if (group.empty()) group = TOLMNearestEventSearch::nearestGroupFrom(events, from, delivered);
  // findNearestEvent and clockDidChange search again from here after the clock moves forward.
  lastSearchStart_ = from.getDate();
  arm(notificationsFor(group));
}

void TOLMRepetitiveEventCreator::arm(std::vector<Armed> notifications) {
  armed_ = std::move(notifications);
  // The timer receives the wrappers, so the list is rebuilt for every arming.
  armedWrappers_.clear();
  for (const Armed& armed : armed_) armedWrappers_.push_back(armed.wrapper);
  // An empty group arms no timer and only logs "none"; the daily search or the next change will
  // search again.
  if (armed_.empty()) {
    TOLMTimingLog::mark("event-notification-armed", QStringLiteral("none"));
    return;
  }
  TOLMTimingLog::mark("event-notification-armed", QStringLiteral("due=%1 events=%2")
                                                      .arg(armed_.front().wrapper->alarmFireDate().getDate(), 0, 'f', 0)
                                                      .arg(armed_.size()));
  // A one-shot timer set for the first notification's fire time.
  nearestEventTimer_ = loop_.scheduledTimerWithTimeInterval(
      armed_.front().wrapper->timeTillFire(), [this](TOLMTimer& timer) { postEventNotification(timer); },
      armedWrappers_, false);
}

void TOLMRepetitiveEventCreator::postEventNotification(TOLMTimer& timer) {
  // A timer that a later arming replaced, or one with nothing armed, does nothing.
  if (!nearestEventTimer_.holds(timer) || armed_.empty()) return;
  TOLMTimingLog::markDue("event-timer-fired", timer.fireDate());
  // The armed state is emptied before queueing, so nothing stays armed once this group is handed
  // over.
  std::vector<Armed> due = std::move(armed_);
  armed_.clear();
  armedWrappers_.clear();
  nearestEventTimer_ = {};

  const TOLMDate fireDate = due.front().wrapper->alarmFireDate();
  const TOLMDate now = TOLMDate::init();
  TOLMDate through = fireDate;
  if (now.compareWithDate(fireDate) > 0) {
    // Late (the clock was set forward, the machine slept): everything that
    // came due since, each event once.
    due = notificationsFor(TOLMNearestEventSearch::dueBetween(
        dataSource_.events(), fireDate, now,
        [this](const TOLMRepetitiveEvent& event, const TOLMDate& date) { return wasDelivered(event, date); }));
    // Suppose the group was due at 09:00 and it is now 09:30. Everything due up to 09:30 is
    // gathered, and the record below marks all of it as given through 09:30.
    through = now;
  }
  const double throughInstant = through.getDate();
  // Every delivery is recorded before any alarm is queued.
  for (const Armed& notification : due) noteDelivered(notification.event, throughInstant);
  for (const Armed& notification : due) {
    const std::shared_ptr<TOLMAlarm>& alarm = notification.wrapper->alarm();
    TOLMTimingLog::mark("event-alarm-queued", QStringLiteral("event=\"%1\" message=\"%2\"")
                                                  .arg(QString::fromStdString(notification.event->name()),
                                                       QString::fromStdString(alarm->alarmMessage())));
    if (queue_) queue_->addAlarmToQueue(alarm);
  }
  // One second on, so the group just delivered lies in the past.
  const TOLMDate next = through.incrementSecond();
  // A group delivered through 09:00:00 leads to a search from 09:00:01. If that moment has already
  // passed when the timer runs, the search first gathers what came due since then.
  researchTimer_ = loop_.scheduledTimerWithTimeInterval(
      1.0, [this, next](TOLMTimer&) { findNearestEventFrom(next); }, {}, false);
}

void TOLMRepetitiveEventCreator::clockDidChange(const TOLMClockChange& change) {
  if (!setUp_) return;
  // Set forward: search again from the last start, so what the clock jumped
  // over notifies once, late. Set back: from the new now; what was notified
  // is not notified again. A new zone moves the wall clock's fields, not
  // time: search from the new now.
  const TOLMDate now = TOLMDate::init();
  // Forward only when the zone did not change and the last start lies before now. With a last
  // start of 08:00 and the clock moved to 14:00, the search starts from 08:00.
  const bool forward = !change.zoneChanged && lastSearchStart_ && *lastSearchStart_ < now.getDate();
  findNearestEventFrom(forward ? TOLMDate::initWithCalendarDate(*lastSearchStart_) : now);
}

// ---- file

TOLMStatus TOLMRepetitiveEventCreator::saveEventsToFile() { return eventsFile_.flush(); }

TOLMStatus TOLMRepetitiveEventCreator::readEventsFromFile() {
  const TOLMDataFile::LoadResult loaded = eventsFile_.load();
  // A usable load keeps whatever the load closure put in the list.
  if (loaded.usable()) return TOLMStatus::success();
  // Never let a save replace events that could not be read.
  dataSource_.events().clear();
  // The load's notice is returned as the failure.
  return TOLMStatus::failure(loaded.notice);
}
