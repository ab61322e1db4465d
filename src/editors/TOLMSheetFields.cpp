/*
 * Reads the text fields of the editor sheets as numbers and dates.
 */
#include "editors/TOLMSheetFields.h"

#include <climits>

// Leading and trailing blanks are trimmed, then an optional sign and ASCII digits are read up to
// the first other character. For example, "12abc" gives 12, "" and "-" give 0, and more digits
// than fit clamp to INT_MAX or INT_MIN.
std::int32_t TOLMSheetFields::intValue(const QString& text) {
  const QString trimmed = text.trimmed();
  qsizetype i = 0;
  bool negative = false;
  if (i < trimmed.size() && (trimmed[i] == QLatin1Char('-') || trimmed[i] == QLatin1Char('+'))) {
    negative = trimmed[i] == QLatin1Char('-');
    ++i;
  }
  long long value = 0;
  for (; i < trimmed.size() && trimmed[i].isDigit() && trimmed[i].unicode() < 128; ++i) {
    value = value * 10 + (trimmed[i].unicode() - '0');
    if (value > INT_MAX) {
      // A negative value stops at -INT_MIN, so the negation below gives exactly INT_MIN.
      value = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
      break;
    }
  }
  return static_cast<std::int32_t>(negative ? -value : value);
}

std::optional<TOLMDate> TOLMSheetFields::dateForText(const QString& text) {
  const std::string trimmed = text.trimmed().toStdString();
  // Blank text gives no date at all, as opposed to an unreadable one.
  if (trimmed.empty()) return std::nullopt;
  return dateForString(trimmed);
}

bool TOLMSheetFields::isUnreadable(const TOLMDate& date) {
  // All three parts must be zero; any date with one part set counts as readable.
  return date.year() == 0 && date.month() == 0 && date.day() == 0;
}
