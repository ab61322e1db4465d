#pragma once

#include <string>

#include "base/TOLMResult.h"
#include "dates/TOLMDate.h"

// The formatter of the time-of-day columns (the event table, the date
// inspector's times): reads what timeString prints ("9:05:00") and whatever
// else the date parser reads ("09:05", "9:05 pm", "noon", a full date-time),
// and prints a time back as timeString, which dateForString reads alone and
// after a date ("3/2/2026 9:05:00").
class TOLMTimeFormatter {
 public:
  // getObjectValue:forString:errorDescription: the date-time the text names
  // (a bare time is on the current day), or why it names none.
  TOLMResult<TOLMDate> getObjectValue_forString(const std::string& text) const;
  // stringForObjectValue: the time of day as timeString.
  std::string stringForObjectValue(const TOLMDate& value) const;
  // The typed text as the time to store: parsed, printed, read back with
  // dateForString, so a stored time always prints the way it was shown.
  TOLMResult<TOLMDate> timeForString(const std::string& text) const;
};
