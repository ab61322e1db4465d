#pragma once

#include <memory>

class TOLMAlarm;

// Told when an alarm starts and stops ringing in the firing queue, whichever
// subsystem sent it (the alarm list, the calendar, the events), and when a
// snooze begins or ends. Calls come from the loop, after the queue changed.
class TOLMFiringQueueObserver {
 public:
  virtual ~TOLMFiringQueueObserver() = default;
  // Once per arrival: an alarm already ringing that arrives again is told again.
  virtual void alarmEnteredQueue(const std::shared_ptr<TOLMAlarm>& alarm) = 0;
  // Once when the alarm has gone (expired, or all were stopped), however often it arrived.
  virtual void alarmLeftQueue(const std::shared_ptr<TOLMAlarm>& alarm) = 0;
  virtual void queueSnoozeChanged(bool snoozed) { (void)snoozed; }
};
