/*
 * Keeps at most one utterance in the engine and at most one waiting in pending_. say() stores the
 * text and either starts it at once or asks the busy engine to cancel. The engine's finished
 * report then starts whatever is pending. Each speak or cancel arms a one-shot watchdog. Its
 * expiry or an engine error goes through failed(), which drops the engine so that the next say()
 * opens another.
 */
#include "firing/TOLMSerialSpeaker.h"

#include <QString>
#include <utility>

#include "platform/TOLMRunLoop.h"
#include "platform/TOLMTimingLog.h"

TOLMSerialSpeaker::TOLMSerialSpeaker(TOLMRunLoop& loop, EngineOpener opener)
    : loop_(loop), opener_(std::move(opener)) {}

TOLMSerialSpeaker::~TOLMSerialSpeaker() = default;

void TOLMSerialSpeaker::prepare() { openEngine(); }

bool TOLMSerialSpeaker::openEngine() {
  if (engine_) return true;
  // An engine retired by failed() is freed here, outside its own report.
  retired_.reset();
  // Tried again at each message: a speech service may have started since.
  whyNoEngine_.clear();
  engine_ = opener_ ? opener_(whyNoEngine_) : nullptr;
  if (!engine_) return false;
  // Reports of an engine given up meanwhile are ignored.
  TOLMSpeechEngine* const engine = engine_.get();
  engine_->setEvents({[this, engine] {
                        if (engine_.get() == engine) finished();
                      },
                      [this, engine](const std::string& reason) {
                        if (engine_.get() == engine) failed(reason);
                      }});
  return true;
}

TOLMStatus TOLMSerialSpeaker::say(const std::string& text) {
  if (!openEngine()) {
    return TOLMStatus::failure("no speech engine is available" +
                               (whyNoEngine_.empty() ? std::string() : ": " + whyNoEngine_));
  }
  pending_ = text;
  // While busy, the new text waits and the current one is cut off; a further say() meanwhile only
  // replaces pending_.
  if (busy_) {
    requestCancel();
  } else {
    speakPending();
  }
  return TOLMStatus::success();
}

void TOLMSerialSpeaker::stopSpeaking() {
  pending_.reset();
  if (busy_) requestCancel();
}

void TOLMSerialSpeaker::speakPending() {
  // pending_ is set here: say() fills it first, and finished() calls this only when it holds text.
  const std::string text = std::move(*pending_);
  pending_.reset();
  busy_ = true;
  cancelRequested_ = false;
  setSpeaking(true);
  // For example, 40 characters allow 20 + 0.25 × 40 = 30 s before the engine is taken for dead.
  armWatchdog(speakingAllowance(text));
  TOLMTimingLog::mark("speech-started");
  engine_->speak(text);
}

void TOLMSerialSpeaker::requestCancel() {
  // Once: the engine's report of the end is what lets the next one start.
  if (cancelRequested_) return;
  cancelRequested_ = true;
  // Replaces the speaking allowance with the shorter cancelAllowance of 5 s.
  armWatchdog(cancelAllowance);
  engine_->cancel();
}

void TOLMSerialSpeaker::finished() {
  TOLMTimingLog::mark("speech-ended");
  busy_ = false;
  cancelRequested_ = false;
  watchdog_.cancel();
  if (pending_) {
    speakPending();
  } else {
    setSpeaking(false);
  }
}

void TOLMSerialSpeaker::failed(const std::string& reason) {
  TOLMTimingLog::mark("speech-failed", QStringLiteral("reason=") + QString::fromStdString(reason));
  busy_ = false;
  cancelRequested_ = false;
  pending_.reset();
  watchdog_.cancel();
  retired_ = std::move(engine_);
  setSpeaking(false);
  reportFailure(reason);
}

void TOLMSerialSpeaker::setSpeaking(bool speaking) {
  if (speaking == speaking_) return;
  speaking_ = speaking;
  reportSpeaking(speaking);
}

void TOLMSerialSpeaker::armWatchdog(double seconds) {
  watchdog_ = loop_.scheduledTimerWithTimeInterval(
      seconds, [this](TOLMTimer&) { failed("the speech engine stopped answering"); }, {}, false);
}
