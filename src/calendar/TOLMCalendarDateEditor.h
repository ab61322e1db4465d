#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "alarms/TOLMMissedAlarmSource.h"
#include "alarms/TOLMAlarmFireTimeWrapper.h"
#include "base/TOLMResult.h"
#include "calendar/TOLMCalendarData.h"
#include "calendar/TOLMCalendarDateEditorDataSource.h"
#include "dates/TOLMDate.h"
#include "dates/TOLMTimeFormatter.h"
#include "events/TOLMRepetitiveEvent.h"
#include "events/TOLMRepetitiveEventDataSource.h"
#include "platform/TOLMDataFile.h"
#include "platform/TOLMNotificationCenter.h"
#include "platform/TOLMOwnedTimer.h"
#include "platform/TOLMWallClockTimer.h"

class TOLMAlarmSink;
class TOLMBeep;
class TOLMCalendarDateEditorWindow;
class TOLMCalendarMatrix;
class TOLMNoticeSink;
class TOLMRunLoop;
struct TOLMClockChange;

// The date inspector: shows the day selected in the month grid (its times of
// day, its notes and its repeating events) and owns the calendar data of all
// days with its file. It turns the times of the coming days into calendar
// alarms: one timer for the next group, each entry handed to the firing queue
// as an alarm with its message and, if asked, the beep sound.
class TOLMCalendarDateEditor : public TOLMMissedAlarmSource {
 public:
  using Events = std::vector<std::shared_ptr<TOLMRepetitiveEvent>>;
  using Wrappers = std::vector<std::shared_ptr<TOLMAlarmFireTimeWrapper>>;

  // dataDirectory holds the file "calendar". Registers the set-up for the
  // did-finish-launching notification and creates the window. Calendar
  // alarms go to queue, problems with the file to noticeSink (either may be null).
  TOLMCalendarDateEditor(TOLMRunLoop& loop, TOLMNotificationCenter& center, std::string dataDirectory,
                         TOLMAlarmSink* queue = nullptr, TOLMNoticeSink* noticeSink = nullptr);
  ~TOLMCalendarDateEditor();
  TOLMCalendarDateEditor(const TOLMCalendarDateEditor&) = delete;
  TOLMCalendarDateEditor& operator=(const TOLMCalendarDateEditor&) = delete;

  // Outlets.
  void setMatrix(TOLMCalendarMatrix* matrix) { matrix_ = matrix; }
  void setQueue(TOLMAlarmSink* queue) { firingQueue_ = queue; }
  // Replaces the application's beep (tests); not owned.
  void setBeep(TOLMBeep* beep) { dataSource_.setBeep(beep); }

  TOLMCalendarDateEditorWindow& window() const { return *dateWindow_; }
  TOLMCalendarDateEditorDataSource& dataSource() { return dataSource_; }
  TOLMRepetitiveEventDataSource& eventsDataSource() { return eventsDataSource_; }
  const std::string& calendarFilePath() const { return calendarFile_.path(); }
  // Where a beeping calendar alarm's sound is: Temple.aiff of the sounds folder.
  const std::string& beepSoundLocation() const { return beepSoundLocation_; }

  // Reads the calendar file, shows no date, arms the timers; the month grid is
  // refilled after, so its day menus show what the file holds.
  void setUpDateEditor();
  // Brings the window to the front.
  void openWindow();

  // Stores what the window shows for the date shown so far, then shows the
  // given date and events; none shows the empty state. Re-arms the calendar alarm.
  void swicthToDate_withEvents(const std::optional<TOLMDate>& date, const std::optional<Events>& events);
  std::optional<TOLMDate> dateCurrentlyBeingEdited() const { return dateCurrentlyBeingEdited_; }
  const std::optional<Events>& eventsCurrentlyBeingViewed() const { return eventsCurrentlyBeingViewed_; }

  TOLMCalendarData::Record dictionaryForYear_month_day(int year, int month, int day);
  void setDictionary_forYear_month_day(TOLMCalendarData::Record record, int year, int month, int day);
  TOLMCalendarData& datesDictionary() { return datesDictionary_; }
  // Stores what the window shows into the calendar data (nothing without a date).
  void saveCurrentDataToDictionary();
  // Writes the calendar file if the data changed since the last write.
  TOLMStatus autosaveCalendarDataToFile();
  // The calendar data differs from the file.
  bool changesWereMade() const { return calendarFile_.hasChanges(); }

  // The day alarms stored for instants in (from, to], named "Calendar", with
  // the message they show.
  std::vector<TOLMMissedFire> firesBetween(double from, double to, std::size_t limit) const override;

  // Arms the one calendar-alarm timer for the next group from now.
  void recalcNearestCalendarAlarm();
  // The first group of entries at or after start on its day (entries that fire
  // at the same instant ring together), else on the following days, up to
  // lookAhead days on; none when there is nothing.
  std::optional<Wrappers> calcNearestAlarm_withLookAhead(const TOLMDate& start, int lookAhead);
  // The timer's action: each wrapper's alarm to the firing queue, then a new
  // search one second later.
  void postAlarmShouldFire(const Wrappers& userInfo);
  // The group armed and when it fires; empty and none when nothing is armed.
  const Wrappers& nearestAlarms() const { return armedWrappers_; }
  std::optional<double> calendarAlarmFireDate() const { return countDownTimer_.fireDate(); }

  // Button actions; the sender is not used.
  void addTime(QObject* sender = nullptr);
  void removeTime(QObject* sender = nullptr);
  void clearData(QObject* sender = nullptr);
  void applyData(QObject* sender = nullptr);

 private:
  std::optional<Wrappers> nearestFrom(const TOLMDate& start, double startInstant, int lookAhead);
  std::shared_ptr<TOLMAlarm> alarmForEntry(const TOLMArchiveDictionary& entry) const;
  void recalcFrom(double instant);
  void clockDidChange(const TOLMClockChange& change);
  void setEditingEnabled(bool on);
  void reloadTables();

  TOLMRunLoop& loop_;
  TOLMNotificationCenter& center_;
  TOLMAlarmSink* firingQueue_;
  TOLMNoticeSink* noticeSink_;
  TOLMCalendarMatrix* matrix_ = nullptr;
  std::unique_ptr<TOLMBeep> systemBeep_;
  std::string beepSoundLocation_;
  std::unique_ptr<TOLMCalendarDateEditorWindow> dateWindow_;
  TOLMTimeFormatter dateFormatter_;
  TOLMCalendarDateEditorDataSource dataSource_;
  TOLMRepetitiveEventDataSource eventsDataSource_;

  std::optional<TOLMDate> dateCurrentlyBeingEdited_;
  std::optional<Events> eventsCurrentlyBeingViewed_;
  TOLMCalendarData datesDictionary_;

  TOLMWallClockTimer countDownTimer_;
  Wrappers armedWrappers_;
  TOLMOwnedTimer recalcTimer_;
  TOLMOwnedTimer dailyRecalc_;
  // The instant of the last group handed to the queue: nothing at or before
  // it rings again (a search within the same second, a clock set back, the
  // second pass of an hour the clocks repeat).
  std::optional<double> deliveredThrough_;
  bool setUp_ = false;
  // After the data it writes.
  TOLMDataFile calendarFile_;

  TOLMObserverToken setUpObserver_;
  TOLMObserverToken terminateObserver_;
  TOLMObserverToken clockObserver_;
};
