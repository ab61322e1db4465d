#pragma once

#include <QString>
#include <cstdint>
#include <optional>

#include "dates/TOLMDate.h"

// How the alarm sheets read their text fields.
class TOLMSheetFields {
 public:
  // The leading whole number of the text, 0 when it does not begin with one
  // (clamped to 32 bits).
  static std::int32_t intValue(const QString& text);
  // No date for empty or blank text, the all-zero date for text that is not a date.
  static std::optional<TOLMDate> dateForText(const QString& text);
  // The all-zero date the parser gives for text it cannot read: every date
  // it reads has a month.
  static bool isUnreadable(const TOLMDate& date);
};
