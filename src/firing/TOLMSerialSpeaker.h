#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "firing/TOLMSpeaker.h"
#include "firing/TOLMSpeechEngine.h"
#include "platform/TOLMOwnedTimer.h"

class TOLMRunLoop;

// Drives a speech engine one utterance at a time, whatever arrives in one
// pass of the event loop: a new message while one is spoken cuts it off and is
// said once the engine reports it has stopped; of several messages only the
// latest waits. An engine that stops answering is given up (and opened anew
// at the next message), so speech can never hold the music low for good.
class TOLMSerialSpeaker : public TOLMSpeaker {
 public:
  // Opens an engine, or says why none can be had.
  using EngineOpener = std::function<std::unique_ptr<TOLMSpeechEngine>(std::string& whyNot)>;

  // Beyond these, an engine that has not reported the end is taken for dead.
  static constexpr double cancelAllowance = 5.0;
  static double speakingAllowance(const std::string& text) {
    return 20.0 + 0.25 * static_cast<double>(text.size());
  }

  TOLMSerialSpeaker(TOLMRunLoop& loop, EngineOpener opener);
  ~TOLMSerialSpeaker() override;

  void prepare() override;
  TOLMStatus say(const std::string& text) override;
  void stopSpeaking() override;

  // An utterance is under way or waits for the engine.
  bool isSpeaking() const { return busy_ || pending_.has_value(); }

 private:
  bool openEngine();
  void speakPending();
  void requestCancel();
  void finished();
  void failed(const std::string& reason);
  void setSpeaking(bool speaking);
  void armWatchdog(double seconds);

  TOLMRunLoop& loop_;
  EngineOpener opener_;
  std::unique_ptr<TOLMSpeechEngine> engine_;
  // An engine given up from inside its own report, destroyed later.
  std::unique_ptr<TOLMSpeechEngine> retired_;
  std::string whyNoEngine_;
  std::optional<std::string> pending_;
  bool busy_ = false;             // the engine has an utterance
  bool cancelRequested_ = false;  // and was asked to cut it off
  bool speaking_ = false;         // as last reported
  TOLMOwnedTimer watchdog_;
};
