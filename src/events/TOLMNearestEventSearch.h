#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "dates/TOLMDate.h"
#include "events/TOLMRepetitiveEvent.h"

// Which repeating events notify next, and when. Only today's and tomorrow's
// events are looked at; whoever arms the notification searches again after it
// and at least once a day.
class TOLMNearestEventSearch {
 public:
  using Events = std::vector<std::shared_ptr<TOLMRepetitiveEvent>>;
  struct Notification {
    std::shared_ptr<TOLMRepetitiveEvent> event;
    // The fire day at the event's time of notification.
    TOLMDate fireDate;
  };
  using Group = std::vector<Notification>;
  // Whether the event's notification at this fire date was already given (a
  // search repeated in the same second, or after the clock was set back).
  using Delivered = std::function<bool(const TOLMRepetitiveEvent& event, const TOLMDate& fireDate)>;

  // The events, in list order, whose rule occurs on date (its time of day
  // takes part in the active-window test).
  static Events eventsMatchingDate(const Events& events, const TOLMDate& date);

  // The next notifications from start: today's events whose time of day is not
  // before start's (one at start's very second included), else tomorrow's, in
  // order of their times; the group is the first time and every event sharing
  // it. Empty when neither day has an event.
  static Group nearestGroupFrom(const Events& events, const TOLMDate& start, const Delivered& delivered = {});

  // What came due from from through through (a clock set forward, a machine
  // that slept): every event once, at its latest fire date in that span, in
  // fire-date order. Spans longer than kCatchUpDays are looked at only over
  // their last kCatchUpDays.
  static Group dueBetween(const Events& events, const TOLMDate& from, const TOLMDate& through,
                          const Delivered& delivered = {});
  static constexpr int kCatchUpDays = 366;

  // Every notification whose instant f is in (from, through], each occurrence
  // of each event, in order; at most limit, the earliest. Spans longer than
  // kCatchUpDays are looked at only over their last kCatchUpDays.
  static Group occurrencesBetween(const Events& events, double from, double through, std::size_t limit);
};
