#pragma once

#include <memory>
#include <optional>
#include <string>

#include "archive/TOLMArchiveObject.h"
#include "base/TOLMResult.h"

// The notes and times of every day: a tree of dictionaries keyed by the year,
// the month and the day of the month, each written "%d", down to the day
// record. A day record may hold "times" (a list of time entries in ascending
// time of day) and "misc" (the notes). A time entry holds "time" (a time of
// day as text), "message", and the flags "showMessage" and "beep".
//
// A day record that holds no time and no notes shows exactly as a missing
// one, so such records are left out of what is written: looking at a month
// never makes the file grow.
class TOLMCalendarData {
 public:
  using Record = std::shared_ptr<TOLMArchiveDictionary>;

  TOLMCalendarData();

  // dictionaryForYear:month:day: the day record, made (empty) on the way
  // together with any missing year or month.
  Record dictionaryForYear_month_day(int year, int month, int day);
  // The day record when there is one; never makes anything.
  Record existingDictionaryForYear_month_day(int year, int month, int day) const;
  // setDictionary:forYear:month:day: replaces the day record.
  void setDictionary_forYear_month_day(Record record, int year, int month, int day);

  const std::shared_ptr<TOLMArchiveDictionary>& root() const { return root_; }
  // The tree as written: without day records that hold nothing, nor the
  // months and years left empty by leaving them out.
  TOLMArchiveObject archiveObjectWithoutEmptyRecords() const;
  // Takes the tree read from the calendar file. Refuses (changing nothing)
  // anything that is not such a tree, saying where it is wrong.
  TOLMStatus takeTree(const TOLMArchiveObject& tree);

  // The parts of a day record: the times (null when absent) and the notes.
  static std::shared_ptr<TOLMArchiveList> timesOf(const TOLMArchiveDictionary& record);
  static std::optional<std::string> miscOf(const TOLMArchiveDictionary& record);
  // No time entries and no notes (or empty ones): shows as no record at all.
  static bool recordIsEmpty(const TOLMArchiveDictionary& record);
  // Whether two day records show the same: equal times and equal notes, an
  // absent list or text counting as an empty one.
  static bool recordsShowTheSame(const TOLMArchiveDictionary& a, const TOLMArchiveDictionary& b);

  static std::string keyFor(int number) { return std::to_string(number); }

 private:
  std::shared_ptr<TOLMArchiveDictionary> root_;
};
