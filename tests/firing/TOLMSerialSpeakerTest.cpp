// The speaker hands its engine one utterance at a time, whatever arrives in
// one pass, and never leaves the music held low for good.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "firing/TOLMSerialSpeaker.h"
#include "firing/TOLMSpeechEngine.h"
#include "platform/TOLMNotificationCenter.h"
#include "platform/TOLMVirtualRunLoop.h"

namespace {

using Log = std::vector<std::string>;

// An engine that writes what it is asked into the log and reports only when
// the test says so, as a real engine reports from a later pass. Asking it to
// speak while it speaks, or to cancel while it is quiet, is logged as a fault.
class ScriptedEngine : public TOLMSpeechEngine {
 public:
  ScriptedEngine(Log& log, int number) : log_(log), number_(number) {}
  void speak(const std::string& text) override {
    if (busy_) log_.push_back("FAULT: speak while speaking");
    busy_ = true;
    log_.push_back("speak " + std::to_string(number_) + " " + text);
  }
  void cancel() override {
    if (!busy_) log_.push_back("FAULT: cancel while quiet");
    log_.push_back("cancel " + std::to_string(number_));
  }
  void finish() {
    busy_ = false;
    reportFinished();
  }
  void fail(const std::string& reason) {
    busy_ = false;
    reportFailed(reason);
  }

 private:
  Log& log_;
  int number_;
  bool busy_ = false;
};

struct Case {
  const char* name;
  // "say X", "stop", "finish" (the newest engine), "finish N" (engine N),
  // "fail REASON", "wait SECONDS", "refuse REASON" (no engine can be opened).
  std::vector<std::string> steps;
  Log expected;
};

// Names the case in test listings instead of its bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class SerialSpeaker : public ::testing::TestWithParam<Case> {
 protected:
  SerialSpeaker()
      : loop(center, 1'000'000.0),
        speaker(loop, [this](std::string& whyNot) -> std::unique_ptr<TOLMSpeechEngine> {
          if (!refusal.empty()) {
            whyNot = refusal;
            return nullptr;
          }
          engines.push_back(new ScriptedEngine(log, static_cast<int>(engines.size()) + 1));
          log.push_back("open " + std::to_string(engines.size()));
          return std::unique_ptr<TOLMSpeechEngine>(engines.back());
        }) {
    speaker.setSpeakingHandler([this](bool speaking) { log.push_back(speaking ? "speaking" : "quiet"); });
    speaker.setFailureHandler([this](const std::string& reason) { log.push_back("failure: " + reason); });
  }

  void run(const std::string& step) {
    std::istringstream words(step);
    std::string verb;
    words >> verb;
    std::string rest;
    std::getline(words >> std::ws, rest);
    if (verb == "say") {
      const TOLMStatus said = speaker.say(rest);
      if (!said) log.push_back("say refused: " + said.error());
    } else if (verb == "stop") {
      speaker.stopSpeaking();
    } else if (verb == "finish") {
      // Engines given up are owned by nobody the test can see; they stay
      // reachable here only while the speaker keeps them.
      const std::size_t which = rest.empty() ? engines.size() : std::stoul(rest);
      log.push_back("-- " + std::to_string(which) + " finished");
      engines.at(which - 1)->finish();
    } else if (verb == "fail") {
      log.push_back("-- failed");
      engines.back()->fail(rest);
    } else if (verb == "wait") {
      loop.advance(std::stod(rest));
    } else if (verb == "refuse") {
      refusal = rest;
    }
  }

  TOLMNotificationCenter center;
  TOLMVirtualRunLoop loop;
  Log log;
  std::vector<ScriptedEngine*> engines;
  std::string refusal;
  TOLMSerialSpeaker speaker;
};

TEST_P(SerialSpeaker, DrivesItsEngineOneUtteranceAtATime) {
  for (const std::string& step : GetParam().steps) run(step);
  EXPECT_EQ(log, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SerialSpeaker,
    ::testing::Values(
        Case{"SeveralMessagesInOnePassCutTheFirstOffAndOnlyTheLatestFollows",
             {"say Wake up", "say Tea", "say Leave now", "finish", "finish"},
             {"open 1", "speaking", "speak 1 Wake up", "cancel 1", "-- 1 finished", "speak 1 Leave now",
              "-- 1 finished", "quiet"}},
        Case{"AStopAndANewMessageInOnePassWaitForTheEngineToStop",
             {"say Wake up", "stop", "say Tea", "finish", "finish"},
             {"open 1", "speaking", "speak 1 Wake up", "cancel 1", "-- 1 finished", "speak 1 Tea", "-- 1 finished",
              "quiet"}},
        Case{"StopDuringSpeechCutsItOffOnce",
             {"say Wake up", "stop", "stop", "finish", "stop"},
             {"open 1", "speaking", "speak 1 Wake up", "cancel 1", "-- 1 finished", "quiet"}},
        Case{"AMessageAfterTheEndIsSpokenAtOnce",
             {"say Wake up", "finish", "say Tea"},
             {"open 1", "speaking", "speak 1 Wake up", "-- 1 finished", "quiet", "speaking", "speak 1 Tea"}},
        Case{"StopWithNothingSpokenDoesNothing", {"stop"}, {}},
        Case{"AFailureIsReportedAndTheNextMessageOpensANewEngine",
             {"say Wake up", "say Tea", "fail Audio streaming error", "say Leave now", "finish"},
             {"open 1", "speaking", "speak 1 Wake up", "cancel 1", "-- failed", "quiet",
              "failure: Audio streaming error", "open 2", "speaking", "speak 2 Leave now", "-- 2 finished",
              "quiet"}},
        Case{"AnEngineThatNeverEndsIsGivenUpAndItsLateReportIgnored",
             {"say Wake up", "wait 19", "wait 3", "finish 1", "say Tea"},
             {"open 1", "speaking", "speak 1 Wake up", "quiet", "failure: the speech engine stopped answering",
              "-- 1 finished", "open 2", "speaking", "speak 2 Tea"}},
        Case{"AnEngineThatNeverConfirmsACutIsGivenUp",
             {"say Wake up", "say Tea", "wait 4", "wait 1.5"},
             {"open 1", "speaking", "speak 1 Wake up", "cancel 1", "quiet",
              "failure: the speech engine stopped answering"}},
        Case{"WithoutAnEngineSayTellsWhy",
             {"refuse no speech service runs", "say Wake up"},
             {"say refused: no speech engine is available: no speech service runs"}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
