#include "platform/TOLMVirtualRunLoop.h"

#include <algorithm>

#include "dates/TOLMLocalTimeCache.h"
#include "dates/TOLMClock.h"

TOLMVirtualRunLoop::TOLMVirtualRunLoop(TOLMNotificationCenter& center, double start)
    : TOLMRunLoop(center), now_(start) {}

TOLMVirtualRunLoop::~TOLMVirtualRunLoop() {
  // Before this object is gone, so nothing reads a half-destroyed clock.
  TOLMClock::setSource({});
}

void TOLMVirtualRunLoop::advance(double seconds) {
  const double target = now_ + (seconds > 0 ? seconds : 0.0);  // NaN too
  while (const auto next = nextFireDate()) {
    if (*next > target) break;
    // A timer made late by a clock jump fires at the current instant.
    moveForwardTo(*next);
    firePass();
  }
  // A nested advance (runFor inside an action) may already be past the target.
  moveForwardTo(target);
}

void TOLMVirtualRunLoop::moveForwardTo(double instant) {
  if (!(instant > now_)) return;
  elapsed_ += instant - now_;
  now_ = instant;
}

void TOLMVirtualRunLoop::jumpClockTo(double instant) {
  now_ = instant;
  postClockDidChange({});
}

void TOLMVirtualRunLoop::timeZoneDidChange() {
  TOLMLocalTimeCache::zoneDidChange();
  postClockDidChange(TOLMClockChange{true});
}
