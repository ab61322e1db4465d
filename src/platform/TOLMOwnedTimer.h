#pragma once

#include <memory>
#include <utility>

#include "platform/TOLMTimer.h"

// A timer held by the object whose action it runs. Move-only; destroying or
// replacing it invalidates the timer, so an owner that goes away while its
// timer is pending never gets called back. Owners keep one of these per timer
// instead of invalidating by hand in their destructors.
class TOLMOwnedTimer {
 public:
  TOLMOwnedTimer() = default;
  // Takes over a timer the run loop just scheduled.
  TOLMOwnedTimer(std::shared_ptr<TOLMTimer> timer) : timer_(std::move(timer)) {}  // NOLINT: implicit on purpose
  TOLMOwnedTimer(TOLMOwnedTimer&& other) noexcept : timer_(std::move(other.timer_)) {}
  TOLMOwnedTimer& operator=(TOLMOwnedTimer&& other) noexcept {
    if (this != &other) {
      cancel();
      timer_ = std::move(other.timer_);
    }
    return *this;
  }
  TOLMOwnedTimer(const TOLMOwnedTimer&) = delete;
  TOLMOwnedTimer& operator=(const TOLMOwnedTimer&) = delete;
  ~TOLMOwnedTimer() { cancel(); }

  // Invalidates the timer (if any) and forgets it.
  void cancel() {
    if (timer_) timer_->invalidate();
    timer_.reset();
  }
  // Scheduled and not yet fired (one-shot) or not invalidated (repeating).
  bool isPending() const { return timer_ && timer_->isValid(); }
  explicit operator bool() const { return static_cast<bool>(timer_); }
  TOLMTimer* get() const { return timer_.get(); }
  TOLMTimer* operator->() const { return timer_.get(); }
  // Whether this is the given timer (an action asking "am I still the current one?").
  bool holds(const TOLMTimer& timer) const { return timer_.get() == &timer; }

 private:
  std::shared_ptr<TOLMTimer> timer_;
};
