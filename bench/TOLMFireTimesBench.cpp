/*
 * Times the alarm fire-date search over ten thousand seeded alarms of all three kinds: the nearest
 * fires over all alarms, the same search right after the zone cache is dropped, and one fire per
 * alarm asked alarm by alarm. The zone is set to America/New_York before any benchmark runs, and
 * every start lies on 1 March 2026, so searches cross that zone's March change to daylight saving.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <random>
#include <vector>

#include "alarms/TOLMAlarm.h"
#include "alarms/TOLMAlarmFireDates.h"
#include "dates/TOLMLocalTimeCache.h"
#include "dates/TOLMDate.h"

namespace {

// A namespace-scope initialiser runs during static initialisation, before any benchmark, so every
// local time is read in the same zone.
const bool kZoneSet = [] {
  ::setenv("TZ", "America/New_York", 1);
  ::tzset();
  return true;
}();

TOLMDate at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  const std::int32_t f[6] = {y, mo, d, h, mi, s};
  return TOLMDate::initWithIntArray(f);
}

// A date some days around 2026-03-01, whole minutes.
TOLMDate around(std::mt19937& r, int daysBefore, int daysAfter) {
  // offset runs from -daysBefore to daysAfter; when it leaves March the day field itself is out of
  // range, e.g. offset -5 gives day -4.
  const int offset = static_cast<int>(r() % static_cast<unsigned>(daysBefore + daysAfter + 1)) - daysBefore;
  return at(2026, 3, 1 + offset, static_cast<int>(r() % 24), static_cast<int>(r() % 60)).makeCopy();
}

// All three kinds, alone and combined, with and without windows; fixed seed.
TOLMAlarmFireDates::Alarms mixedAlarms(int count) {
  // A fixed seed, so each run searches the same alarms.
  std::mt19937 r(4242);
  const auto chance = [&r](unsigned percent) { return r() % 100 < percent; };
  TOLMAlarmFireDates::Alarms alarms;
  for (int i = 0; i < count; ++i) {
    auto a = std::make_shared<TOLMAlarm>();
    a->setSpecificFireEnabled(false);
    a->setSetEnabled(false);
    // kind 0 to 3 makes a set alarm, 4 to 6 periodic, 7 to 9 specific; with second, about one in
    // five, set alarms also get a periodic rule, periodic ones a specific list, specific ones a
    // set rule.
    const unsigned kind = r() % 10;
    const bool second = chance(20);
    if (kind < 4 || (second && kind >= 7)) {
      std::int32_t months[12];
      std::int32_t days[7];
      const bool allMonths = chance(70);
      for (auto& m : months) m = allMonths || chance(40) ? 1 : 0;
      for (auto& d : days) d = chance(60) ? 1 : 0;
      // Forcing one weekday and one month on keeps every set rule able to select some day.
      days[r() % 7] = 1;
      months[r() % 12] = 1;
      std::vector<TOLMDate> times;
      // One to three set times, carrying only hour and minute; year, month and day are zero.
      for (int t = 1 + static_cast<int>(r() % 3); t > 0; --t) times.push_back(at(0, 0, 0, static_cast<int>(r() % 24), static_cast<int>(r() % 60)));
      a->setMonths(months);
      a->setDays(days);
      a->setSetTimes(times);
      a->setSetEnabled(true);
    }
    if ((kind >= 4 && kind < 7) || (second && kind < 4)) {
      static const int kMinutes[] = {15, 60, 90, 24 * 60, 7 * 24 * 60};
      const int minutes = kMinutes[r() % 5];
      // The interval as days, hours and minutes: 90 gives 0, 1, 30; 10,080 gives 7, 0, 0.
      a->setIntervalDate(at(0, 0, minutes / 1440, minutes / 60 % 24, minutes % 60));
      a->setReferenceDate(around(r, 60, 5));
      if (chance(20)) {
        // One periodic alarm in five fires once; the rest repeat.
        a->setSingleFireEnabled(true);
      } else {
        a->setMultipleFireEnabled(true);
      }
    }
    if (kind >= 7 || (second && kind >= 4 && kind < 7)) {
      std::vector<TOLMDate> dates;
      for (int d = 1 + static_cast<int>(r() % 8); d > 0; --d) dates.push_back(around(r, 60, 60));
      a->setSpecificFireDates(dates);
      a->setSpecificFireEnabled(true);
    }
    // About a quarter get a fire-after bound from 10 days before to 20 after, and independently
    // about a quarter a fire-before bound from 0 to 40 days after.
    if (chance(25)) {
      a->setFireAfterEnabled(true);
      a->setFireAfterDate(around(r, 10, 20));
    }
    if (chance(25)) {
      a->setFireBeforeEnabled(true);
      a->setFireBeforeDate(around(r, 0, 40));
    }
    alarms.push_back(std::move(a));
  }
  return alarms;
}

// The scheduler's question: the single nearest fire over all alarms.
void BM_nearestFireWrappers_10000(benchmark::State& state) {
  // The alarms are built before timing; only the search is timed.
  const TOLMAlarmFireDates::Alarms alarms = mixedAlarms(10000);
  const TOLMDate start = at(2026, 3, 1, 9, 13, 27);
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        TOLMAlarmFireDates::nearestFireWrappersForAlarms_count_date(alarms, static_cast<int>(state.range(0)), start));
  }
}
BENCHMARK(BM_nearestFireWrappers_10000)->Arg(1)->Arg(30)->Unit(benchmark::kMillisecond);

// The same right after a zone change, when every day's offsets are read anew.
void BM_nearestFireWrappers_10000_newZone(benchmark::State& state) {
  const TOLMAlarmFireDates::Alarms alarms = mixedAlarms(10000);
  const TOLMDate start = at(2026, 3, 1, 9, 13, 27);
  for (auto _ : state) {
    // Dropping the cache in every iteration makes each search read the day offsets again.
    TOLMLocalTimeCache::zoneDidChange();
    benchmark::DoNotOptimize(TOLMAlarmFireDates::nearestFireWrappersForAlarms_count_date(alarms, 1, start));
  }
}
BENCHMARK(BM_nearestFireWrappers_10000_newZone)->Unit(benchmark::kMillisecond);

// The alarm list's column: one fire per alarm, one call each.
void BM_nearestFiresPerAlarm_10000(benchmark::State& state) {
  const TOLMAlarmFireDates::Alarms alarms = mixedAlarms(10000);
  const TOLMDate start = at(2026, 3, 1, 9, 13, 27);
  for (auto _ : state) {
    for (const auto& a : alarms) {
      // One call per alarm, so the per-call setup is paid ten thousand times per iteration.
      benchmark::DoNotOptimize(TOLMAlarmFireDates::nearestFiresAfterDate_ForAlarm_count(start, *a, 1));
    }
  }
}
BENCHMARK(BM_nearestFiresPerAlarm_10000)->Unit(benchmark::kMillisecond);

}  // namespace
