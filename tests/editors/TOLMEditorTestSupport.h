/*
 * Supplies shared editor-test helpers. A six-field local date builder, a scope that pins the
 * clock, and recorders count beeps and collect alarm-sheet endings. A queue-driven runner answers
 * open panels, and an alarm can be archived to bytes for before-and-after comparison.
 */
#pragma once

// Stand-ins and helpers shared by the editor tests.

#include <QString>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "alarms/TOLMAlarm.h"
#include "alarms/TOLMAlarmSheetRequestor.h"
#include "archive/TOLMArchiveObject.h"
#include "archive/TOLMArchiver.h"
#include "dates/TOLMClock.h"
#include "dates/TOLMDate.h"
#include "editors/TOLMOpenPanel.h"
#include "shell/TOLMBeep.h"

// Packs the fields in year, month, day, hour, minute, second order, the order initWithIntArray
// reads them in.
inline TOLMDate at(int year, int month, int day, int hour, int minute, int second) {
  const std::int32_t fields[6] = {year, month, day, hour, minute, second};
  return TOLMDate::initWithIntArray(fields);
}

// "Now" is the given local date-time for the lifetime of the object.
class TOLMClockScope {
 public:
  explicit TOLMClockScope(const TOLMDate& now) { set(now); }
  // Clears the clock source when the scope ends. Copying is deleted so a second object cannot
  // clear it while the first still expects its pinned time.
  ~TOLMClockScope() { TOLMClock::setSource({}); }
  TOLMClockScope(const TOLMClockScope&) = delete;
  TOLMClockScope& operator=(const TOLMClockScope&) = delete;
  void set(const TOLMDate& now) {
    // The instant is captured by value, so the clock function stays valid after the TOLMDate
    // passed in is gone.
    const double instant = now.getDate();
    TOLMClock::setSource([instant] { return instant; });
  }
};

class RecordingBeep : public TOLMBeep {
 public:
  void beep() override { ++beeps; }
  int beeps = 0;
};

class RecordingRequestor : public TOLMAlarmSheetRequestor {
 public:
  struct Ending {
    int returnCode;
    std::shared_ptr<TOLMAlarm> context;
  };
  void alarmSheetDidEnd_returnCode_contextInfo(QWidget*, int returnCode,
                                              const std::shared_ptr<TOLMAlarm>& contextInfo) override {
    endings.push_back({returnCode, contextInfo});
  }
  std::vector<Ending> endings;
};

// Answers the open panels from a queue (no value: the user cancelled) and
// keeps every request.
class ScriptedPanel {
 public:
  void answer(std::optional<QString> path) { answers_.push_back(std::move(path)); }
  // The runner captures this, so the ScriptedPanel must outlive whatever holds the runner. Each
  // call records the request, then pops the next queued answer; an empty queue answers as a
  // cancel.
  TOLMOpenPanel::Runner runner() {
    return [this](QWidget*, const TOLMOpenPanel::Request& request) -> std::optional<QString> {
      requests.push_back(request);
      if (answers_.empty()) return std::nullopt;
      auto next = answers_.front();
      answers_.pop_front();
      return next;
    };
  }
  std::vector<TOLMOpenPanel::Request> requests;

 private:
  std::deque<std::optional<QString>> answers_;
};

// Archives a copy of the alarm, so changes made to the argument afterwards do not reach the
// returned bytes.
inline std::vector<std::uint8_t> archived(const TOLMAlarm& alarm) {
  return TOLMArchiver::archivedDataWithRootObject(TOLMArchiveObject::record(std::make_shared<TOLMAlarm>(alarm)));
}
