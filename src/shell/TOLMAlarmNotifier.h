#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "firing/TOLMFiringQueueObserver.h"
#include "platform/TOLMDesktopNotifications.h"
#include "platform/TOLMOwnedTimer.h"

class TOLMAlarm;
class TOLMAlarmFiringQueue;
class TOLMRunLoop;

// Shows every ringing alarm (from the alarm list, the calendar or the events)
// as a desktop notification: its name and message, critical, with Snooze and
// Stop, which do what the message window's buttons do. The notification is
// withdrawn when the alarm leaves the queue. A service that closes a
// notification when an action is chosen gets it again when a snooze ends and
// the alarm rings on.
class TOLMAlarmNotifier : public TOLMFiringQueueObserver {
 public:
  static constexpr const char* snoozeAction = "snooze";
  static constexpr const char* stopAction = "stop";

  TOLMAlarmNotifier(TOLMAlarmFiringQueue& queue, TOLMRunLoop& loop, std::unique_ptr<TOLMDesktopNotifications> service);
  ~TOLMAlarmNotifier() override;
  TOLMAlarmNotifier(const TOLMAlarmNotifier&) = delete;
  TOLMAlarmNotifier& operator=(const TOLMAlarmNotifier&) = delete;

  void alarmEnteredQueue(const std::shared_ptr<TOLMAlarm>& alarm) override;
  void alarmLeftQueue(const std::shared_ptr<TOLMAlarm>& alarm) override;
  void queueSnoozeChanged(bool snoozed) override;

  // What an alarm is shown as; icon: a theme name or a file.
  static TOLMDesktopNotifications::Notification notificationFor(const TOLMAlarm& alarm, const QString& icon);
  // "vekkaro" from the icon theme once installed, else the SVG shipped beside the program.
  static QString applicationIcon();

  // The ids shown now, for tests.
  std::vector<uint> shownIds() const;

 private:
  struct Shown {
    std::shared_ptr<TOLMAlarm> alarm;
    uint id = 0;            // 0 while the service has not answered, or once it closed it
    unsigned serial = 0;    // tells an answer for this showing from one for an earlier
    bool posting = false;
  };

  void post(Shown& shown);
  Shown* find(const std::shared_ptr<TOLMAlarm>& alarm);
  void actionInvoked(uint id, const QString& key);
  void closedByService(uint id);
  void showAgainWhatStillRings();

  TOLMAlarmFiringQueue& queue_;
  TOLMRunLoop& loop_;
  std::unique_ptr<TOLMDesktopNotifications> service_;
  QString icon_;
  std::vector<Shown> shown_;
  unsigned nextSerial_ = 1;
  TOLMOwnedTimer showAgain_;
};
