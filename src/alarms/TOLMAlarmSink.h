#pragma once

#include <memory>

class TOLMAlarm;

// Where an alarm that is due goes to ring. The firing queue is the one sink;
// the alarm list, the date inspector and the event manager hand their due
// alarms to it.
class TOLMAlarmSink {
 public:
  virtual ~TOLMAlarmSink() = default;
  virtual void addAlarmToQueue(std::shared_ptr<TOLMAlarm> alarm) = 0;
};
