#pragma once

#include <functional>
#include <string>
#include <utility>

#include "base/TOLMResult.h"

// Reads alarm messages aloud without blocking the event loop.
class TOLMSpeaker {
 public:
  using FailureHandler = std::function<void(const std::string& reason)>;
  using SpeakingHandler = std::function<void(bool speaking)>;

  virtual ~TOLMSpeaker() = default;
  // Loads the speech engine ahead of the first message.
  virtual void prepare() {}
  // Starts speaking; what was being said is cut off. A failure says why no
  // speech can be heard; one found later goes to the failure handler.
  virtual TOLMStatus say(const std::string& text) = 0;
  virtual void stopSpeaking() = 0;

  // Told why a message could not be spoken, when that shows only after say().
  void setFailureHandler(FailureHandler handler) { failureHandler_ = std::move(handler); }
  // Told when speech starts and when it has ended, so the music can make room.
  void setSpeakingHandler(SpeakingHandler handler) { speakingHandler_ = std::move(handler); }

 protected:
  void reportFailure(const std::string& reason) const {
    if (failureHandler_) failureHandler_(reason);
  }
  void reportSpeaking(bool speaking) const {
    if (speakingHandler_) speakingHandler_(speaking);
  }

 private:
  FailureHandler failureHandler_;
  SpeakingHandler speakingHandler_;
};
