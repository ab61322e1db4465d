/*
 * Fills in the date table's hooks for specific dates: text comes from convertToString, order from
 * compareWithDate, and the list accessors pass through to the base's storage.
 */
#include "editors/TOLMSpecificDataSource.h"

std::vector<TOLMDate>& TOLMSpecificDataSource::specificDates() { return dates(); }

void TOLMSpecificDataSource::setSpecificDates(const std::vector<TOLMDate>& dates) { replaceDates(dates); }

std::string TOLMSpecificDataSource::textForDate(const TOLMDate& date) const { return date.convertToString(); }

int TOLMSpecificDataSource::compareDates(const TOLMDate& a, const TOLMDate& b) const { return a.compareWithDate(b); }
