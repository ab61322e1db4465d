// Writes a calendar file and an events file for this month, for looking at
// the calendar windows by hand (scripts/calendar-screenshots.sh): today has
// two times and notes, a few other days have times or notes, and some
// repeating events mark days of the month.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "archive/TOLMArchiveObject.h"
#include "calendar/TOLMCalendarData.h"
#include "dates/TOLMDate.h"
#include "events/TOLMRepetitiveEvent.h"
#include "platform/TOLMArchiveFile.h"

namespace {

// One time entry of a day, as a dictionary; time is a string such as 09:30:00.
TOLMArchiveObject entry(const std::string& time, const std::string& message, bool showMessage, bool beep) {
  TOLMArchiveDictionary fields;
  fields["time"] = TOLMArchiveObject::string(time);
  fields["message"] = TOLMArchiveObject::string(message);
  fields["showMessage"] = TOLMArchiveObject::boolean(showMessage);
  fields["beep"] = TOLMArchiveObject::boolean(beep);
  return TOLMArchiveObject::dictionary(std::move(fields));
}

// A day's record holds its list of times and its free-text notes under misc; an empty list or
// empty notes are allowed.
std::shared_ptr<TOLMArchiveDictionary> day(TOLMArchiveList times, const std::string& notes) {
  auto record = std::make_shared<TOLMArchiveDictionary>();
  record->emplace("times", TOLMArchiveObject::list(std::move(times)));
  record->emplace("misc", TOLMArchiveObject::string(notes));
  return record;
}

// Month numbers 1 to 12, for events that repeat in every month.
TOLMRepetitiveEvent::List allMonths() { return {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}; }

}  // namespace

int main(int argc, char** argv) {
  // Exits with 2 when no data folder is given, and with 1 when either file cannot be written.
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s DATA-FOLDER\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1];
  const TOLMDate now = TOLMDate::init();
  const int year = now.year();
  const int month = now.month();
  const int today = now.day();
  // Used to wrap other days within this month: with 30 days and today the 29th, other(3) is (28 +
  // 3 + 30) % 30 + 1 = 2.
  const int days = TOLMDate::maxDaysForYear_month(year, month);
  // Another day of the month, some way from today.
  const auto other = [&](int offset) { return (today - 1 + offset + days) % days + 1; };

  // Today gets two entries and three lines of notes, one other day only a time, and a third only
  // notes.
  TOLMCalendarData calendar;
  calendar.setDictionary_forYear_month_day(
      day({entry("09:30:00", "Stand-up meeting", true, false), entry("18:45:00", "Pick up the children", true, true)},
          "Buy milk and bread\nCall the plumber about the kitchen tap\nReturn the library books"),
      year, month, today);
  calendar.setDictionary_forYear_month_day(day({entry("14:00:00", "Dentist", true, true)}, ""), year, month, other(3));
  calendar.setDictionary_forYear_month_day(day({}, "Car to the garage"), year, month, other(9));
  // The whole calendar root is written as one dictionary to the file named calendar in the folder;
  // on failure the error text is printed.
  if (auto written = TOLMArchiveFile::archiveRootObject_toFile(TOLMArchiveObject::dictionary(calendar.root()),
                                                               folder + "/calendar");
      !written) {
    std::fprintf(stderr, "%s\n", written.error().c_str());
    return 1;
  }

  std::vector<std::shared_ptr<TOLMRepetitiveEvent>> events;
  // Each event is made with no first or last date and then given its repeat rule.
  auto payday = TOLMRepetitiveEvent::initWithName_message_firstDate_lastDate("Payday", "", std::nullopt, std::nullopt);
  // Day 15 of every month.
  payday->setDaysOfMonth_monthsOfYear(TOLMRepetitiveEvent::List{15}, allMonths());
  events.push_back(payday);
  auto lunch = TOLMRepetitiveEvent::initWithName_message_firstDate_lastDate("Team lunch", "", std::nullopt,
                                                                           std::nullopt);
  // Weekday number 5 in the first and third weeks of each month.
  lunch->setDaysOfWeek_weeksOfMonth_monthsOfYear(TOLMRepetitiveEvent::List{5}, TOLMRepetitiveEvent::List{1, 3},
                                                 allMonths());
  events.push_back(lunch);
  auto birthday = TOLMRepetitiveEvent::initWithName_message_firstDate_lastDate(
      "Anna's birthday", "Flowers and a card", std::nullopt, std::nullopt);
  // Today's day number in this month only, so this event falls on today.
  birthday->setDaysOfMonth_monthsOfYear(TOLMRepetitiveEvent::List{today}, TOLMRepetitiveEvent::List{month});
  events.push_back(birthday);
  TOLMArchiveList list;
  // Each event is archived as a record, and the list is written to the file named event.
  for (const auto& event : events) list.push_back(TOLMArchiveObject::record(event));
  if (auto written = TOLMArchiveFile::archiveRootObject_toFile(TOLMArchiveObject::list(std::move(list)),
                                                               folder + "/event");
      !written) {
    std::fprintf(stderr, "%s\n", written.error().c_str());
    return 1;
  }
  return 0;
}
