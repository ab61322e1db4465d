#pragma once

#include <vector>

#include "editors/TOLMDateTableDataSource.h"

// The advanced editor's specific fire dates: full dates and times, shown as
// convertToString and kept in ascending order after every add or edit.
class TOLMSpecificDataSource : public TOLMDateTableDataSource {
 public:
  using TOLMDateTableDataSource::TOLMDateTableDataSource;

  // The working list itself.
  std::vector<TOLMDate>& specificDates();
  void setSpecificDates(const std::vector<TOLMDate>& dates);

 protected:
  std::string textForDate(const TOLMDate& date) const override;
  int compareDates(const TOLMDate& a, const TOLMDate& b) const override;
};
