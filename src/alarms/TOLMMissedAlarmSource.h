#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "dates/TOLMDate.h"

// One fire time that passed while the program was not running.
struct TOLMMissedFire {
  std::string name;
  std::string message;
  TOLMDate fireDate;  // as the wall clock showed it
  double instant = 0.0;
};

// Whatever would have rung at a time (the alarm list, the calendar's day
// alarms, the event notifications) tells which of its fire times fell in a
// span of time, so the program can list what it missed while it was not
// running.
class TOLMMissedAlarmSource {
 public:
  virtual ~TOLMMissedAlarmSource() = default;
  // The earliest fires at most `limit` of them, whose instants f satisfy
  // from < f <= to, in ascending order (fires at one instant in the source's
  // own order).
  virtual std::vector<TOLMMissedFire> firesBetween(double from, double to, std::size_t limit) const = 0;
};
