/*
 * The calendar data, its file, the date editor window and the calendar's alarms are tied together
 * here. setUpDateEditor runs once at did-finish-launching: it loads the file, attaches the table
 * models, and registers the quit, clock-change and daily handlers. swicthToDate_withEvents first
 * stores the shown day's window contents (saveCurrentDataToDictionary) and then shows another day;
 * the apply and clear buttons also pass through it, and every switch re-arms the alarm.
 * nearestFrom finds the earliest group of entries that ring at one instant, starting from a given
 * moment; recalcFrom arms countDownTimer_ for that group, and postAlarmShouldFire queues it and
 * searches again a second later. firesBetween lists every stored fire in a span, straight from the
 * data.
 */
#include "calendar/TOLMCalendarDateEditor.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <algorithm>
#include <charconv>
#include <filesystem>

#include "alarms/TOLMAlarm.h"
#include "alarms/TOLMAlarmSink.h"
#include "calendar/TOLMCalendarCell.h"
#include "calendar/TOLMCalendarDateEditorWindow.h"
#include "calendar/TOLMCalendarMatrix.h"
#include "dates/TOLMCivilCalendar.h"
#include "platform/TOLMArchiveFile.h"
#include "platform/TOLMNoticeSink.h"
#include "platform/TOLMRunLoop.h"
#include "platform/TOLMTableDataSourceModel.h"
#include "archive/TOLMUnarchiver.h"
#include "preferences/TOLMSystemSounds.h"
#include "shell/TOLMSystemBeep.h"

namespace {

// kDaily is the period of the repeating daily re-search; kDay is the seconds in a day for
// local-seconds arithmetic.
constexpr double kDaily = 86400.0;
constexpr std::int64_t kDay = 86400;

// Local seconds (the wall clock counted as if it were UTC) of a date's fields.
std::int64_t localSecondsOf(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
  // The hour and minute are widened before multiplying, so the sum is done in 64 bits. For
  // example, hour 1 and minute 30 add 3600 + 1800 = 5400 seconds to the day's start.
  return TOLMCivilCalendar::carriedDays(year, month, day) * kDay + std::int64_t{hour} * 3600 +
         std::int64_t{minute} * 60 + second;
}

}  // namespace

// calendarFile_ gets a writer that archives only non-empty records and a reader that adopts a tree
// only through takeTree; no terminate center is passed because quitting is handled by this
// object's own observer.
TOLMCalendarDateEditor::TOLMCalendarDateEditor(TOLMRunLoop& loop, TOLMNotificationCenter& center,
                                               std::string dataDirectory, TOLMAlarmSink* queue,
                                               TOLMNoticeSink* noticeSink)
    : loop_(loop),
      center_(center),
      firingQueue_(queue),
      noticeSink_(noticeSink),
      systemBeep_(std::make_unique<TOLMSystemBeep>()),
      beepSoundLocation_((TOLMSystemSounds::applicationSoundsFolder() + QStringLiteral("/Temple.aiff")).toStdString()),
      dateWindow_(std::make_unique<TOLMCalendarDateEditorWindow>()),
      countDownTimer_(loop),
      calendarFile_(
          (std::filesystem::path(dataDirectory) / "calendar").string(), &loop,
          [this] {
            return TOLMArchiveFile::archivedData(datesDictionary_.archiveObjectWithoutEmptyRecords(),
                                                 calendarFile_.path());
          },
          [this](const TOLMDataFile::Bytes& bytes) {
            // An unarchiving error becomes a failure status carrying its message; a tree that
            // unarchives but fails takeTree leaves the data unchanged.
            const auto root = TOLMUnarchiver::unarchiveObjectWithData(bytes);
            if (!root) return TOLMStatus::failure(root.error());
            return datesDictionary_.takeTree(root.value());
          },
          // Written two seconds after the last change and every ten minutes
          // if changed, so a crash loses at most the last two seconds; at
          // quit after the day shown is stored (see setUpDateEditor).
          TOLMDataFile::Options{.title = "calendar file",
                                .startsEmpty = "the calendar starts empty",
                                .writeDelay = 2.0,
                                .autosaveInterval = 600.0,
                                .terminateCenter = nullptr}) {
  // File notices are dropped when no notice sink was given.
  calendarFile_.setNoticeSink([this](const std::string& line) {
    if (noticeSink_) noticeSink_->showNotice(line);
  });
  dataSource_.setFormmater(&dateFormatter_);
  dataSource_.setBeep(systemBeep_.get());
  eventsDataSource_.setEditable(false);

  TOLMCalendarDateEditorWindow* window = dateWindow_.get();
  // The window is the connection context, so these connections end when the window is destroyed.
  QObject::connect(window->addTime(), &QPushButton::clicked, window, [this] { addTime(); });
  QObject::connect(window->removeTime(), &QPushButton::clicked, window, [this] { removeTime(); });
  QObject::connect(window->clearData(), &QPushButton::clicked, window, [this] { clearData(); });
  QObject::connect(window->applyData(), &QPushButton::clicked, window, [this] { applyData(); });

  setUpObserver_ = center.addObserver(NSApplicationDidFinishLaunchingNotification, nullptr,
                                      [this](const TOLMNotification&) { setUpDateEditor(); });
}

// The window's table models are detached from the data sources before this object's members are
// destroyed.
TOLMCalendarDateEditor::~TOLMCalendarDateEditor() {
  dateWindow_->timesModel()->setDataSource(nullptr);
  dateWindow_->eventsModel()->setDataSource(nullptr);
}

// ---- set-up

void TOLMCalendarDateEditor::setUpDateEditor() {
  // Guarded so that a repeated did-finish-launching does nothing.
  if (setUp_) return;
  setUp_ = true;
  // An unusable file is set aside and told; the calendar then starts empty.
  calendarFile_.load();
  // With no date there is nothing to store; this clears the window and arms the first alarm from
  // the loaded data.
  swicthToDate_withEvents(std::nullopt, std::nullopt);
  // The models are attached only after the file is read, so the tables never show data from before
  // the load.
  dateWindow_->timesModel()->setDataSource(&dataSource_);
  dateWindow_->eventsModel()->setDataSource(&eventsDataSource_);
  // The day shown goes into the data first, so edits not yet applied are kept.
  terminateObserver_ = center_.addObserver(NSApplicationWillTerminateNotification, nullptr,
                                           [this](const TOLMNotification&) {
                                             saveCurrentDataToDictionary();
                                             autosaveCalendarDataToFile();
                                           });
  // This repeats every 86400 seconds, so entries on days beyond the look-ahead are picked up as
  // time passes.
  dailyRecalc_ = loop_.scheduledTimerWithTimeInterval(
      kDaily, [this](TOLMTimer&) { recalcNearestCalendarAlarm(); }, {}, true);
  clockObserver_ = center_.addObserver(
      TOLMRunLoop::clockDidChangeNotification, nullptr,
      [this](const TOLMNotification& notification) { clockDidChange(TOLMClockChange::of(notification)); });
  // The grid's day menus were (or will be) built from the data; those built
  // before the file was read lack what it holds.
  if (matrix_) matrix_->setCellDisplay();
}

void TOLMCalendarDateEditor::openWindow() {
  dateWindow_->show();
  dateWindow_->raise();
  dateWindow_->activateWindow();
}

// ---- the day shown

void TOLMCalendarDateEditor::setEditingEnabled(bool on) {
  // The notes field is made both read-only and disabled; the time table and the four buttons
  // follow the same switch.
  dateWindow_->dateTimes()->setEnabled(on);
  dateWindow_->miscInformation()->setReadOnly(!on);
  dateWindow_->miscInformation()->setEnabled(on);
  for (QPushButton* button : {dateWindow_->addTime(), dateWindow_->removeTime(), dateWindow_->clearData(),
                              dateWindow_->applyData()}) {
    button->setEnabled(on);
  }
}

void TOLMCalendarDateEditor::reloadTables() {
  dateWindow_->timesModel()->reloadData();
  dateWindow_->eventsModel()->reloadData();
}

void TOLMCalendarDateEditor::swicthToDate_withEvents(const std::optional<TOLMDate>& date,
                                                     const std::optional<Events>& events) {
  // This must come first: it stores the window's contents under the old date, and switching first
  // would store them under the new one.
  saveCurrentDataToDictionary();
  dateCurrentlyBeingEdited_ = date;
  eventsCurrentlyBeingViewed_ = events;
  setEditingEnabled(date.has_value());
  if (!date) {
    dateWindow_->dateBeingEdited()->setText(QStringLiteral("No date selected"));
    dateWindow_->miscInformation()->setPlainText(QString());
    dataSource_.setTimesArray(nullptr);
    eventsDataSource_.setEvents(std::nullopt);
    reloadTables();
  } else {
    // A day with no record gets an empty one here; it never reaches the file because empty records
    // are dropped when written.
    const auto record = dictionaryForYear_month_day(date->year(), date->month(), date->day());
    dateWindow_->dateBeingEdited()->setText(QStringLiteral("%1 %2, %3")
                                                .arg(QString::fromStdString(monthForNumber(date->month())))
                                                .arg(date->day())
                                                .arg(date->year()));
    dateWindow_->miscInformation()->setPlainText(
        QString::fromStdString(TOLMCalendarData::miscOf(*record).value_or(std::string())));
    dataSource_.setTimesArray(TOLMCalendarData::timesOf(*record));
    eventsDataSource_.setEvents(events);
    reloadTables();
    // The selected cell's menu is rebuilt so it lists what was just stored.
    if (matrix_) {
      if (TOLMCalendarCell* selected = matrix_->selectedCell()) selected->setUpMenu();
    }
  }
  // Every switch, including an apply, re-arms the alarm, because the times may have changed.
  recalcNearestCalendarAlarm();
}

TOLMCalendarData::Record TOLMCalendarDateEditor::dictionaryForYear_month_day(int year, int month, int day) {
  return datesDictionary_.dictionaryForYear_month_day(year, month, day);
}

void TOLMCalendarDateEditor::setDictionary_forYear_month_day(TOLMCalendarData::Record record, int year, int month,
                                                             int day) {
  datesDictionary_.setDictionary_forYear_month_day(std::move(record), year, month, day);
}

void TOLMCalendarDateEditor::saveCurrentDataToDictionary() {
  if (!dateCurrentlyBeingEdited_) return;
  const TOLMDate& date = *dateCurrentlyBeingEdited_;
  // The record is rebuilt from the window with both keys present and replaces the stored one even
  // when nothing changed; only the comparison below decides whether the file is written.
  auto record = std::make_shared<TOLMArchiveDictionary>();
  // A copy: later edits in the table must not reach the stored list.
  (*record)["times"] = TOLMArchiveObject::list(TOLMCalendarDateEditorDataSource::makeCopyOfArray(*dataSource_.timesArray()));
  (*record)["misc"] = TOLMArchiveObject::string(dateWindow_->miscInformation()->toPlainText().toStdString());
  const auto previous = datesDictionary_.existingDictionaryForYear_month_day(date.year(), date.month(), date.day());
  // A day with no stored record is compared with an empty dictionary, so viewing a blank day and
  // leaving it blank counts as no change.
  const bool changed = !TOLMCalendarData::recordsShowTheSame(previous ? *previous : TOLMArchiveDictionary(), *record);
  setDictionary_forYear_month_day(record, date.year(), date.month(), date.day());
  // Only a change reaches the file: looking at days writes nothing.
  if (changed) calendarFile_.noteChange();
}

// This writes any pending change now and returns the file's status; the quit observer relies on it
// after storing the shown day.
TOLMStatus TOLMCalendarDateEditor::autosaveCalendarDataToFile() { return calendarFile_.flush(); }

// ---- buttons

void TOLMCalendarDateEditor::addTime(QObject*) { dataSource_.addRow(dateWindow_->dateTimes()); }

void TOLMCalendarDateEditor::removeTime(QObject*) { dataSource_.removeRow(dateWindow_->dateTimes()); }

// Clearing goes through applyData, so the cleared day is stored by the usual path and marks the
// file changed only if the day held something.
void TOLMCalendarDateEditor::clearData(QObject*) {
  dateWindow_->miscInformation()->setPlainText(QString());
  dataSource_.setTimesArray(nullptr);
  dateWindow_->timesModel()->reloadData();
  applyData();
}

void TOLMCalendarDateEditor::applyData(QObject*) {
  // Copies: the switch replaces the held date and events.
  const auto date = dateCurrentlyBeingEdited_;
  const auto events = eventsCurrentlyBeingViewed_;
  // Switching to the same date stores the window's contents and then shows them again as stored.
  swicthToDate_withEvents(date, events);
}

// ---- calendar alarms

std::vector<TOLMMissedFire> TOLMCalendarDateEditor::firesBetween(double from, double to, std::size_t limit) const {
  std::vector<TOLMMissedFire> fires;
  // A zero limit or an empty or reversed span gives no fires; within a span, from is excluded and
  // to is included (see below).
  if (limit == 0 || !(from < to)) return fires;
  // Only the years of the two ends bound the walk; every month and day in those years is visited,
  // and the exact instant filters the rest.
  const int firstYear = TOLMDate::initWithCalendarDate(from).year();
  const int lastYear = TOLMDate::initWithCalendarDate(to).year();
  // Walks what is stored, so a long absence costs no more than the file.
  const auto children = [](const TOLMArchiveObject& node, auto&& visit) {
    const auto dictionary = node.dictionaryValue();
    if (!dictionary) return;
    for (const auto& [key, child] : *dictionary) {
      int number = 0;
      // Only keys that parse whole as decimal numbers are visited: "12" is read, "12a" is skipped.
      const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), number);
      if (error == std::errc() && end == key.data() + key.size()) visit(number, child);
    }
  };
  children(TOLMArchiveObject::dictionary(datesDictionary_.root()), [&](int year, const TOLMArchiveObject& months) {
    if (year < firstYear || year > lastYear) return;
    children(months, [&](int month, const TOLMArchiveObject& days) {
      children(days, [&](int day, const TOLMArchiveObject& recordObject) {
        const auto record = recordObject.dictionaryValue();
        const auto times = record ? TOLMCalendarData::timesOf(*record) : nullptr;
        if (!times) return;
        for (const TOLMArchiveObject& item : *times) {
          const auto entry = item.dictionaryValue();
          if (!entry) continue;
          const std::string* text = TOLMCalendarDateEditorDataSource::textOf(*entry, "time");
          if (!text) break;
          // Time text that cannot be read counts as 00:00:00 on that day.
          const TOLMDate time = dateForString(*text).value_or(TOLMDate());
          const TOLMDate fire = TOLMDate::initWithLocalSeconds(
              localSecondsOf(year, month, day, time.hour(), time.minute(), time.second()));
          const double instant = fire.getDate();
          if (instant <= from || instant > to) continue;
          // Each fire is tagged "Calendar" and carries the entry's message, which is empty unless
          // showMessage is set.
          fires.push_back({"Calendar", alarmForEntry(*entry)->alarmMessage(), fire, instant});
        }
      });
    });
  });
  // A stable sort keeps the stored order for equal instants, and the limit is applied after
  // sorting, so the earliest fires are kept.
  std::stable_sort(fires.begin(), fires.end(),
                   [](const TOLMMissedFire& a, const TOLMMissedFire& b) { return a.instant < b.instant; });
  if (fires.size() > limit) fires.resize(limit);
  return fires;
}

std::shared_ptr<TOLMAlarm> TOLMCalendarDateEditor::alarmForEntry(const TOLMArchiveDictionary& entry) const {
  auto alarm = std::make_shared<TOLMAlarm>();
  // The message is set only when showMessage is set and message text is present.
  if (TOLMCalendarDateEditorDataSource::flagOf(entry, "showMessage")) {
    if (const std::string* message = TOLMCalendarDateEditorDataSource::textOf(entry, "message")) {
      alarm->setAlarmMessage(*message);
    }
  }
  if (TOLMCalendarDateEditorDataSource::flagOf(entry, "beep")) {
    // A beep becomes the fixed sound file played with no pause between repeats.
    alarm->setManualSongEnabled(true);
    alarm->setManualSongLocation(beepSoundLocation_);
    alarm->setSecondsBetweenSongs(0);
  }
  return alarm;
}

std::optional<TOLMCalendarDateEditor::Wrappers> TOLMCalendarDateEditor::calcNearestAlarm_withLookAhead(
    const TOLMDate& start, int lookAhead) {
  // The search starts at the start date's own instant.
  return nearestFrom(start, start.getDate(), lookAhead);
}

std::optional<TOLMCalendarDateEditor::Wrappers> TOLMCalendarDateEditor::nearestFrom(const TOLMDate& start,
                                                                                   double startInstant,
                                                                                   int lookAhead) {
  // Looks up the day record, making an empty one when the day has none.
  const auto record = dictionaryForYear_month_day(start.year(), start.month(), start.day());
  Wrappers found;
  double groupInstant = 0.0;
  if (const auto times = TOLMCalendarData::timesOf(*record)) {
    for (const TOLMArchiveObject& item : *times) {
      const auto entry = item.dictionaryValue();
      if (!entry) continue;
      const std::string* text = TOLMCalendarDateEditorDataSource::textOf(*entry, "time");
      if (!text) break;
      // Unreadable text is 00:00:00, as in the table's order.
      const TOLMDate time = dateForString(*text).value_or(TOLMDate());
      if (time.compareWithDate_atIndex(start, 3) < 0) continue;
      // The entry's time of day on the start's day: what "%d/%d/%d <time>" reads as.
      const TOLMDate fire = TOLMDate::initWithLocalSeconds(
          localSecondsOf(start.year(), start.month(), start.day(), time.hour(), time.minute(), time.second()));
      const double instant = fire.getDate();
      // Already past: a time the clocks repeat, on its second pass; or already rung.
      if (instant < startInstant || (deliveredThrough_ && instant <= *deliveredThrough_)) continue;
      // One group: every entry that rings at the same instant, however its
      // time is written (and the times a spring-forward gap moves to its end).
      if (!found.empty() && instant != groupInstant) break;
      // Entries are scanned in stored (ascending) order, so the first match fixes the group's
      // instant and later entries join only at that same instant.
      found.push_back(TOLMAlarmFireTimeWrapper::wrapperForAlarm_fireTime(alarmForEntry(*entry), fire));
      groupInstant = instant;
    }
  }
  if (!found.empty()) return found;
  // Each call covers one day. recalcFrom passes 2, so the start day and the two days after it are
  // searched, with calls at 2, 1 and 0.
  if (lookAhead <= 0) return std::nullopt;
  // The next day starts at local midnight: the start day's local seconds plus 86400. That midnight
  // is also the next call's startInstant, so the whole next day counts.
  const TOLMDate next =
      TOLMDate::initWithLocalSeconds(localSecondsOf(start.year(), start.month(), start.day()) + kDay);
  return nearestFrom(next, next.getDate(), lookAhead - 1);
}

void TOLMCalendarDateEditor::recalcNearestCalendarAlarm() { recalcFrom(loop_.now()); }

void TOLMCalendarDateEditor::recalcFrom(double instant) {
  // Cancelled and cleared first, so a search that finds nothing leaves no timer and no armed
  // group.
  countDownTimer_.cancel();
  armedWrappers_.clear();
  auto wrappers = nearestFrom(TOLMDate::initWithCalendarDate(instant), instant, 2);
  if (!wrappers) return;
  armedWrappers_ = *wrappers;
  // Every wrapper in a group shares one instant, so the first one's fire date stands for the
  // group.
  const double fireDate = armedWrappers_.front()->alarmFireDate().getDate();
  // The timer callback keeps its own copy of the group, while armedWrappers_ keeps another for
  // clockDidChange to inspect.
  countDownTimer_.fireAt(fireDate, [this, group = std::move(*wrappers)] { postAlarmShouldFire(group); });
}

void TOLMCalendarDateEditor::postAlarmShouldFire(const Wrappers& userInfo) {
  // The re-search a second later may start at or before this instant; deliveredThrough_ makes
  // nearestFrom skip everything up to it, so the group does not ring twice.
  if (!userInfo.empty()) deliveredThrough_ = userInfo.front()->alarmFireDate().getDate();
  armedWrappers_.clear();
  for (const auto& wrapper : userInfo) {
    // Without a firing queue the group is consumed silently but still counts as delivered.
    if (firingQueue_) firingQueue_->addAlarmToQueue(wrapper->alarm());
  }
  // The re-search runs one second later instead of immediately, and the one-shot timer is kept in
  // recalcTimer_.
  recalcTimer_ = loop_.scheduledTimerWithTimeInterval(
      1.0, [this](TOLMTimer&) { recalcNearestCalendarAlarm(); }, {}, false);
}

void TOLMCalendarDateEditor::clockDidChange(const TOLMClockChange& change) {
  // Clock changes before set-up are ignored; set-up itself arms the first search.
  if (!setUp_) return;
  // Set forward past the group armed: it rings once, late (the timer fires at
  // the next pass). Otherwise search again from the new time: a zone change
  // moves every entry's instant, a step back brings earlier entries ahead.
  const auto armed = countDownTimer_.fireDate();
  // A zone change always searches again; only a plain clock step that has already passed the armed
  // instant keeps the timer as it is.
  if (!change.zoneChanged && armed && !armedWrappers_.empty() &&
      armedWrappers_.front()->alarmFireDate().getDate() <= loop_.now()) {
    return;
  }
  // Otherwise the armed group is dropped and the search starts again from the current time.
  recalcNearestCalendarAlarm();
}
