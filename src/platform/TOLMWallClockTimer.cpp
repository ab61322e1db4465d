#include "platform/TOLMWallClockTimer.h"

#include <algorithm>
#include <cmath>

#include "dates/TOLMCivilCalendar.h"
#include "dates/TOLMLocalTime.h"
#include "platform/TOLMRunLoop.h"

namespace {

constexpr std::int64_t kMinute = 60;
constexpr std::int64_t kDay = 86400;
// Keeps the arithmetic below far from overflow for any double a clock gives.
constexpr double kLimit = 1e15;

std::int64_t wholeSecondOf(double instant) {
  return static_cast<std::int64_t>(std::floor(std::clamp(instant, -kLimit, kLimit)));
}

}  // namespace

TOLMWallClockTimer::TOLMWallClockTimer(TOLMRunLoop& loop) : loop_(loop) {
  clockObserver_ = loop_.notificationCenter().addObserver(TOLMRunLoop::clockDidChangeNotification, nullptr,
                                                          [this](const TOLMNotification&) { clockDidChange(); });
}

TOLMWallClockTimer::~TOLMWallClockTimer() = default;

double TOLMWallClockTimer::nextMinuteAfter(double now) {
  const std::int64_t second = wholeSecondOf(now);
  const std::int64_t offset = TOLMLocalTime::offsetAt(second);
  const std::int64_t next = (TOLMCivilCalendar::floorDiv(second + offset, kMinute) + 1) * kMinute - offset;
  if (TOLMLocalTime::offsetAt(next) == offset) return static_cast<double>(next);
  // The offset changes first; the clock shows another minute from that instant.
  std::int64_t lo = second;
  std::int64_t hi = next;
  while (hi - lo > 1) {
    const std::int64_t mid = lo + (hi - lo) / 2;
    if (TOLMLocalTime::offsetAt(mid) == offset) {
      lo = mid;
    } else {
      hi = mid;
    }
  }
  return static_cast<double>(hi);
}

double TOLMWallClockTimer::secondAfterNextMidnightAfter(double now) {
  std::int64_t probe = wholeSecondOf(now);
  // Once more at most: a midnight that occurs twice resolves to the earlier
  // instant, which may already be behind.
  for (int tries = 0; tries < 3; ++tries) {
    const std::int64_t day = TOLMCivilCalendar::floorDiv(TOLMLocalTime::localSecondsForInstant(probe), kDay);
    // A skipped midnight resolves to the first instant after the gap.
    const std::int64_t midnight = TOLMLocalTime::resolve((day + 1) * kDay).instant;
    if (static_cast<double>(midnight + 1) > now) return static_cast<double>(midnight + 1);
    probe = midnight + 1;
  }
  return static_cast<double>(probe) + static_cast<double>(kDay);
}

std::int64_t TOLMWallClockTimer::periodAt(double instant) const {
  const std::int64_t local = TOLMLocalTime::localSecondsForInstant(wholeSecondOf(instant));
  return TOLMCivilCalendar::floorDiv(local, kind_ == Kind::EveryMidnight ? kDay : kMinute);
}

void TOLMWallClockTimer::fireEveryMinute(Action action) { start(Kind::EveryMinute, std::move(action)); }

void TOLMWallClockTimer::fireEveryMidnight(Action action) { start(Kind::EveryMidnight, std::move(action)); }

void TOLMWallClockTimer::fireAt(double instant, Action action) {
  instant_ = instant;
  start(Kind::Once, std::move(action));
}

void TOLMWallClockTimer::start(Kind kind, Action action) {
  kind_ = kind;
  action_ = std::move(action);
  armFromNow();
}

void TOLMWallClockTimer::cancel() {
  timer_.cancel();
  kind_ = Kind::Idle;
  action_ = nullptr;
}

std::optional<double> TOLMWallClockTimer::fireDate() const {
  if (!timer_.isPending()) return std::nullopt;
  return timer_->fireDate();
}

void TOLMWallClockTimer::armFromNow() {
  const double now = loop_.now();
  double next = now;
  switch (kind_) {
    case Kind::Idle:
      timer_.cancel();
      return;
    case Kind::EveryMinute:
      next = nextMinuteAfter(now);
      break;
    case Kind::EveryMidnight:
      next = secondAfterNextMidnightAfter(now);
      break;
    case Kind::Once:
      next = instant_;
      break;
  }
  armedPeriod_ = periodAt(now);
  timer_ = loop_.scheduledTimerWithTimeInterval(
      std::max(next - now, 0.0), [this](TOLMTimer&) { fired(); }, {}, false);
}

void TOLMWallClockTimer::fired() {
  // Copied: the action may destroy this object.
  Action action = action_;
  if (kind_ == Kind::Once) {
    kind_ = Kind::Idle;
    action_ = nullptr;
  } else {
    // Armed before the action runs, so an action that cancels or re-arms wins.
    armFromNow();
  }
  if (action) action();
}

void TOLMWallClockTimer::clockDidChange() {
  switch (kind_) {
    case Kind::Idle:
      return;
    case Kind::Once:
      // The loop may have moved the timer as if it were an interval.
      armFromNow();
      return;
    case Kind::EveryMinute:
    case Kind::EveryMidnight:
      if (periodAt(loop_.now()) != armedPeriod_) {
        // What the action shows is out of date: run it at the next pass; it re-arms from there.
        timer_ = loop_.scheduledTimerWithTimeInterval(0.0, [this](TOLMTimer&) { fired(); }, {}, false);
      } else {
        armFromNow();
      }
      return;
  }
}
