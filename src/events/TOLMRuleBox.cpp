/*
 * Shows one part of an event's rule as a scrollable grid of toggle cells, rebuilt by layOut for
 * each kind. layoutFor gives every kind its rows, columns and count of numbered cells. Cells are
 * filled down each column first, so value v of a numbered kind sits at cell v-1. setValue and
 * valueIsOn go from values to cells, and the two readers go back from ticked cells to values.
 * Until layOut builds a grid, and for the Empty kind, every call does nothing or gives an empty
 * result.
 */
#include "events/TOLMRuleBox.h"

#include <QAbstractButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "platform/TOLMCellMatrix.h"

namespace {

struct Layout {
  int rows;
  int columns;
  int count;  // numbered cells: 1..count; the cells past them are empty
};

// rows times columns can exceed count. For example, days of month use 16 by 2 = 32 cells for 31
// days, and weeks of month use 3 by 2 = 6 cells for 5 weeks. The extra cells are padding.
Layout layoutFor(TOLMRuleBox::Kind kind) {
  using Kind = TOLMRuleBox::Kind;
  switch (kind) {
    case Kind::Empty:
      return {0, 0, 0};
    case Kind::DaysOfWeek:
      return {7, 1, 7};
    case Kind::DaysOfMonth:
      return {16, 2, 31};
    case Kind::DaysOfYear:
      return {183, 2, 366};
    case Kind::WeeksOfMonth:
      return {3, 2, 5};
    case Kind::WeeksOfYear:
      return {26, 2, 52};
    case Kind::Months:
      return {6, 2, 12};
  }
  // Reached only by a value outside the enumerators; it is treated like Empty.
  return {0, 0, 0};
}

}  // namespace

const QStringList& TOLMRuleBox::dayTitles() {
  // Each title's index is its weekday value, counting from 0. numberArrayForDaysOfWeekCells
  // matches ticked cells against these exact strings.
  static const QStringList titles{QStringLiteral("Sunday"),   QStringLiteral("Monday"), QStringLiteral("Tuesday"),
                                  QStringLiteral("Wed..day"), QStringLiteral("Thursday"), QStringLiteral("Friday"),
                                  QStringLiteral("Saturday")};
  return titles;
}

int TOLMRuleBox::rowsFor(Kind kind) { return layoutFor(kind).rows; }
int TOLMRuleBox::columnsFor(Kind kind) { return layoutFor(kind).columns; }

// Weekdays are labelled by name. Other kinds get "1" to count followed by blanks, so Months gives
// twelve numbered titles and Days of Month gives 31 numbers and one blank.
QStringList TOLMRuleBox::titlesFor(Kind kind) {
  if (kind == Kind::DaysOfWeek) return dayTitles();
  const Layout layout = layoutFor(kind);
  QStringList titles;
  for (int cell = 0; cell < layout.rows * layout.columns; ++cell) {
    titles << (cell < layout.count ? QString::number(cell + 1) : QString());
  }
  return titles;
}

// Days of month, value 20: the cell is 19, the row is 19 % 16 = 3 and the column is 19 / 16 = 1.
// Value 0 or 32 falls outside 0 to 30 and gives {-1, -1}, which callers ignore.
std::pair<int, int> TOLMRuleBox::cellForValue(Kind kind, int value) {
  const Layout layout = layoutFor(kind);
  // Weekdays count from 0, the numbered kinds from 1.
  const int cell = kind == Kind::DaysOfWeek ? value : value - 1;
  if (cell < 0 || cell >= layout.count) return {-1, -1};
  return {cell % layout.rows, cell / layout.rows};
}

TOLMRuleBox::TOLMRuleBox(QWidget* parent) : QWidget(parent), scroll_(new QScrollArea(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  scroll_->setWidgetResizable(true);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  layout->addWidget(scroll_);
}

void TOLMRuleBox::layOut(Kind kind, const TOLMRepetitiveEvent::OptionalList& on) {
  kind_ = kind;
  // The old matrix goes with the widget the scroll area held.
  delete scroll_->takeWidget();
  matrix_ = nullptr;
  const Layout layout = layoutFor(kind);
  if (layout.rows == 0) return;

  matrix_ = new TOLMCellMatrix(layout.rows, layout.columns, titlesFor(kind), TOLMCellMatrix::Mode::Switches);
  // Small controls in the small system font.
  QFont small = matrix_->font();
  small.setPointSizeF(small.pointSizeF() * 0.85);
  matrix_->setFont(small);
  // Padding cells are disabled and hidden but keep their space, so the columns stay aligned.
  for (int cell = layout.count; cell < matrix_->numberOfCells(); ++cell) {
    // An empty place that keeps the grid square, never a cell to tick.
    QAbstractButton* empty = matrix_->cellAtIndex(cell);
    QSizePolicy policy = empty->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    empty->setSizePolicy(policy);
    empty->setEnabled(false);
    empty->hide();
  }
  if (on) {
    // Values outside the kind's range find no cell and are skipped.
    for (const std::int32_t value : *on) setValue(value, true);
  }
  // The cells stay at the top of the box however tall it is.
  auto* holder = new QWidget();
  auto* column = new QVBoxLayout(holder);
  column->setContentsMargins(4, 4, 4, 4);
  column->addWidget(matrix_);
  column->addStretch(1);
  scroll_->setWidget(holder);
}

void TOLMRuleBox::setValue(int value, bool on) {
  if (!matrix_) return;
  const auto [row, column] = cellForValue(kind_, value);
  if (row >= 0) matrix_->setState_atRow_column(on, row, column);
}

bool TOLMRuleBox::valueIsOn(int value) const {
  if (!matrix_) return false;
  const auto [row, column] = cellForValue(kind_, value);
  return row >= 0 && matrix_->stateAtRow_column(row, column);
}

TOLMRepetitiveEvent::List TOLMRuleBox::numberArrayForSelectedCells() const {
  TOLMRepetitiveEvent::List numbers;
  if (!matrix_) return numbers;
  for (int cell = 0; cell < matrix_->numberOfCells(); ++cell) {
    const QAbstractButton* button = matrix_->cellAtIndex(cell);
    // Unticked cells and blank padding are skipped. Cells are read in index order, which for
    // numbered kinds is ascending value. Weekday names are not numbers and would read as 0, so
    // weekday boxes use the reader below.
    if (!button->isChecked() || button->text().isEmpty()) continue;
    bool isNumber = false;
    const int value = button->text().toInt(&isNumber);
    numbers.push_back(isNumber ? value : 0);
  }
  return numbers;
}

TOLMRepetitiveEvent::OptionalList TOLMRuleBox::numberArrayForDaysOfWeekCells() const {
  TOLMRepetitiveEvent::List days;
  if (!matrix_) return days;
  for (int cell = 0; cell < matrix_->numberOfCells(); ++cell) {
    const QAbstractButton* button = matrix_->cellAtIndex(cell);
    if (!button->isChecked()) continue;
    // A ticked cell whose text is not one of the day titles makes the whole result none. With no
    // grid at all the result is an empty list, not none.
    const qsizetype day = dayTitles().indexOf(button->text());
    if (day < 0) return std::nullopt;
    days.push_back(static_cast<std::int32_t>(day));
  }
  return days;
}
