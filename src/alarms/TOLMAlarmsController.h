#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "alarms/TOLMAlarm.h"
#include "alarms/TOLMAlarmFireTimeWrapper.h"
#include "alarms/TOLMAlarmSheetRequestor.h"
#include "alarms/TOLMAlarmsDataSource.h"
#include "base/TOLMResult.h"
#include "dates/TOLMDate.h"
#include "platform/TOLMDataFile.h"
#include "platform/TOLMNotificationCenter.h"
#include "platform/TOLMOwnedTimer.h"
#include "platform/TOLMRunLoop.h"

class QMainWindow;
class QObject;
class TOLMAlarmEditor;
class TOLMAlarmSink;
class TOLMNoticeSink;
class TOLMAlarmsWindow;
class TOLMPreferenceController;
class TOLMRunLoop;
class TOLMTimer;

// The alarm list's actions, its file and its one alarm timer: loads the list at
// launch, writes it after every change, hands new and edited alarms to the
// editor sheets, and delivers every alarm due at the armed instant.
class TOLMAlarmsController : public TOLMAlarmSheetRequestor {
 public:
  using Wrappers = std::vector<std::shared_ptr<TOLMAlarmFireTimeWrapper>>;

  // dataDirectory holds the file "alarms". Registers the set-up for the
  // did-finish-launching notification; creates the alarm window. Due alarms
  // go to alarmSink, problems to noticeSink (either may be null).
  TOLMAlarmsController(TOLMPreferenceController& prefs, TOLMRunLoop& loop, TOLMNotificationCenter& center,
                       std::string dataDirectory, TOLMAlarmSink* alarmSink = nullptr,
                       TOLMNoticeSink* noticeSink = nullptr);
  ~TOLMAlarmsController() override;
  TOLMAlarmsController(const TOLMAlarmsController&) = delete;
  TOLMAlarmsController& operator=(const TOLMAlarmsController&) = delete;

  // Outlets.
  void setAlarmSink(TOLMAlarmSink* sink) { alarmSink_ = sink; }
  void setNoticeSink(TOLMNoticeSink* sink) { noticeSink_ = sink; }
  void setSimpleAlarmControl(TOLMAlarmEditor* editor) { simpleAlarmControl_ = editor; }
  // Until one is set, the simple editor serves for both choices.
  void setAdvancedAlarmControl(TOLMAlarmEditor* editor) { advancedAlarmControl_ = editor; }
  // Told the alarm that rings next and when (none: no alarm will ring) each
  // time the list's timer is armed again.
  using NextAlarmObserver = std::function<void(const std::shared_ptr<TOLMAlarm>& alarm, const std::optional<TOLMDate>& fire)>;
  void setNextAlarmObserver(NextAlarmObserver observer) { nextAlarmObserver_ = std::move(observer); }
  QMainWindow* alarmsWindow() const;
  TOLMAlarmsWindow& window() const { return *window_; }
  TOLMAlarmsDataSource& dataSource() { return dataSource_; }
  const std::string& alarmsFilePath() const { return alarmsFile_.path(); }

  void setUpAlarmControl();

  // Actions of the alarm window; the sender is not used.
  void newAlarm(QObject* sender = nullptr);
  void editAlarm(QObject* sender = nullptr);
  void removeAlarm(QObject* sender = nullptr);
  void cloneAlarm(QObject* sender = nullptr);

  void alarmSheetDidEnd_returnCode_contextInfo(QWidget* sheet, int returnCode,
                                              const std::shared_ptr<TOLMAlarm>& contextInfo) override;

  // Start: the timer's user info (a TOLMDate) or, with no timer, now.
  void calculateNearestAlarms(TOLMTimer* timer = nullptr);
  void establishTimers();
  // A single-fire alarm has no fire time while its reference lies ahead; the
  // list looks again just after that reference, before anything else is due.
  void armReferenceWakeUp(const TOLMDate& start, const std::optional<TOLMDate>& nearestFire);
  void alarmShouldFire(TOLMTimer& timer);
  // The armed fire (at most one wrapper).
  const Wrappers& alarmsQueue() const { return alarmsQueue_; }

  // Writes the list at once. Failures are shown through the notice sink (and
  // on standard error) and returned.
  TOLMStatus saveAlarmsToFile();
  TOLMStatus loadAlarmsFromFile();

 private:
  void calculateNearestAlarmsFromDate(const TOLMDate& start);
  void clockDidChange(const TOLMClockChange& change);
  TOLMAlarmEditor* editorForSheet() const;
  void bringWindowToFront();
  void notice(const std::string& line) const;
  void listChanged();

  TOLMPreferenceController& prefs_;
  TOLMRunLoop& loop_;
  std::string dataDirectory_;
  TOLMAlarmSink* alarmSink_;
  TOLMNoticeSink* noticeSink_;

  NextAlarmObserver nextAlarmObserver_;
  TOLMAlarmEditor* advancedAlarmControl_ = nullptr;
  TOLMAlarmEditor* simpleAlarmControl_ = nullptr;
  // The editor whose sheet is open: its answer is the one to store, whatever
  // the preference says by the time the sheet closes.
  TOLMAlarmEditor* openEditor_ = nullptr;
  std::unique_ptr<TOLMAlarmsWindow> window_;
  TOLMAlarmsDataSource dataSource_;

  Wrappers alarmsQueue_;
  std::vector<TOLMOwnedTimer> timersQueue_;
  TOLMOwnedTimer rearmTimer_;
  // Wakes the search once a single-fire alarm's reference has passed.
  TOLMOwnedTimer referenceTimer_;
  // The start of the last search, as an instant: a zone change moves its
  // fields but not when it was.
  std::optional<double> lastStartInstant_;
  bool setUp_ = false;
  // After the data source: a save at destruction reads the list.
  TOLMDataFile alarmsFile_;

  TOLMObserverToken setUpObserver_;
  TOLMObserverToken clockObserver_;
};
