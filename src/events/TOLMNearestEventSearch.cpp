/*
 * Finds when repeating events next notify, working in local-time seconds from TOLMCivilCalendar.
 * nearestGroupFrom looks at the start day from the start's time on, then at the whole next day,
 * and returns the earliest group of events that share one time of notification. dueBetween and
 * occurrencesBetween call it again and again, each time moving the start one second past the group
 * just found, to gather the notifications in a window of at most kCatchUpDays days. Events are
 * matched by eventOccursOnDate and ordered by sortByTimeOfNot, and an optional Delivered test
 * drops occurrences already given.
 */
#include "events/TOLMNearestEventSearch.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>

#include "dates/TOLMCivilCalendar.h"

namespace {

namespace civil = TOLMCivilCalendar;

// Seconds in a day; the day steps below add this to local seconds, so one step is always 24 local
// hours.
constexpr std::int64_t kDay = 86400;

std::int64_t localSeconds(const TOLMDate& date) { return civil::localSecondsOfFields(date.arrayReference()); }

// The fire day's date at the event's time of notification, carried into range.
TOLMDate fireDateOn(const TOLMDate& day, const TOLMRepetitiveEvent& event) {
  const TOLMDate& time = event.timeOfNotification();
  const std::int32_t fields[6] = {day.year(), day.month(), day.day(), time.hour(), time.minute(), time.second()};
  return TOLMDate::initWithLocalSeconds(civil::localSecondsOfFields(fields));
}

TOLMNearestEventSearch::Events sortedByTimeOfNotification(TOLMNearestEventSearch::Events events) {
  // stable_sort keeps list order among events at the same time, so a group lists them in list
  // order.
  std::stable_sort(events.begin(), events.end(),
                   [](const auto& a, const auto& b) { return a->sortByTimeOfNot(*b) < 0; });
  return events;
}

// Walks events sorted by time: the first one not skipped starts the group,
// those at the same time join it, the first other time ends the walk.
template <class Skip>
TOLMNearestEventSearch::Group groupOf(const TOLMNearestEventSearch::Events& sorted, const TOLMDate& day,
                                      Skip skip) {
  TOLMNearestEventSearch::Group group;
  for (const auto& event : sorted) {
    const TOLMDate fireDate = fireDateOn(day, *event);
    // Skipped events do not end the walk: with events at 06:00 (skipped), 07:00, 07:00 and 08:00,
    // the group is the two 07:00 events.
    if (skip(*event, fireDate)) continue;
    if (!group.empty() && event->sortByTimeOfNot(*group.front().event) != 0) break;
    group.push_back({event, fireDate});
  }
  return group;
}

}  // namespace

TOLMNearestEventSearch::Events TOLMNearestEventSearch::eventsMatchingDate(const Events& events, const TOLMDate& date) {
  Events matching;
  for (const auto& event : events) {
    // Null entries are passed over.
    if (event && event->eventOccursOnDate(date)) matching.push_back(event);
  }
  return matching;
}

TOLMNearestEventSearch::Group TOLMNearestEventSearch::nearestGroupFrom(const Events& events, const TOLMDate& start,
                                                                       const Delivered& delivered) {
  const auto given = [&](const TOLMRepetitiveEvent& event, const TOLMDate& fireDate) {
    // With no Delivered test, nothing counts as already given.
    return delivered && delivered(event, fireDate);
  };
  const Group today = groupOf(sortedByTimeOfNotification(eventsMatchingDate(events, start)), start,
                              [&](const TOLMRepetitiveEvent& event, const TOLMDate& fireDate) {
                                // On the start day, an event earlier in the day than start is
                                // passed over, comparing from field index 3 (the hour) on; an
                                // event at exactly start's time is kept.
                                return event.timeOfNotification().compareWithDate_atIndex(start, 3) < 0 ||
                                       given(event, fireDate);
                              });
  if (!today.empty()) return today;
  // The next day is reached by adding 86400 local seconds. No time filter applies there, only the
  // Delivered test, and the search never looks past that day.
  const TOLMDate tomorrow = TOLMDate::initWithLocalSeconds(localSeconds(start) + kDay);
  return groupOf(sortedByTimeOfNotification(eventsMatchingDate(events, tomorrow)), tomorrow, given);
}

TOLMNearestEventSearch::Group TOLMNearestEventSearch::dueBetween(const Events& events, const TOLMDate& from,
                                                                 const TOLMDate& through, const Delivered& delivered) {
  Group due;
  std::unordered_map<const TOLMRepetitiveEvent*, std::size_t> placeOf;
  const std::int64_t end = localSeconds(through);
  // At most kCatchUpDays days before through are searched, however far back from lies.
  std::int64_t start = std::max(localSeconds(from), end - std::int64_t{kCatchUpDays} * kDay);
  while (start <= end) {
    const TOLMDate startDate = TOLMDate::initWithLocalSeconds(start);
    const Group group = nearestGroupFrom(events, startDate, delivered);
    if (group.empty()) {
      // Neither that day nor the next has an event: go on from the day after.
      start = civil::floorDiv(start, kDay) * kDay + 2 * kDay;
      continue;
    }
    const std::int64_t fire = localSeconds(group.front().fireDate);
    // Groups are found in time order, so once one falls after through, none that follows can fall
    // inside the window.
    if (fire > end) break;
    for (const Notification& notification : group) {
      // Each event holds one place, its first. A later occurrence overwrites the notification
      // there, so an event due on three days in the window appears once, with its latest fire
      // date.
      const auto [place, added] = placeOf.emplace(notification.event.get(), due.size());
      if (added) {
        due.push_back(notification);
      } else {
        due[place->second] = notification;  // a later occurrence of the same event
      }
    }
    // Always forward, whatever the stored times of day hold.
    start = std::max(fire, start) + 1;
  }
  // Overwritten entries keep their first place, so the list is sorted again by fire date; the
  // stable sort keeps list order for equal times.
  std::stable_sort(due.begin(), due.end(), [](const Notification& a, const Notification& b) {
    return a.fireDate.compareWithDate(b.fireDate) < 0;
  });
  return due;
}

TOLMNearestEventSearch::Group TOLMNearestEventSearch::occurrencesBetween(const Events& events, double from,
                                                                         double through, std::size_t limit) {
  Group found;
  // A zero limit, or an empty, reversed or NaN window, gives nothing.
  if (limit == 0 || !(from < through)) return found;
  const std::int64_t end = localSeconds(TOLMDate::initWithCalendarDate(through));
  std::int64_t start = std::max(localSeconds(TOLMDate::initWithCalendarDate(from)),
                                end - std::int64_t{kCatchUpDays} * kDay);
  while (start <= end && found.size() < limit) {
    // No Delivered test here: every occurrence counts, whether delivered or not.
    const Group group = nearestGroupFrom(events, TOLMDate::initWithLocalSeconds(start));
    if (group.empty()) {
      start = civil::floorDiv(start, kDay) * kDay + 2 * kDay;
      continue;
    }
    const double instant = group.front().fireDate.getDate();
    // A group after through ends the search, since groups come in time order.
    if (instant > through) break;
    // A time the clocks pass twice is found on its first pass only.
    if (instant > from) {
      for (const Notification& notification : group) {
        // The limit can cut a group short, leaving out some events that fire at the same moment.
        if (found.size() == limit) break;
        found.push_back(notification);
      }
    }
    // Moves one local second past the group, as dueBetween does.
    start = std::max(localSeconds(group.front().fireDate), start) + 1;
  }
  return found;
}
