#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "dates/TOLMClock.h"
#include "dates/TOLMDate.h"
#include "events/TOLMNearestEventSearch.h"
#include "events/TOLMRepetitiveEvent-Easter.h"
#include "events/TOLMRepetitiveEvent.h"
#include "events/TOLMRepetitiveEventCreator.h"
#include "platform/TOLMDefaultsStore.h"
#include "platform/TOLMNotificationCenter.h"
#include "platform/TOLMVirtualRunLoop.h"
#include "preferences/TOLMPreferenceController.h"

namespace {

using Events = TOLMNearestEventSearch::Events;
using List = TOLMRepetitiveEvent::List;

TOLMDate at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  const std::int32_t f[6] = {y, mo, d, h, mi, s};
  return TOLMDate::initWithIntArray(f);
}

List some(std::mt19937& r, int lo, int hi, int most) {
  List out;
  for (int n = 1 + static_cast<int>(r() % static_cast<unsigned>(most)); n > 0; --n) {
    out.push_back(lo + static_cast<int>(r() % static_cast<unsigned>(hi - lo + 1)));
  }
  return out;
}

// A large personal list: every kind of rule, Easter among them, each with a
// time of notification and a message with counters; about one in eight falls
// on any given day.
Events userEvents(int count) {
  std::mt19937 r(2026);
  Events events;
  for (int i = 0; i < count; ++i) {
    std::shared_ptr<TOLMRepetitiveEvent> e;
    const std::optional<TOLMDate> first = at(1980 + static_cast<int>(r() % 40), 1 + static_cast<int>(r() % 12), 1);
    const unsigned kind = r() % 41;
    if (kind == 40) {
      e = TOLMRepetitiveEvent_Easter::initWithName_message_firstDate_lastDate("Easter", "", first, std::nullopt);
    } else {
      e = TOLMRepetitiveEvent::initWithName_message_firstDate_lastDate("Event " + std::to_string(i),
                                                                      "%Y years, %M months", first, std::nullopt);
      switch (kind % 4) {
        case 0:
          e->setDaysOfWeek_weeksOfMonth_monthsOfYear(some(r, 0, 6, 2), some(r, 1, 5, 3), some(r, 1, 12, 6));
          break;
        case 1:
          e->setDaysOfWeek_weeksOfYear(some(r, 0, 6, 2), some(r, 1, 53, 20));
          break;
        case 2:
          e->setDaysOfMonth_monthsOfYear(some(r, 1, 31, 4), some(r, 1, 12, 6));
          break;
        default:
          e->setDaysOfYear(some(r, 1, 366, 40));
          break;
      }
    }
    e->setTimeOfNotification(at(1981, 8, 11, static_cast<int>(r() % 24), static_cast<int>(r() % 4) * 15, 0));
    e->setNotifiesOfEventWithMessage(r() % 2 == 0);
    e->setNotifiesOfDateWithBeep(r() % 3 == 0);
    events.push_back(std::move(e));
  }
  return events;
}

// The event manager's whole search: today's and tomorrow's events, the group,
// one alarm per event with its message, the timer armed.
void BM_findNearestEvent(benchmark::State& state) {
  QTemporaryDir home;
  TOLMNotificationCenter center;
  TOLMVirtualRunLoop loop(center, at(2026, 3, 2, 9, 30).getDate());
  TOLMDefaultsStore store((home.path() + "/Vekkaro.plist").toStdString(), nullptr);
  TOLMPreferenceController prefs(store, loop, center);
  TOLMRepetitiveEventCreator creator(prefs, loop, center, home.path().toStdString());
  creator.dataSource().events() = userEvents(static_cast<int>(state.range(0)));
  std::size_t armed = 0;
  for (auto _ : state) {
    creator.findNearestEvent();
    armed += creator.nearestEvents().size();
  }
  benchmark::DoNotOptimize(armed);
}
BENCHMARK(BM_findNearestEvent)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The search alone, late in the day (the group is tomorrow's).
void BM_nearestGroupFrom_lateEvening(benchmark::State& state) {
  const Events events = userEvents(static_cast<int>(state.range(0)));
  const TOLMDate start = at(2026, 3, 2, 23, 50);
  for (auto _ : state) benchmark::DoNotOptimize(TOLMNearestEventSearch::nearestGroupFrom(events, start));
}
BENCHMARK(BM_nearestGroupFrom_lateEvening)->Arg(1000)->Unit(benchmark::kMicrosecond);

// A machine that slept for a week: what came due, each event once.
void BM_dueBetween_aWeek(benchmark::State& state) {
  const Events events = userEvents(static_cast<int>(state.range(0)));
  const TOLMDate from = at(2026, 3, 2, 9, 30);
  const TOLMDate through = at(2026, 3, 9, 9, 30);
  for (auto _ : state) benchmark::DoNotOptimize(TOLMNearestEventSearch::dueBetween(events, from, through));
}
BENCHMARK(BM_dueBetween_aWeek)->Arg(1000)->Unit(benchmark::kMillisecond);

// What the month grid asks for one month: eventsMatchingDate for 42 days.
void BM_eventsMatchingDate_monthGrid(benchmark::State& state) {
  const Events events = userEvents(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::size_t found = 0;
    for (int d = 0; d < 42; ++d) found += TOLMNearestEventSearch::eventsMatchingDate(events, at(2026, 3, 1 + d)).size();
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(BM_eventsMatchingDate_monthGrid)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
