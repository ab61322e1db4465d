#pragma once

#include <vector>

#include "editors/TOLMDateTableDataSource.h"

// Orders set times by time of day: hour, then minute, then second; the date
// part plays no role. -1, 0 or 1. The context is not used.
int timeArraySort(const TOLMDate& a, const TOLMDate& b, void* context = nullptr);

// The advanced editor's set times: only the time of day counts, shown as
// timeString and kept in time-of-day order after every add or edit.
class TOLMSetDataSource : public TOLMDateTableDataSource {
 public:
  using TOLMDateTableDataSource::TOLMDateTableDataSource;

  // The working list itself.
  std::vector<TOLMDate>& setDates();
  void setSetDates(const std::vector<TOLMDate>& dates);

 protected:
  std::string textForDate(const TOLMDate& date) const override;
  int compareDates(const TOLMDate& a, const TOLMDate& b) const override;
};
