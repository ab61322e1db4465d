/*
 * Test helpers that build TOLMDate values from six integer fields, turn dates back into
 * fixed-width text so results compare as strings, prepare an alarm with both fire modes off,
 * select its month and weekday schedule, and swap the global clock source. ClockScope installs a
 * source when constructed, lets tests move time with set, and installs an empty source when
 * destroyed.
 */
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "alarms/TOLMAlarm.h"
#include "dates/TOLMClock.h"
#include "dates/TOLMDate.h"
#include "dates/TOLMUtcInstant.h"

// Small builders shared by the alarm and event rule tests.
namespace rules_test {

using Fields = std::array<std::int32_t, 6>;

inline TOLMDate at(std::int32_t y, std::int32_t mo, std::int32_t d, std::int32_t h = 0, std::int32_t mi = 0,
                   std::int32_t s = 0) {
  // Field order is year, month, day, hour, minute, second; at(2005, 7, 4, 9, 5) leaves seconds at
  // 0.
  const std::int32_t f[6] = {y, mo, d, h, mi, s};
  return TOLMDate::initWithIntArray(f);
}

// Year, month and day are all zero, so only the clock fields carry meaning.
inline TOLMDate timeOfDay(std::int32_t h, std::int32_t mi, std::int32_t s = 0) { return at(0, 0, 0, h, mi, s); }

inline Fields fieldsOf(const TOLMDate& d) {
  Fields f;
  // Reads exactly six entries through arrayReference, in the same order at() wrote them.
  for (int i = 0; i < 6; ++i) f[static_cast<std::size_t>(i)] = d.arrayReference()[i];
  return f;
}

inline std::string text(const TOLMDate& d) {
  const Fields f = fieldsOf(d);
  char buffer[64];
  // Zero padding gives each date one fixed spelling, e.g. at(2005, 7, 4, 9, 5) prints "2005-07-04
  // 09:05:00".
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", f[0], f[1], f[2], f[3], f[4], f[5]);
  return buffer;
}

inline std::vector<std::string> texts(const std::vector<TOLMDate>& dates) {
  std::vector<std::string> out;
  for (const TOLMDate& d : dates) out.push_back(text(d));
  return out;
}

// An empty optional prints "none", so a missing result shows up plainly in a failed comparison.
inline std::string text(const std::optional<TOLMDate>& d) { return d ? text(*d) : std::string("none"); }

inline double utc(std::int64_t y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  // Returns the instant as a double, the unit that ClockScope holds and serves.
  return TOLMUtcInstant(y, mo, d, h, mi, s);
}

// An alarm with nothing on: each test switches on what it exercises.
inline std::shared_ptr<TOLMAlarm> blankAlarm() {
  auto alarm = std::make_shared<TOLMAlarm>();
  alarm->setSpecificFireEnabled(false);
  alarm->setSetEnabled(false);
  return alarm;
}

// months: 1..12; weekdays: 0 Sunday .. 6 Saturday.
inline void selectSet(TOLMAlarm& alarm, std::initializer_list<int> months, std::initializer_list<int> weekdays,
                      std::vector<TOLMDate> times) {
  // Zero-initialised, so every month or weekday not listed stays off.
  std::int32_t m[12] = {};
  std::int32_t d[7] = {};
  // Months are 1-based, so they are shifted down by one; weekdays are used as indices as given,
  // and listing a value twice just sets the same flag again.
  for (int month : months) m[month - 1] = 1;
  for (int weekday : weekdays) d[weekday] = 1;
  alarm.setMonths(m);
  alarm.setDays(d);
  alarm.setSetTimes(std::move(times));
  // Enabled last, once months, days and times are all in place.
  alarm.setSetEnabled(true);
}

inline const std::initializer_list<int> kAllMonths = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
inline const std::initializer_list<int> kAllWeekdays = {0, 1, 2, 3, 4, 5, 6};

// Installs a clock for the lifetime of the object, as a run loop does.
class ClockScope {
 public:
  // The instant lives in a shared_ptr so the installed lambda and set() read and write the same
  // value.
  explicit ClockScope(double start) : now_(std::make_shared<double>(start)) {
    std::shared_ptr<double> now = now_;
    // The lambda captures a copy of the shared_ptr rather than this, so it keeps the value alive
    // for as long as the clock holds it.
    TOLMClock::setSource([now] { return *now; });
  }
  // Copying is deleted so that only one object ever resets the source.
  ~ClockScope() { TOLMClock::setSource({}); }
  ClockScope(const ClockScope&) = delete;
  ClockScope& operator=(const ClockScope&) = delete;
  void set(double instant) { *now_ = instant; }
  double now() const { return *now_; }

 private:
  std::shared_ptr<double> now_;
};

}  // namespace rules_test
