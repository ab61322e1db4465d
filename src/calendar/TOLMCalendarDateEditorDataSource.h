#pragma once

#include <QString>
#include <QVariant>
#include <memory>
#include <string>

#include "archive/TOLMArchiveObject.h"
#include "platform/TOLMTableDataSource.h"

class QTableView;
class TOLMBeep;
class TOLMTimeFormatter;

// The times of the day shown in the date inspector: one row per time entry,
// columns "0" the time of day, "1" the message, "2" the show-message flag and
// "3" the beep flag (check boxes). The list is a working copy: the inspector
// stores it into the calendar when it switches days or applies.
class TOLMCalendarDateEditorDataSource : public TOLMTableDataSource {
 public:
  using Times = std::shared_ptr<TOLMArchiveList>;

  TOLMCalendarDateEditorDataSource();

  // Reads typed times; not owned. Without one every typed time is refused.
  void setFormmater(const TOLMTimeFormatter* formatter) { formatter_ = formatter; }
  // Sounds when a typed time is refused; not owned; none is silent.
  void setBeep(TOLMBeep* beep) { beep_ = beep; }

  const Times& timesArray() const { return timesArray_; }
  // A deep copy of the list given; none gives an empty list.
  void setTimesArray(const Times& times);

  // Appends a new entry (the current time of day, "Message", both flags on),
  // re-sorts, and selects the last row for editing its time, whichever row
  // the new entry sorted to.
  void addRow(QTableView* table);
  // Removes the entry of the selected row; nothing without a selection.
  void removeRow(QTableView* table);

  int numberOfRowsInTableView() const override;
  QVariant tableView_objectValueForTableColumn_row(const QString& identifier, int row) const override;
  bool tableView_shouldEditTableColumn_row(const QString& identifier, int row) const override;
  // "0" a typed time (refused with the beep when the formatter cannot read
  // it); "1" the message; "2" and any other column toggle their flag,
  // whatever value the table passes.
  void tableView_setObjectValue_forTableColumn_row(const QVariant& value, const QString& identifier,
                                                  int row) override;

  // New mutable entries equal to the ones given (archive round trip).
  static Times makeCopyOfArray(const TOLMArchiveList& times);
  // A new time entry for the current moment.
  static TOLMArchiveObject newTimeEntry();
  // The entry's value under key, when it is text.
  static const std::string* textOf(const TOLMArchiveDictionary& entry, const char* key);
  // The entry's flag under key: a boolean, or a number other than 0; absent is off.
  static bool flagOf(const TOLMArchiveDictionary& entry, const char* key);

 private:
  std::shared_ptr<TOLMArchiveDictionary> entryAtRow(int row) const;
  void resort();

  Times timesArray_;
  const TOLMTimeFormatter* formatter_ = nullptr;
  TOLMBeep* beep_ = nullptr;
};

// timesArraySort: the order of two time entries by their time of day (hour,
// minute, second of dateForString of "time"): -1, 0 or 1. A time that cannot be
// read counts as 00:00:00. The context is not used.
int timesArraySort(const TOLMArchiveObject& a, const TOLMArchiveObject& b, void* context);
