#include "shell/TOLMMissedAlarms.h"

#include <algorithm>
#include <cmath>

#include "platform/TOLMNoticeSink.h"
#include "platform/TOLMRunLoop.h"

namespace {

// The earliest `limit` fires of all sources in (from, to], ascending.
std::vector<TOLMMissedFire> earliestFires(const std::vector<const TOLMMissedAlarmSource*>& sources, double from,
                                          double to, std::size_t limit) {
  std::vector<TOLMMissedFire> fires;
  for (const TOLMMissedAlarmSource* source : sources) {
    std::vector<TOLMMissedFire> some = source->firesBetween(from, to, limit);
    fires.insert(fires.end(), std::make_move_iterator(some.begin()), std::make_move_iterator(some.end()));
  }
  std::stable_sort(fires.begin(), fires.end(),
                   [](const TOLMMissedFire& a, const TOLMMissedFire& b) { return a.instant < b.instant; });
  if (fires.size() > limit) fires.resize(limit);
  return fires;
}

}  // namespace

TOLMMissedAlarms::TOLMMissedAlarms(const std::string& dataDirectory, TOLMRunLoop& loop,
                                   TOLMNotificationCenter& center, TOLMNoticeSink* noticeSink)
    : loop_(loop), noticeSink_(noticeSink), record_(dataDirectory + "/lastRun", loop, center) {
  if (noticeSink_) record_.setNoticeSink([this](const std::string& line) { noticeSink_->showNotice(line); });
  didFinishObserver_ = center.addObserver(NSApplicationDidFinishLaunchingNotification, nullptr,
                                          [this](const TOLMNotification&) { applicationDidFinishLaunching(); });
}

void TOLMMissedAlarms::addSource(const TOLMMissedAlarmSource& source) { sources_.push_back(&source); }

void TOLMMissedAlarms::applicationDidFinishLaunching() {
  const std::optional<double> lastRun = record_.load();
  // The alarms due from this second on ring as usual.
  const double start = std::floor(loop_.now());
  // Written at once, so a start that fails soon after does not list the same alarms again.
  record_.start();
  if (!lastRun) return;
  // Listed at the first pass, once every source has loaded its file.
  reportTimer_ = loop_.scheduledTimerWithTimeInterval(
      0.0, [this, from = *lastRun, start](TOLMTimer&) { report(from, start); }, {}, false);
}

void TOLMMissedAlarms::report(double lastRun, double start) {
  if (!noticeSink_ || !(lastRun < start - 1)) return;
  const Latest latest = latestFires(sources_, lastRun, start - 1, listedFires, countedFires);
  for (const std::string& line : linesFor(latest)) noticeSink_->showNotice(line);
}

TOLMMissedAlarms::Latest TOLMMissedAlarms::latestFires(const std::vector<const TOLMMissedAlarmSource*>& sources,
                                                       double from, double to, std::size_t limit,
                                                       std::size_t counted) {
  Latest latest;
  if (limit == 0 || !(from < to)) return latest;
  std::vector<TOLMMissedFire> all = earliestFires(sources, from, to, limit + 1);
  if (all.size() <= limit) {
    latest.fires = std::move(all);
    return latest;
  }
  // Fire times are whole seconds. Narrow (lo, to], which holds more than
  // limit fires, and (hi, to], which holds at most limit, until they differ
  // by the one second hi; then the latest fires are (hi, to] and, before
  // them, as many as still fit of those at hi. Each step looks at no more
  // than limit + 1 fires of each source.
  double lo = from;
  double hi = std::floor(to);
  while (hi - lo > 1) {
    const double mid = std::floor((lo + hi) / 2);
    if (earliestFires(sources, mid, to, limit + 1).size() > limit) {
      lo = mid;
    } else {
      hi = mid;
    }
  }
  std::vector<TOLMMissedFire> after = earliestFires(sources, hi, to, limit);
  std::vector<TOLMMissedFire> fromLo = earliestFires(sources, lo, to, limit + after.size());
  std::erase_if(fromLo, [hi](const TOLMMissedFire& fire) { return fire.instant > hi; });
  const std::size_t fromHi = std::min(fromLo.size(), limit - after.size());
  latest.fires.assign(std::make_move_iterator(fromLo.end() - static_cast<std::ptrdiff_t>(fromHi)),
                      std::make_move_iterator(fromLo.end()));
  latest.fires.insert(latest.fires.end(), std::make_move_iterator(after.begin()), std::make_move_iterator(after.end()));

  const std::size_t total = earliestFires(sources, from, to, counted + 1).size();
  latest.earlierIsAtLeast = total > counted;
  latest.earlier = std::min(total, counted) - std::min(std::min(total, counted), latest.fires.size());
  return latest;
}

std::vector<std::string> TOLMMissedAlarms::linesFor(const Latest& latest) {
  std::vector<std::string> lines;
  if (latest.earlier > 0) {
    const std::string count = (latest.earlierIsAtLeast ? "more than " : "") + std::to_string(latest.earlier);
    lines.push_back("Missed while Vekkaro was not running: " + count + " earlier alarm" +
                    (latest.earlier == 1 && !latest.earlierIsAtLeast ? "" : "s") + ", not listed.");
  }
  for (const TOLMMissedFire& fire : latest.fires) {
    std::string line = "Missed: " + (fire.name.empty() ? std::string("Alarm") : fire.name) + " (" +
                       fire.fireDate.convertToString() + ")";
    if (!fire.message.empty()) line += ": " + fire.message;
    lines.push_back(std::move(line));
  }
  return lines;
}
