#pragma once

#include <cstdint>

// The instant of a UTC date-time, computed apart from the code under test.
inline double TOLMUtcInstant(std::int64_t y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  const std::int64_t yy = y - (mo <= 2 ? 1 : 0);
  const std::int64_t era = (yy >= 0 ? yy : yy - 399) / 400;
  const std::int64_t yoe = yy - era * 400;
  const std::int64_t doy = (153 * ((mo + 9) % 12) + 2) / 5 + d - 1;
  const std::int64_t days = era * 146097 + yoe * 365 + yoe / 4 - yoe / 100 + doy - 719468;
  return static_cast<double>(days * 86400 + h * 3600 + mi * 60 + s);
}
