/*
 * The calendar's tree of year, month and day dictionaries is held behind one shared root. Reads
 * either create missing levels on the way (childMade) or stop at the first missing one (child).
 * takeTree checks a whole incoming tree before adopting it, reporting the first misplaced value by
 * its place, so a bad file never half-replaces the data. Output goes through
 * archiveObjectWithoutEmptyRecords, which builds fresh year and month dictionaries but reuses the
 * day records. The static helpers read a record's fields and treat a wrongly typed field as
 * absent.
 */
#include "calendar/TOLMCalendarData.h"

#include <utility>

namespace {

// The dictionary under key, made when missing (or when the key holds
// something else, which a file that passed takeTree never has).
std::shared_ptr<TOLMArchiveDictionary> childMade(TOLMArchiveDictionary& parent, const std::string& key) {
  // A key that holds something other than a dictionary is overwritten with a new empty dictionary.
  auto found = parent.find(key);
  if (found != parent.end()) {
    if (auto child = found->second.dictionaryValue()) return child;
  }
  auto child = std::make_shared<TOLMArchiveDictionary>();
  parent[key] = TOLMArchiveObject::dictionary(child);
  return child;
}

// Returns null both when the key is missing and when it holds something other than a dictionary.
std::shared_ptr<TOLMArchiveDictionary> child(const TOLMArchiveDictionary& parent, const std::string& key) {
  const auto found = parent.find(key);
  return found == parent.end() ? nullptr : found->second.dictionaryValue();
}

// Flags may be stored as booleans or as integers; both are accepted.
bool isFlag(const TOLMArchiveObject& value) {
  return value.boolValue().has_value() || value.integerValue().has_value();
}

// Where in the tree something is wrong, for the notice.
std::string placeOf(const std::string& year, const std::string& month = {}, const std::string& day = {}) {
  // For example, placeOf("7", "3") gives "year 7, month 3"; empty parts are left out.
  std::string place = "year " + year;
  if (!month.empty()) place += ", month " + month;
  if (!day.empty()) place += ", day " + day;
  return place;
}

// Absent keys pass; only a key that is present with the wrong type fails, and the first such key
// ends the check.
TOLMStatus checkEntry(const TOLMArchiveObject& entry, const std::string& place) {
  const auto fields = entry.dictionaryValue();
  if (!fields) return TOLMStatus::failure(place + ": a time entry is not a dictionary");
  for (const char* key : {"time", "message"}) {
    const auto found = fields->find(key);
    if (found != fields->end() && !found->second.stringValue()) {
      return TOLMStatus::failure(place + ": \"" + key + "\" of a time entry is not text");
    }
  }
  for (const char* key : {"showMessage", "beep"}) {
    const auto found = fields->find(key);
    if (found != fields->end() && !isFlag(found->second)) {
      return TOLMStatus::failure(place + ": \"" + key + "\" of a time entry is not a flag");
    }
  }
  return TOLMStatus::success();
}

// Keys other than "times" and "misc" are not checked and are kept as they are.
TOLMStatus checkRecord(const TOLMArchiveDictionary& record, const std::string& place) {
  const auto times = record.find("times");
  if (times != record.end()) {
    const auto list = times->second.listValue();
    if (!list) return TOLMStatus::failure(place + ": \"times\" is not a list");
    for (const TOLMArchiveObject& entry : *list) {
      if (auto checked = checkEntry(entry, place); !checked) return checked;
    }
  }
  const auto misc = record.find("misc");
  if (misc != record.end() && !misc->second.stringValue()) {
    return TOLMStatus::failure(place + ": \"misc\" is not text");
  }
  return TOLMStatus::success();
}

}  // namespace

TOLMCalendarData::TOLMCalendarData() : root_(std::make_shared<TOLMArchiveDictionary>()) {}

TOLMCalendarData::Record TOLMCalendarData::dictionaryForYear_month_day(int year, int month, int day) {
  // Each level is made when missing, so on empty data this call adds a year, a month and an empty
  // day record.
  auto months = childMade(*root_, keyFor(year));
  auto days = childMade(*months, keyFor(month));
  return childMade(*days, keyFor(day));
}

// Returns null at the first missing or non-dictionary level.
TOLMCalendarData::Record TOLMCalendarData::existingDictionaryForYear_month_day(int year, int month, int day) const {
  const auto months = child(*root_, keyFor(year));
  if (!months) return nullptr;
  const auto days = child(*months, keyFor(month));
  if (!days) return nullptr;
  return child(*days, keyFor(day));
}

void TOLMCalendarData::setDictionary_forYear_month_day(Record record, int year, int month, int day) {
  // A null record is stored as an empty dictionary, and missing year and month levels are made on
  // the way.
  if (!record) record = std::make_shared<TOLMArchiveDictionary>();
  auto months = childMade(*root_, keyFor(year));
  auto days = childMade(*months, keyFor(month));
  (*days)[keyFor(day)] = TOLMArchiveObject::dictionary(std::move(record));
}

// Nodes that are not dictionaries are dropped at every level. For example, a year whose only month
// holds only one empty day record is left out entirely.
TOLMArchiveObject TOLMCalendarData::archiveObjectWithoutEmptyRecords() const {
  TOLMArchiveDictionary years;
  for (const auto& [yearKey, yearValue] : *root_) {
    const auto months = yearValue.dictionaryValue();
    if (!months) continue;
    TOLMArchiveDictionary keptMonths;
    for (const auto& [monthKey, monthValue] : *months) {
      const auto days = monthValue.dictionaryValue();
      if (!days) continue;
      TOLMArchiveDictionary keptDays;
      for (const auto& [dayKey, dayValue] : *days) {
        const auto record = dayValue.dictionaryValue();
        // The records themselves are shared, not copied: only written.
        if (record && !recordIsEmpty(*record)) keptDays.emplace(dayKey, dayValue);
      }
      if (!keptDays.empty()) keptMonths.emplace(monthKey, TOLMArchiveObject::dictionary(std::move(keptDays)));
    }
    if (!keptMonths.empty()) years.emplace(yearKey, TOLMArchiveObject::dictionary(std::move(keptMonths)));
  }
  return TOLMArchiveObject::dictionary(std::move(years));
}

// Every node is checked before anything changes, so a failure leaves root_ as it was.
TOLMStatus TOLMCalendarData::takeTree(const TOLMArchiveObject& tree) {
  const auto root = tree.dictionaryValue();
  if (!root) return TOLMStatus::failure("it does not hold a calendar (its root is not a dictionary)");
  for (const auto& [yearKey, yearValue] : *root) {
    const auto months = yearValue.dictionaryValue();
    if (!months) return TOLMStatus::failure(placeOf(yearKey) + " is not a dictionary");
    for (const auto& [monthKey, monthValue] : *months) {
      const auto days = monthValue.dictionaryValue();
      if (!days) return TOLMStatus::failure(placeOf(yearKey, monthKey) + " is not a dictionary");
      for (const auto& [dayKey, dayValue] : *days) {
        const auto record = dayValue.dictionaryValue();
        const std::string place = placeOf(yearKey, monthKey, dayKey);
        if (!record) return TOLMStatus::failure(place + " is not a dictionary");
        if (auto checked = checkRecord(*record, place); !checked) return checked;
      }
    }
  }
  // The checked tree's root dictionary becomes the data as it stands; it is not rebuilt.
  root_ = root;
  return TOLMStatus::success();
}

std::shared_ptr<TOLMArchiveList> TOLMCalendarData::timesOf(const TOLMArchiveDictionary& record) {
  const auto found = record.find("times");
  return found == record.end() ? nullptr : found->second.listValue();
}

// A "misc" that is not text reads as no notes.
std::optional<std::string> TOLMCalendarData::miscOf(const TOLMArchiveDictionary& record) {
  const auto found = record.find("misc");
  if (found == record.end()) return std::nullopt;
  const std::string* text = found->second.stringValue();
  if (!text) return std::nullopt;
  return *text;
}

// For example, {"times": [], "misc": ""} and {} are both empty.
bool TOLMCalendarData::recordIsEmpty(const TOLMArchiveDictionary& record) {
  const auto times = timesOf(record);
  const auto misc = miscOf(record);
  return (!times || times->empty()) && (!misc || misc->empty());
}

// An absent times list is compared as an empty list (both are wrapped so isEqual can be used), and
// absent notes as empty text. So {} and {"times": [], "misc": ""} show the same.
bool TOLMCalendarData::recordsShowTheSame(const TOLMArchiveDictionary& a, const TOLMArchiveDictionary& b) {
  const auto timesA = timesOf(a);
  const auto timesB = timesOf(b);
  const TOLMArchiveList none;
  const TOLMArchiveObject listA = TOLMArchiveObject::list(timesA ? *timesA : none);
  const TOLMArchiveObject listB = TOLMArchiveObject::list(timesB ? *timesB : none);
  return listA.isEqual(listB) && miscOf(a).value_or("") == miscOf(b).value_or("");
}
