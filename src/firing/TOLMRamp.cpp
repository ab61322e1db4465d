/*
 * Steps a quantity on the run loop every stepPeriod seconds by a fifth of its rate per second. It
 * reads every setting again at each step. Each step arms a fresh one-shot timer whose user info
 * carries the direction, so the triangle knows whether it is rising or falling.
 */
#include "firing/TOLMRamp.h"

#include <string>

#include "platform/TOLMRunLoop.h"

namespace {

constexpr const char* up = "UP";
constexpr const char* down = "DOWN";

}  // namespace

TOLMRamp::TOLMRamp(TOLMRunLoop& loop, Quantity quantity) : loop_(loop), quantity_(std::move(quantity)) {}

bool TOLMRamp::isStepping() const { return timer_.isPending(); }

void TOLMRamp::start() {
  if (!isEnabled() || timer_) return;
  quantity_.setValue(quantity_.startValue);
  arm(up);
}

void TOLMRamp::stop() { timer_.cancel(); }

void TOLMRamp::arm(const char* direction) {
  timer_ = loop_.scheduledTimerWithTimeInterval(
      stepPeriod, [this](TOLMTimer& timer) { step(timer); }, std::string(direction), false);
}

void TOLMRamp::step(TOLMTimer& timer) {
  // Sums in double from the single-precision value and rate, stored back as float.
  const double change = static_cast<double>(quantity_.ratePerSecond()) / 5.0;
  const float top = quantity_.top();
  double v = quantity_.value();

  if (quantity_.triangleEnabled()) {
    // No direction in the user info counts as rising.
    const std::string* direction = std::any_cast<std::string>(&timer.userInfo());
    std::string next = direction ? *direction : up;
    if (next == up) {
      v += change;
      if (v >= top) {
        v = top;
        next = down;
      }
    } else {
      v -= change;
      if (v <= lowPoint) {
        v = lowPoint;
        next = up;
      }
    }
    quantity_.setValue(static_cast<float>(v));
    arm(next == up ? up : down);
    return;
  }

  // Linear, also when the triangle was switched off while it ran.
  v += change;
  // Linear stops at the top: 0.95 plus 0.1 is held at a top of 1.0, and no further timer is armed.
  if (v >= top) {
    v = top;
    timer_.cancel();
  } else {
    arm(up);
  }
  quantity_.setValue(static_cast<float>(v));
}
