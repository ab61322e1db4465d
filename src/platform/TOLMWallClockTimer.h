#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "platform/TOLMNotificationCenter.h"
#include "platform/TOLMOwnedTimer.h"

class TOLMRunLoop;

// A timer set by the wall clock rather than by an interval: at every whole
// minute, one second after every local midnight, or once at an instant. It
// follows the clock-did-change notification: after a step or a zone change
// the next minute or midnight is computed anew from the new time, and when the
// local minute (or day) it was armed in is no longer the current one, the
// action also runs at the next pass, so a display of the time or the date is
// right at once instead of at the next boundary. An instant stays that
// instant whichever way the clock moves. Destroying the timer cancels it.
class TOLMWallClockTimer {
 public:
  using Action = std::function<void()>;

  explicit TOLMWallClockTimer(TOLMRunLoop& loop);
  ~TOLMWallClockTimer();
  // The clock observer refers to this object.
  TOLMWallClockTimer(const TOLMWallClockTimer&) = delete;
  TOLMWallClockTimer& operator=(const TOLMWallClockTimer&) = delete;

  // Each replaces whatever was armed before.
  void fireEveryMinute(Action action);
  void fireEveryMidnight(Action action);
  // Once; an instant already past fires at the next pass.
  void fireAt(double instant, Action action);
  void cancel();

  bool isPending() const { return timer_.isPending(); }
  // The instant of the next fire, if armed.
  std::optional<double> fireDate() const;

  // The first instant after now at which the local clock shows another
  // minute: the next whole minute, or a zone offset change if sooner.
  static double nextMinuteAfter(double now);
  // One second after the first instant after now at which the local date
  // changes (midnight, or the end of a gap that skips it).
  static double secondAfterNextMidnightAfter(double now);

 private:
  enum class Kind { Idle, EveryMinute, EveryMidnight, Once };

  void start(Kind kind, Action action);
  void armFromNow();
  void fired();
  void clockDidChange();
  // The local minute or day number at an instant, in the current zone.
  std::int64_t periodAt(double instant) const;

  TOLMRunLoop& loop_;
  Kind kind_ = Kind::Idle;
  Action action_;
  double instant_ = 0.0;
  std::int64_t armedPeriod_ = 0;
  TOLMOwnedTimer timer_;
  TOLMObserverToken clockObserver_;
};
