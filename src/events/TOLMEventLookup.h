#pragma once

#include <memory>
#include <vector>

#include "dates/TOLMDate.h"
#include "events/TOLMRepetitiveEvent.h"

// Answers which of the user's repeating events fall on a date: the month grid
// asks it for every day it shows, the event manager answers.
class TOLMEventLookup {
 public:
  virtual ~TOLMEventLookup() = default;
  // The events, in list order, whose rule occurs on date (its time of day
  // takes part in the active-window test).
  virtual std::vector<std::shared_ptr<TOLMRepetitiveEvent>> eventsMatchingDate(const TOLMDate& date) const = 0;
};
