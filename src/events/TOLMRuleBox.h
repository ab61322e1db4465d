#pragma once

#include <QStringList>
#include <QWidget>
#include <utility>

#include "events/TOLMRepetitiveEvent.h"

class QScrollArea;
class TOLMCellMatrix;

// One box of the rule editor: a matrix of switch cells laid out for one kind
// of list, rebuilt whenever the kind changes.
//
//   kind            layout  cells
//   days of week    7 x 1   "Sunday" ... "Saturday" ("Wed..day" for Wednesday)
//   days of month  16 x 2   1-16, 17-31 and an empty, hidden 32nd cell
//   days of year  183 x 2   1-183, 184-366
//   weeks of month  3 x 2   1-3, 4-5 and an empty, hidden 6th cell
//   weeks of year  26 x 2   1-26, 27-52
//   months          6 x 2   1-6, 7-12
//
// Cells are numbered down each column, so the value n of a numbered kind is
// cell n - 1.
class TOLMRuleBox : public QWidget {
  Q_OBJECT
 public:
  enum class Kind { Empty, DaysOfWeek, DaysOfMonth, DaysOfYear, WeeksOfMonth, WeeksOfYear, Months };

  explicit TOLMRuleBox(QWidget* parent = nullptr);

  // Lays the box out for kind (Empty: 0 x 0) with the cells of the values in
  // on turned on (none when absent; values the layout lacks are ignored).
  void layOut(Kind kind, const TOLMRepetitiveEvent::OptionalList& on = std::nullopt);
  Kind kind() const { return kind_; }
  // Null while empty.
  TOLMCellMatrix* matrix() const { return matrix_; }

  // numberArrayForSelectedCells: the value of every cell that is on and has a
  // title, in cell order.
  TOLMRepetitiveEvent::List numberArrayForSelectedCells() const;
  // numberArrayForDaysOfWeekCells: 0 for "Sunday" ... 6 for "Saturday" of
  // every cell that is on; absent when an on cell has another title.
  TOLMRepetitiveEvent::OptionalList numberArrayForDaysOfWeekCells() const;

  // Turns the cell of a value on or off (what a click does).
  void setValue(int value, bool on);
  bool valueIsOn(int value) const;

  static int rowsFor(Kind kind);
  static int columnsFor(Kind kind);
  // One title per cell, in cell order.
  static QStringList titlesFor(Kind kind);
  // The cell (row, column) that shows value n, or (-1, -1).
  static std::pair<int, int> cellForValue(Kind kind, int value);
  static const QStringList& dayTitles();

 private:
  Kind kind_ = Kind::Empty;
  QScrollArea* scroll_;
  TOLMCellMatrix* matrix_ = nullptr;
};
