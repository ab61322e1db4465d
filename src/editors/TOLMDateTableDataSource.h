#pragma once

#include <QString>
#include <QVariant>
#include <string>
#include <vector>

#include "dates/TOLMDate.h"
#include "platform/TOLMTableDataSource.h"

class QTableView;
class TOLMBeep;

// A one-column table of dates that the user edits on a working copy, kept
// sorted after every add or edit. The two date tables of the advanced alarm
// editor differ only in the text they show and the order they keep.
class TOLMDateTableDataSource : public TOLMTableDataSource {
 public:
  // The beep sounds when an edit is refused; none stays silent.
  explicit TOLMDateTableDataSource(TOLMBeep* beep = nullptr) : beep_(beep) {}
  void setBeep(TOLMBeep* beep) { beep_ = beep; }

  int numberOfRowsInTableView() const override;
  QVariant tableView_objectValueForTableColumn_row(const QString& identifier, int row) const override;
  bool tableView_shouldEditTableColumn_row(const QString&, int) const override { return true; }
  // Reads the typed text as a date and re-sorts. Text that is empty or not a
  // date is refused with the beep: the entry keeps its value.
  void tableView_setObjectValue_forTableColumn_row(const QVariant& value, const QString& identifier,
                                                  int row) override;

  // Appends now, re-sorts, and opens the new entry's row for editing.
  void addRow(QTableView* table);
  // Removes the selected entry; nothing without a selection.
  void removeRow(QTableView* table);

  // A new list of copies, by archive round trip.
  static std::vector<TOLMDate> makeCopyOfArray(const std::vector<TOLMDate>& dates);

 protected:
  // The owned list itself.
  std::vector<TOLMDate>& dates() { return allDates; }
  // Takes a deep copy, in the order given (unsorted until the first change).
  void replaceDates(const std::vector<TOLMDate>& dates) { allDates = makeCopyOfArray(dates); }

  virtual std::string textForDate(const TOLMDate& date) const = 0;
  // Negative, zero or positive, as a comes before, with or after b.
  virtual int compareDates(const TOLMDate& a, const TOLMDate& b) const = 0;

 private:
  void sortDates();

  std::vector<TOLMDate> allDates;
  TOLMBeep* beep_;
};
