#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "alarms/TOLMMissedAlarmSource.h"
#include "platform/TOLMLastRunRecord.h"
#include "platform/TOLMNotificationCenter.h"
#include "platform/TOLMOwnedTimer.h"

class TOLMNoticeSink;
class TOLMRunLoop;

// At start, lists in the message window what would have rung while the
// program was not running (since the time its last-run record holds), once,
// without ringing it: the last 50 fire times of every source, oldest first,
// after a line counting the earlier ones.
class TOLMMissedAlarms {
 public:
  static constexpr std::size_t listedFires = 50;
  // Earlier fires are counted up to this many in all; beyond, "more than".
  static constexpr std::size_t countedFires = 1000;

  struct Latest {
    std::vector<TOLMMissedFire> fires;  // ascending
    std::size_t earlier = 0;            // fires before these
    bool earlierIsAtLeast = false;      // the count stopped at countedFires
  };

  // The record is "<dataDirectory>/lastRun". Registers for did-finish-launching.
  TOLMMissedAlarms(const std::string& dataDirectory, TOLMRunLoop& loop, TOLMNotificationCenter& center,
                   TOLMNoticeSink* noticeSink);

  // Sources are not owned and must outlive this object.
  void addSource(const TOLMMissedAlarmSource& source);
  TOLMLastRunRecord& record() { return record_; }

  // The latest `limit` fires of all sources with from < f <= to, and how many
  // came before them (counted up to `counted` fires in all).
  static Latest latestFires(const std::vector<const TOLMMissedAlarmSource*>& sources, double from, double to,
                            std::size_t limit, std::size_t counted);
  // The lines the message window shows for them.
  static std::vector<std::string> linesFor(const Latest& latest);

 private:
  void applicationDidFinishLaunching();
  void report(double lastRun, double start);

  TOLMRunLoop& loop_;
  TOLMNoticeSink* noticeSink_;
  std::vector<const TOLMMissedAlarmSource*> sources_;
  TOLMLastRunRecord record_;
  TOLMOwnedTimer reportTimer_;
  TOLMObserverToken didFinishObserver_;
};
