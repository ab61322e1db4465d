#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "alarms/TOLMAlarmSink.h"
#include "firing/TOLMFiringQueueObserver.h"
#include "firing/TOLMFiringServices.h"
#include "platform/TOLMNoticeSink.h"
#include "platform/TOLMNotificationCenter.h"
#include "platform/TOLMOwnedTimer.h"
#include "preferences/TOLMPreferenceSetUp.h"

class QObject;
class TOLMAlarm;
class TOLMAlarmMessageLog;
class TOLMCommandLauncher;
class TOLMMessageWindow;
class TOLMPreferenceController;
class TOLMRamp;
class TOLMRunLoop;
class TOLMTimer;

// Where every firing alarm ends: logs and speaks its message, plays the songs
// of the firing alarms in turn, snoozes, drops each alarm after its expiry,
// and launches its commands. One for the whole program.
class TOLMAlarmFiringQueue : public TOLMAlarmSink, public TOLMNoticeSink, public TOLMPreferenceSetUp {
 public:
  // Registers setUpQueue for the did-finish-launching notification.
  TOLMAlarmFiringQueue(TOLMPreferenceController& prefs, TOLMRunLoop& loop, TOLMNotificationCenter& center,
                       TOLMFiringServices services);
  ~TOLMAlarmFiringQueue() override;
  TOLMAlarmFiringQueue(const TOLMAlarmFiringQueue&) = delete;
  TOLMAlarmFiringQueue& operator=(const TOLMAlarmFiringQueue&) = delete;

  void setUpQueue();
  // The one entry for alarms, calendar alarms and event notifications.
  void addAlarmToQueue(std::shared_ptr<TOLMAlarm> alarm) override;

  // Actions of the message window; the sender is ignored.
  void snooze(QObject* sender = nullptr);
  void killAlarms(QObject* sender = nullptr);
  void clearLog(QObject* sender = nullptr);

  // After a music preference changed.
  void applyPrefChanges() override;
  // After a message preference changed: the whole log takes the font and colour.
  void setUpMessages() override;
  // Appends a plain line to the log and shows the message window.
  void showNotice(const std::string& line) override;

  std::shared_ptr<TOLMAlarm> currentAlarm() const { return currentAlarm_; }
  // The firing alarms in arrival order; one alarm may stand here more than once.
  const std::vector<std::shared_ptr<TOLMAlarm>>& alarmQueue() const { return alarmQueue_; }
  bool isSnoozed() const;
  // The instant the snooze ends (wall-clock seconds), when snoozed.
  std::optional<double> snoozeEnds() const;
  TOLMMessageWindow& messageWindow();
  TOLMAlarmMessageLog& messageLog();

  // Observers are not owned; one must be removed before it goes.
  void addQueueObserver(TOLMFiringQueueObserver* observer);
  void removeQueueObserver(TOLMFiringQueueObserver* observer);

 private:
  void ensureWindow();
  void displayAlarmMessage(const TOLMAlarm& alarm);
  void startPlayingSongForAlarm(const std::shared_ptr<TOLMAlarm>& alarm);
  void checkIfCurrentSongHasExpired();
  void startSongAfterDelay();
  void killAlarmAfterDelay(TOLMTimer& timer);
  void snoozeSongsForXMinutes(float minutes);
  void unSnoozeAlarm();
  void armUnSnooze(double seconds, double snoozeLength);
  void killAllSongs();
  void toggleSpecialMovieControls(bool on);
  // The alarm after current in the rotation that is not the one leaving, if any.
  std::shared_ptr<TOLMAlarm> nextAlarmAfter(const std::shared_ptr<TOLMAlarm>& leaving) const;
  TOLMOwnedTimer expiryTimerFor(const std::shared_ptr<TOLMAlarm>& alarm);
  // While snoozed no alarm expires: each gets its whole expiry again when the snooze ends.
  void suspendExpiries();
  void resumeExpiries();
  void showSnoozeState();
  void tellAlarmsLeft(const std::vector<std::shared_ptr<TOLMAlarm>>& alarms);

  // Once per spell of firing: the queue forgets them when it empties.
  void reportProblemOnce(const std::string& line);
  void reportProblem(const std::string& line);
  void forgetProblemsIfIdle();

  TOLMPreferenceController& prefs_;
  TOLMRunLoop& loop_;
  TOLMFiringServices services_;
  std::unique_ptr<TOLMCommandLauncher> launcher_;
  std::unique_ptr<TOLMRamp> volumeRamp_;
  std::unique_ptr<TOLMRamp> speedRamp_;
  std::unique_ptr<TOLMMessageWindow> window_;
  std::unique_ptr<TOLMAlarmMessageLog> log_;

  // One per arrival: the alarm and its pending expiry (none while snoozed).
  struct Arrival {
    std::shared_ptr<TOLMAlarm> alarm;
    TOLMOwnedTimer expiry;
  };

  std::shared_ptr<TOLMAlarm> currentAlarm_;
  // The alarm whose song ended and whose pause the song starter waits out.
  std::shared_ptr<TOLMAlarm> pausingAlarm_;
  std::vector<std::shared_ptr<TOLMAlarm>> alarmQueue_;
  std::vector<Arrival> alarmKillingTimers_;
  TOLMOwnedTimer unSnoozeTimer_;
  double runningSnoozeSeconds_ = 0.0;  // the snooze length in effect
  TOLMOwnedTimer songStarterTimer_;
  TOLMOwnedTimer songChecker_;
  TOLMOwnedTimer enginePreparer_;
  std::string playingAlarmName_;
  std::set<std::string> reportedProblems_;
  std::vector<TOLMFiringQueueObserver*> queueObservers_;
  bool toldSnoozed_ = false;
  TOLMObserverToken setUpObserver_;
};
