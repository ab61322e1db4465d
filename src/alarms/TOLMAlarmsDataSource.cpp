/*
 * Holds the alarm list and, at matching indexes, each alarm's next fire time. It also keeps, keyed
 * by alarm address, the instant through which each alarm has been delivered. A search finds one
 * fire per alarm, starting past that alarm's delivery mark. The controller arms the earliest fire
 * and, when it rings, collects every alarm with that exact time. The class also answers the alarm
 * table and lists the fires inside a span of time.
 */
#include "alarms/TOLMAlarmsDataSource.h"

#include <algorithm>
#include <set>

#include "alarms/TOLMAlarmFireDates.h"

void TOLMAlarmsDataSource::setAlarmsArray(Alarms alarms) {
  alarms_ = std::move(alarms);
  calculateNearestAlarmTimes();
}

void TOLMAlarmsDataSource::calculateNearestAlarmTimes() { calculateNearestAlarmTimesFromDate(TOLMDate::init()); }

void TOLMAlarmsDataSource::calculateNearestAlarmTimesFromDate(const TOLMDate& start) {
  forgetAlarmsNoLongerListed();
  alarmTimes_.clear();
  alarmTimes_.reserve(alarms_.size());
  for (const auto& alarm : alarms_) {
    TOLMDate from = start;
    if (const auto delivered = deliveredThrough_.find(alarm.get()); delivered != deliveredThrough_.end()) {
      // Example: start 7:00:00 with delivery through 7:00:00 searches from 7:00:01, so the 7:00
      // fire is not found again. A mark before start leaves start as it is.
      if (delivered->second.compareWithDate(from) >= 0) from = delivered->second.incrementSecond();
    }
    // Its specific dates in the start second count: that second has not rung yet.
    const auto fires = TOLMAlarmFireDates::nearestFiresFromDate_ForAlarm_count(from, *alarm, 1);
    // An alarm with no fire gets an empty slot, keeping alarmTimes_ index for index with alarms_.
    alarmTimes_.push_back(fires.empty() ? std::nullopt : std::optional<TOLMDate>(fires.front()));
  }
}

TOLMAlarmsDataSource::Alarms TOLMAlarmsDataSource::allAlarmsWithFireDate(const TOLMDate& date) const {
  Alarms result;
  const std::size_t count = std::min(alarms_.size(), alarmTimes_.size());
  for (std::size_t i = 0; i < count; ++i) {
    // Matches the exact fire second only, so alarms whose times differ from the armed date are
    // left for later searches.
    if (alarmTimes_[i] && alarmTimes_[i]->isEqualTo(date)) result.push_back(alarms_[i]);
  }
  return result;
}

void TOLMAlarmsDataSource::noteAlarmDelivered(const TOLMAlarm& alarm, const TOLMDate& through) {
  auto [entry, inserted] = deliveredThrough_.try_emplace(&alarm, through);
  // An existing mark only moves later, never back.
  if (!inserted && through.compareWithDate(entry->second) > 0) entry->second = through;
}

void TOLMAlarmsDataSource::transferDeliveries(const TOLMAlarm& from, const TOLMAlarm& to) {
  const auto entry = deliveredThrough_.find(&from);
  // Nothing happens when from has no mark or both are one object. Otherwise the mark moves, and if
  // to already has one, the later of the two is kept.
  if (entry == deliveredThrough_.end() || &from == &to) return;
  const TOLMDate through = entry->second;
  deliveredThrough_.erase(entry);
  noteAlarmDelivered(to, through);
}

void TOLMAlarmsDataSource::forgetAlarmsNoLongerListed() {
  if (deliveredThrough_.empty()) return;
  // Keyed by address: a removed alarm's entry must go before its address can be reused.
  std::set<const TOLMAlarm*> listed;
  for (const auto& alarm : alarms_) listed.insert(alarm.get());
  std::erase_if(deliveredThrough_, [&](const auto& entry) { return !listed.contains(entry.first); });
}

std::vector<TOLMMissedFire> TOLMAlarmsDataSource::firesBetween(double from, double to, std::size_t limit) const {
  std::vector<TOLMMissedFire> fires;
  if (limit == 0 || !(from < to)) return fires;
  const TOLMDate start = TOLMDate::initWithCalendarDate(from);
  // Each alarm is asked for up to limit fires, capped at a million. Its fires come in ascending
  // order, so the inner loop stops at the first one past to.
  const int count = static_cast<int>(std::min<std::size_t>(limit, 1'000'000));
  for (const auto& alarm : alarms_) {
    // Each alarm's earliest fires suffice: the earliest of all are among them.
    for (const TOLMDate& fire : TOLMAlarmFireDates::nearestFiresAfterDate_ForAlarm_count(start, *alarm, count)) {
      const double instant = fire.getDate();
      if (instant > to) break;
      // The span is exclusive at from and inclusive at to.
      if (instant <= from) continue;
      fires.push_back({alarm->alarmName(), alarm->alarmMessage(), fire, instant});
    }
  }
  // The sort is stable, so equal instants keep list order before the cut to limit. Example: limit
  // 2, alarm A firing at 1 and 3 and alarm B at 2 gives 1, 2.
  std::stable_sort(fires.begin(), fires.end(),
                   [](const TOLMMissedFire& a, const TOLMMissedFire& b) { return a.instant < b.instant; });
  if (fires.size() > limit) fires.resize(limit);
  return fires;
}

int TOLMAlarmsDataSource::numberOfRowsInTableView() const { return static_cast<int>(alarms_.size()); }

QVariant TOLMAlarmsDataSource::tableView_objectValueForTableColumn_row(const QString& identifier, int row) const {
  // Rows outside the list, and identifiers other than the four handled below, give an empty
  // string.
  if (row < 0 || row >= static_cast<int>(alarms_.size())) return QString();
  const TOLMAlarm& alarm = *alarms_[static_cast<std::size_t>(row)];
  if (identifier == QLatin1String("0")) return QString::fromStdString(alarm.alarmName());
  if (identifier == QLatin1String("1")) {
    const bool known = static_cast<std::size_t>(row) < alarmTimes_.size() && alarmTimes_[row].has_value();
    return known ? QString::fromStdString(alarmTimes_[row]->convertToString()) : QStringLiteral("Never");
  }
  if (identifier == QLatin1String("3")) {
    // Yes when any of the four song sources is enabled.
    const bool music = alarm.randomSongIsEnabled() || alarm.manualSongIsEnabled() || alarm.urlSongIsEnabled() ||
                       alarm.xmlSongIsEnabled();
    return music ? QStringLiteral("Yes") : QStringLiteral("No");
  }
  if (identifier == QLatin1String("2")) {
    return alarm.launchingScriptsIsEnabled() ? QStringLiteral("Yes") : QStringLiteral("No");
  }
  return QString();
}
