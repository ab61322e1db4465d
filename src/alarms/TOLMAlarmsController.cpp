/*
 * Owns the alarm window, the alarm file and the timers that ring alarms. When did-finish-launching
 * arrives, setUpAlarmControl runs once: it attaches the data source to the table, loads the file
 * and runs the first search. Every change made through the window's buttons or an editor sheet
 * goes through listChanged, which saves the file and then searches again. A search asks the data
 * source for each alarm's next fire from a start date and arms a timer only for the earliest. It
 * may also arm a wake-up for a single-fire alarm's reference date. A fired timer delivers every
 * alarm due at that second, then re-arms from the second after.
 */
#include "alarms/TOLMAlarmsController.h"

#include <QPushButton>
#include <QString>
#include <algorithm>
#include <filesystem>
#include <system_error>

#include "alarms/TOLMAlarmEditor.h"
#include "alarms/TOLMAlarmSink.h"
#include "alarms/TOLMAlarmsWindow.h"
#include "platform/TOLMTimingLog.h"
#include "archive/TOLMArchiveObject.h"
#include "archive/TOLMUnarchiver.h"
#include "platform/TOLMArchiveFile.h"
#include "platform/TOLMNoticeSink.h"
#include "platform/TOLMRunLoop.h"
#include "platform/TOLMTableDataSourceModel.h"
#include "platform/TOLMTimer.h"
#include "preferences/TOLMPreferenceController.h"

namespace {

// Fails as a whole if the root is not a list or if any element is not an alarm record; an empty
// list succeeds with no alarms.
TOLMResult<TOLMAlarmsDataSource::Alarms> alarmsFromArchive(const TOLMArchiveObject& root) {
  using Result = TOLMResult<TOLMAlarmsDataSource::Alarms>;
  const auto list = root.listValue();
  if (!list) return Result::failure("it does not hold a list of alarms");
  TOLMAlarmsDataSource::Alarms alarms;
  alarms.reserve(list->size());
  for (const TOLMArchiveObject& element : *list) {
    auto alarm = element.recordAs<TOLMAlarm>();
    // Dropping what is not an alarm would lose it at the next save.
    if (!alarm) return Result::failure("it holds something that is not an alarm");
    alarms.push_back(std::move(alarm));
  }
  return Result::success(std::move(alarms));
}

}  // namespace

TOLMAlarmsController::TOLMAlarmsController(TOLMPreferenceController& prefs, TOLMRunLoop& loop,
                                           TOLMNotificationCenter& center, std::string dataDirectory,
                                           TOLMAlarmSink* alarmSink, TOLMNoticeSink* noticeSink)
    : prefs_(prefs),
      loop_(loop),
      dataDirectory_(std::move(dataDirectory)),
      alarmSink_(alarmSink),
      noticeSink_(noticeSink),
      window_(std::make_unique<TOLMAlarmsWindow>()),
      alarmsFile_(
          (std::filesystem::path(dataDirectory_) / "alarms").string(), &loop,
          [this] {
            TOLMArchiveList list;
            list.reserve(dataSource_.alarms().size());
            for (const auto& alarm : dataSource_.alarms()) list.push_back(TOLMArchiveObject::record(alarm));
            return TOLMArchiveFile::archivedData(TOLMArchiveObject::list(std::move(list)), alarmsFile_.path());
          },
          [this](const TOLMDataFile::Bytes& bytes) {
            // Each step's failure message becomes the load's status, and the list is replaced only
            // after every step has succeeded.
            const auto root = TOLMUnarchiver::unarchiveObjectWithData(bytes);
            if (!root) return TOLMStatus::failure(root.error());
            auto alarms = alarmsFromArchive(root.value());
            if (!alarms) return TOLMStatus::failure(alarms.error());
            dataSource_.setAlarmsArray(std::move(alarms).value());
            return TOLMStatus::success();
          },
          // Written at once after every change; a save that failed is tried again at quit.
          TOLMDataFile::Options{.title = "alarms file",
                                .startsEmpty = "the alarm list starts empty",
                                .writeDelay = -1,
                                .terminateCenter = &center}) {
  // Problems the file reports go through notice(), which drops them when no notice sink is set.
  alarmsFile_.setNoticeSink([this](const std::string& line) { notice(line); });
  TOLMAlarmsWindow* window = window_.get();
  // The window is the context of each connection, so the connections end with the window the
  // controller owns.
  QObject::connect(window->newButton(), &QPushButton::clicked, window, [this] { newAlarm(); });
  QObject::connect(window->editButton(), &QPushButton::clicked, window, [this] { editAlarm(); });
  QObject::connect(window->removeButton(), &QPushButton::clicked, window, [this] { removeAlarm(); });
  QObject::connect(window->cloneButton(), &QPushButton::clicked, window, [this] { cloneAlarm(); });
  QObject::connect(window, &TOLMAlarmsWindow::rowDoubleClicked, window, [this] { editAlarm(); });

  setUpObserver_ = center.addObserver(NSApplicationDidFinishLaunchingNotification, nullptr,
                                      [this](const TOLMNotification&) { setUpAlarmControl(); });
  // Clock changes that arrive before set-up are ignored by clockDidChange.
  clockObserver_ = center.addObserver(
      TOLMRunLoop::clockDidChangeNotification, nullptr,
      [this](const TOLMNotification& notification) { clockDidChange(TOLMClockChange::of(notification)); });
}

// Members are destroyed in reverse order, so dataSource_ goes before window_; detaching first
// keeps the table model from holding a pointer to a destroyed source.
TOLMAlarmsController::~TOLMAlarmsController() { window_->tableModel()->setDataSource(nullptr); }

QMainWindow* TOLMAlarmsController::alarmsWindow() const { return window_.get(); }

// The data source is attached before the load so the table shows the loaded list, and the search
// runs after the load so the times belong to the loaded alarms.
void TOLMAlarmsController::setUpAlarmControl() {
  if (setUp_) return;
  setUp_ = true;
  window_->tableModel()->setDataSource(&dataSource_);
  loadAlarmsFromFile();
  calculateNearestAlarms(nullptr);
}

// ---- actions

void TOLMAlarmsController::bringWindowToFront() {
  window_->show();
  window_->raise();
  window_->activateWindow();
}

TOLMAlarmEditor* TOLMAlarmsController::editorForSheet() const {
  // Example: the preference is simple but no simple editor is set, and an advanced one is: the
  // advanced editor serves. The result is null only when neither editor is set.
  TOLMAlarmEditor* chosen = prefs_.simpleAlarmsEnabled() ? simpleAlarmControl_ : advancedAlarmControl_;
  if (chosen) return chosen;
  return simpleAlarmControl_ ? simpleAlarmControl_ : advancedAlarmControl_;
}

void TOLMAlarmsController::newAlarm(QObject*) {
  bringWindowToFront();
  TOLMAlarmEditor* editor = editorForSheet();
  if (!editor) return;
  // Recorded so the sheet's end reads the answer from this same editor.
  openEditor_ = editor;
  editor->makeNewAlarmForRequestor(this);
}

void TOLMAlarmsController::editAlarm(QObject*) {
  const int row = window_->selectedRow();
  // A row outside the list, including -1 for no selection, does nothing and does not even bring
  // the window forward.
  if (row < 0 || row >= static_cast<int>(dataSource_.alarms().size())) return;
  bringWindowToFront();
  TOLMAlarmEditor* editor = editorForSheet();
  if (!editor) return;
  openEditor_ = editor;
  editor->editAlarm_requestor(dataSource_.alarms()[static_cast<std::size_t>(row)], this);
}

void TOLMAlarmsController::removeAlarm(QObject*) {
  const int row = window_->selectedRow();
  auto& alarms = dataSource_.alarms();
  if (row < 0 || row >= static_cast<int>(alarms.size())) return;
  // The removed alarm's delivery entry is dropped by the search that listChanged runs.
  alarms.erase(alarms.begin() + row);
  listChanged();
}

void TOLMAlarmsController::cloneAlarm(QObject*) {
  const int row = window_->selectedRow();
  auto& alarms = dataSource_.alarms();
  if (row < 0 || row >= static_cast<int>(alarms.size())) return;
  auto copy = ::cloneAlarm(*alarms[static_cast<std::size_t>(row)]);
  // A null copy leaves the list unchanged; a copy goes at the end and has no delivery record of
  // its own.
  if (!copy) return;
  alarms.push_back(std::move(copy));
  listChanged();
}

void TOLMAlarmsController::alarmSheetDidEnd_returnCode_contextInfo(QWidget*, int returnCode,
                                                                  const std::shared_ptr<TOLMAlarm>& contextInfo) {
  TOLMAlarmEditor* editor = openEditor_ ? openEditor_ : editorForSheet();
  // Cleared before any return, so a later sheet cannot pick up a stale editor. Only return code 1
  // stores the answer.
  openEditor_ = nullptr;
  if (returnCode != 1 || !editor) return;
  std::shared_ptr<TOLMAlarm> alarm = editor->getAlarmData();
  if (!alarm) return;
  auto& alarms = dataSource_.alarms();
  // The original is found by pointer identity. The replacement takes over its delivery mark, so an
  // occurrence that already rang does not ring again under the new object.
  const auto place = contextInfo ? std::find(alarms.begin(), alarms.end(), contextInfo) : alarms.end();
  if (place != alarms.end()) {
    dataSource_.transferDeliveries(**place, *alarm);
    *place = std::move(alarm);
  } else {
    // A new alarm, or an edit whose original left the list meanwhile: keep the user's work.
    alarms.push_back(std::move(alarm));
  }
  listChanged();
}

void TOLMAlarmsController::listChanged() {
  // The search runs whether or not the save succeeded.
  saveAlarmsToFile();
  calculateNearestAlarms(nullptr);
}

// ---- scheduling

void TOLMAlarmsController::calculateNearestAlarms(TOLMTimer* timer) {
  // A timer whose user info is not a TOLMDate, or no timer at all, starts the search from now.
  const TOLMDate* start = timer ? std::any_cast<TOLMDate>(&timer->userInfo()) : nullptr;
  calculateNearestAlarmsFromDate(start ? *start : TOLMDate::init());
}

void TOLMAlarmsController::calculateNearestAlarmsFromDate(const TOLMDate& start) {
  // Kept as an instant, so clockDidChange can search again from here after the clock jumps
  // forward.
  lastStartInstant_ = start.getDate();
  // The list's fire times and the armed fire come from one computation, so the
  // instant the timer carries is exactly the one the due alarms are looked up by.
  dataSource_.calculateNearestAlarmTimesFromDate(start);
  // Only the earliest fire is armed. Ties keep the lowest index because the comparison is strict,
  // but at firing allAlarmsWithFireDate collects every alarm with that same second. Example: fires
  // at 8:00, 7:30 and 7:30 arm index 1, and both index 1 and index 2 are delivered.
  alarmsQueue_.clear();
  const auto& alarms = dataSource_.alarms();
  const auto& times = dataSource_.alarmTimes();
  std::optional<std::size_t> nearest;
  for (std::size_t i = 0; i < times.size() && i < alarms.size(); ++i) {
    if (times[i] && (!nearest || times[i]->compareWithDate(*times[*nearest]) < 0)) nearest = i;
  }
  if (nearest) alarmsQueue_.push_back(TOLMAlarmFireTimeWrapper::wrapperForAlarm_fireTime(alarms[*nearest], *times[*nearest]));
  establishTimers();
  armReferenceWakeUp(start, nearest ? times[*nearest] : std::nullopt);
}

void TOLMAlarmsController::armReferenceWakeUp(const TOLMDate& start, const std::optional<TOLMDate>& nearestFire) {
  // Cancelled first, so at most one reference wake-up is pending.
  referenceTimer_.cancel();
  std::optional<TOLMDate> wake;
  for (const auto& alarm : dataSource_.alarms()) {
    if (!alarm->alarmIsEnabled() || !alarm->singleFireEnabled()) continue;
    const TOLMDate& reference = alarm->referenceDate();
    // References already before start are skipped, and among the rest the earliest, at or after
    // start, wins. Only enabled single-fire alarms count.
    if (reference.compareWithDate(start) < 0) continue;
    if (!wake || reference.compareWithDate(*wake) < 0) wake = reference;
  }
  // A fire before the reference re-arms the list anyway.
  if (!wake || (nearestFire && nearestFire->compareWithDate(*wake) <= 0)) return;
  // Example: start 9:00:00, reference 9:30:00, nearest fire 10:00: the wake fires at 9:30:01, and
  // that date becomes the next search's start. If the nearest fire were 9:15, no wake would be
  // armed. A past time gives a zero delay.
  const TOLMDate after = wake->incrementSecond();
  const double delay = std::max(after.getDate() - loop_.now(), 0.0);
  referenceTimer_ = loop_.scheduledTimerWithTimeInterval(
      delay, [this](TOLMTimer& timer) { calculateNearestAlarms(&timer); }, after, false);
}

void TOLMAlarmsController::establishTimers() {
  // Replaces the previous timers. Each wrapper's timer waits timeTillFire and carries the wrapper,
  // which alarmShouldFire reads back.
  timersQueue_.clear();
  for (const auto& wrapper : alarmsQueue_) {
    timersQueue_.push_back(loop_.scheduledTimerWithTimeInterval(
        wrapper->timeTillFire(), [this](TOLMTimer& timer) { alarmShouldFire(timer); }, wrapper, false));
  }
  const std::string title = alarmsQueue_.empty()
                                ? std::string("Next Alarm Date: Never")
                                : "Next Alarm Date: " + alarmsQueue_.front()->alarmFireDate().convertToString();
  window_->setWindowTitle(QString::fromStdString(title));
  window_->tableModel()->reloadData();
  // The observer hears from every re-arm, including one that finds no alarm, which is passed as a
  // null alarm with no date.
  if (nextAlarmObserver_) {
    if (alarmsQueue_.empty()) {
      nextAlarmObserver_(nullptr, std::nullopt);
    } else {
      nextAlarmObserver_(alarmsQueue_.front()->alarm(), alarmsQueue_.front()->alarmFireDate());
    }
  }
}

void TOLMAlarmsController::alarmShouldFire(TOLMTimer& timer) {
  const auto* wrapper = std::any_cast<std::shared_ptr<TOLMAlarmFireTimeWrapper>>(&timer.userInfo());
  // A timer that carries no wrapper rings nothing.
  if (!wrapper || !*wrapper) return;
  const TOLMDate fireDate = (*wrapper)->alarmFireDate();
  // Against the alarm's own second: armed within that second, the timer fires at once.
  TOLMTimingLog::markDue("alarm-timer-fired", fireDate.getDate());
  const TOLMAlarmsDataSource::Alarms due = dataSource_.allAlarmsWithFireDate(fireDate);

  // A late ring (clock stepped forward, machine resumed) stands for every
  // occurrence up to now, so the alarm does not ring once per missed occurrence.
  const TOLMDate now = TOLMDate::init();
  // The later of the fire date and now. Example: a 7:00 fire that rings at 7:05 after sleep marks
  // delivery through 7:05, so a per-minute alarm does not ring again for 7:01 through 7:05.
  const TOLMDate& through = fireDate.compareWithDate(now) >= 0 ? fireDate : now;
  // Delivery is recorded before the alarms reach the sink, and every due alarm is marked before
  // any is handed on.
  for (const auto& alarm : due) dataSource_.noteAlarmDelivered(*alarm, through);
  for (const auto& alarm : due) {
    if (alarmSink_) alarmSink_->addAlarmToQueue(alarm);
  }

  // The next search starts at the second after the fire, and each delivered alarm's start is
  // pushed further by its delivery mark, so the fire just rung is not found again.
  rearmTimer_ = loop_.scheduledTimerWithTimeInterval(
      1.0, [this](TOLMTimer& rearm) { calculateNearestAlarms(&rearm); }, fireDate.incrementSecond(), false);
}

void TOLMAlarmsController::clockDidChange(const TOLMClockChange& change) {
  if (!setUp_) return;
  // A clock set forward: search again from the last start, so a fire time the
  // clock jumped over is found and rings at once, late. Set back: from the new
  // now; what already rang is skipped by the delivery record. A new zone moves
  // the wall clock's fields, not time: what passed meanwhile has passed, and
  // the alarms are due at the new zone's wall times from now on.
  const TOLMDate now = TOLMDate::init();
  // The search is not moved forward when no search has run yet, when the clock went back or
  // stayed, or when only the zone changed. Example: last start 8:00, clock now 9:00, a fire at
  // 8:30: the search from 8:00 finds 8:30.
  const bool forward = !change.zoneChanged && lastStartInstant_ && *lastStartInstant_ < now.getDate();
  calculateNearestAlarmsFromDate(forward ? TOLMDate::initWithCalendarDate(*lastStartInstant_) : now);
}

// ---- file

void TOLMAlarmsController::notice(const std::string& line) const {
  if (noticeSink_) noticeSink_->showNotice(line);
}

TOLMStatus TOLMAlarmsController::saveAlarmsToFile() { return alarmsFile_.save(); }

TOLMStatus TOLMAlarmsController::loadAlarmsFromFile() {
  const TOLMDataFile::LoadResult loaded = alarmsFile_.load();
  // A usable load has already stored its list through the load closure.
  if (loaded.usable()) return TOLMStatus::success();
  // Never let the next save replace alarms that could not be read.
  dataSource_.setAlarmsArray({});
  return TOLMStatus::failure(loaded.notice);
}
