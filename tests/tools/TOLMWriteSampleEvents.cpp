// Writes an events file with three sample events (a birthday, Easter and a
// weekday meeting), for looking at the event manager by hand
// (scripts/events-screenshots.sh).
#include <cstdio>
#include <memory>
#include <string>

#include "archive/TOLMArchiveObject.h"
#include "dates/TOLMDate.h"
#include "events/TOLMPremadeRepetitiveEventController.h"
#include "events/TOLMRepetitiveEvent.h"
#include "platform/TOLMArchiveFile.h"

namespace {

// The year, month and day are fixed; only the hour and minute vary, since callers use the result
// as a time of notification.
TOLMDate timeOfDay(int hour, int minute) {
  const std::int32_t fields[6] = {1981, 8, 11, hour, minute, 0};
  return TOLMDate::initWithIntArray(fields);
}

}  // namespace

int main(int argc, char** argv) {
  // Without a target path, print usage and exit with status 2.
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s EVENTS-FILE\n", argv[0]);
    return 2;
  }
  // No last date is given, so the event has no end.
  auto birthday = TOLMRepetitiveEvent::initWithName_message_firstDate_lastDate(
      "Birthday", "Happy birthday! %Y years today", dateForString("6/14/1990 00:00:00"), std::nullopt);
  // Day 14 of month 6 gives June 14 every year.
  birthday->setDaysOfMonth_monthsOfYear(TOLMRepetitiveEvent::List{14}, TOLMRepetitiveEvent::List{6});
  birthday->setTimeOfNotification(timeOfDay(8, 0));
  birthday->setNotifiesOfEventWithMessage(true);

  // Relies on premadeEvents() being non-empty, since front() is taken without a check.
  auto easter = TOLMPremadeRepetitiveEventController::premadeEvents().front();
  easter->setMessage("Easter Sunday");
  easter->setTimeOfNotification(timeOfDay(9, 0));
  easter->setNotifiesOfEventWithMessage(true);

  auto meeting = TOLMRepetitiveEvent::initWithName_message_firstDate_lastDate(
      "Team Meeting", "Stand-up in the big room", dateForString("1/5/2026 00:00:00"), std::nullopt);
  // The months list skips 7 and 8, so the meeting is not held in July or August.
  meeting->setDaysOfWeek_weeksOfMonth_monthsOfYear(TOLMRepetitiveEvent::List{1, 3},
                                                   TOLMRepetitiveEvent::List{1, 2, 3, 4, 5},
                                                   TOLMRepetitiveEvent::List{1, 2, 3, 4, 5, 6, 9, 10, 11, 12});
  meeting->setTimeOfNotification(timeOfDay(9, 30));
  meeting->setNotifiesOfEventWithMessage(true);
  // Only the meeting also beeps.
  meeting->setNotifiesOfDateWithBeep(true);

  // The three events are stored, in this order, as one list that forms the file's root object.
  const TOLMStatus written = TOLMArchiveFile::archiveRootObject_toFile(
      TOLMArchiveObject::list(TOLMArchiveList{TOLMArchiveObject::record(birthday), TOLMArchiveObject::record(easter),
                                              TOLMArchiveObject::record(meeting)}),
      argv[1]);
  // On failure, print the status's error text and exit with status 1.
  if (!written) {
    std::fprintf(stderr, "%s\n", written.error().c_str());
    return 1;
  }
  return 0;
}
