#pragma once

#include <functional>
#include <string>
#include <utility>

// A voice that speaks one utterance at a time. What it reports arrives from
// the event loop, never from inside speak() or cancel(), so whoever drives it
// never starts an utterance in the same pass as it cut one off.
class TOLMSpeechEngine {
 public:
  struct Events {
    // The utterance ended or was cut off: the engine takes the next one.
    std::function<void()> finished;
    // It could not be spoken and the engine is of no further use.
    std::function<void(const std::string& reason)> failed;
  };

  virtual ~TOLMSpeechEngine() = default;
  void setEvents(Events events) { events_ = std::move(events); }

  // Starts one utterance; only called when none is under way.
  virtual void speak(const std::string& text) = 0;
  // Cuts the utterance under way short; finished (or failed) follows.
  virtual void cancel() = 0;

 protected:
  void reportFinished() const {
    if (events_.finished) events_.finished();
  }
  void reportFailed(const std::string& reason) const {
    if (events_.failed) events_.failed(reason);
  }

 private:
  Events events_;
};
