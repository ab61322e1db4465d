/*
 * Gives the date table the set-time order and the set-time text. Only the time of day counts, so
 * two dates on different days with the same time sort as equal.
 */
#include "editors/TOLMSetDataSource.h"

int timeArraySort(const TOLMDate& a, const TOLMDate& b, void*) {
  const int order = a.compareWithDate_atIndex(b, 3);
  // Whatever the size of order, the result is only -1, 0 or 1.
  return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

std::vector<TOLMDate>& TOLMSetDataSource::setDates() { return dates(); }

void TOLMSetDataSource::setSetDates(const std::vector<TOLMDate>& dates) { replaceDates(dates); }

// The cell shows only the time of day, to match the order.
std::string TOLMSetDataSource::textForDate(const TOLMDate& date) const { return date.timeString(); }

int TOLMSetDataSource::compareDates(const TOLMDate& a, const TOLMDate& b) const { return timeArraySort(a, b); }
