/*
 * Builds a grid of check boxes or radio buttons kept in column-major cell order, and enforces the
 * exclusive modes itself. Each cell's clicked signal reaches userClicked, which applies the mode.
 * toggled, fired by clicks and setChecked calls alike, becomes cellChanged. Row and column
 * accessors convert to cell indexes and share the same bounds checks.
 */
#include "platform/TOLMCellMatrix.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QRadioButton>
#include <algorithm>

TOLMCellMatrix::TOLMCellMatrix(int rows, int columns, const QStringList& titles, Mode mode, QWidget* parent)
    : QWidget(parent), rows_(std::max(rows, 0)), columns_(std::max(columns, 0)), mode_(mode) {
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  const int count = rows_ * columns_;
  cells_.reserve(static_cast<std::size_t>(count));
  for (int index = 0; index < count; ++index) {
    const QString title = index < titles.size() ? titles[index] : QString();
    QAbstractButton* cell = nullptr;
    if (mode_ == Mode::Radio) {
      auto* radio = new QRadioButton(title, this);
      // Exclusivity is ours, so a stored record with several on can be shown as it is.
      radio->setAutoExclusive(false);
      cell = radio;
    } else {
      cell = new QCheckBox(title, this);
    }
    // Column-major placement: with 3 rows, index 4 lands at row 1, column 1, and 1 + 3 * 1 gives 4
    // back. The max guards the division when there are no rows.
    const int row = index % std::max(rows_, 1);
    const int column = index / std::max(rows_, 1);
    grid->addWidget(cell, row, column);
    cells_.push_back(cell);
    // clicked comes from activation, not from setChecked, so the mode rules never run for calls
    // like setStates; that is how several cells can show as on.
    connect(cell, &QAbstractButton::clicked, this, [this, index](bool on) { userClicked(index, on); });
    connect(cell, &QAbstractButton::toggled, this,
            [this, row, column](bool on) { emit cellChanged(row, column, on); });
  }
  // Tab goes down each column, then to the next: the cell order.
  for (int index = 1; index < count; ++index) setTabOrder(cells_[index - 1], cells_[index]);
}

int TOLMCellMatrix::indexOfCellAtRow_column(int row, int column) const {
  // Any out-of-range row or column gives -1, which cellAtIndex turns into null and the state
  // getters into false.
  if (row < 0 || row >= rows_ || column < 0 || column >= columns_) return -1;
  return row + rows_ * column;
}

QAbstractButton* TOLMCellMatrix::cellAtRow_column(int row, int column) const {
  return cellAtIndex(indexOfCellAtRow_column(row, column));
}

QAbstractButton* TOLMCellMatrix::cellAtIndex(int index) const {
  if (index < 0 || index >= numberOfCells()) return nullptr;
  return cells_[static_cast<std::size_t>(index)];
}

bool TOLMCellMatrix::stateAtRow_column(int row, int column) const {
  return stateAtIndex(indexOfCellAtRow_column(row, column));
}

bool TOLMCellMatrix::stateAtIndex(int index) const {
  const QAbstractButton* cell = cellAtIndex(index);
  return cell && cell->isChecked();
}

void TOLMCellMatrix::setState_atRow_column(bool on, int row, int column) {
  setState_atIndex(on, indexOfCellAtRow_column(row, column));
}

void TOLMCellMatrix::setState_atIndex(bool on, int index) {
  if (QAbstractButton* cell = cellAtIndex(index)) cell->setChecked(on);
}

std::vector<std::int32_t> TOLMCellMatrix::states() const {
  std::vector<std::int32_t> values;
  values.reserve(cells_.size());
  for (const QAbstractButton* cell : cells_) values.push_back(cell->isChecked() ? 1 : 0);
  return values;
}

void TOLMCellMatrix::setStates(const std::int32_t* values, int count) {
  for (int index = 0; index < numberOfCells(); ++index) {
    // A null array, or one shorter than the cell count, turns the remaining cells off.
    const bool on = values != nullptr && index < count && values[index] != 0;
    cells_[static_cast<std::size_t>(index)]->setChecked(on);
  }
}

void TOLMCellMatrix::selectCellAtRow_column(int row, int column) {
  const int index = indexOfCellAtRow_column(row, column);
  if (index < 0) return;
  // The others go off before this cell goes on, so cellChanged reports the offs first.
  if (mode_ != Mode::Switches) turnOthersOff(index);
  cells_[static_cast<std::size_t>(index)]->setChecked(true);
}

void TOLMCellMatrix::deselectAllCells() {
  for (QAbstractButton* cell : cells_) cell->setChecked(false);
}

// With several cells on, as setStates allows, the lowest index wins.
int TOLMCellMatrix::selectedIndex() const {
  for (int index = 0; index < numberOfCells(); ++index) {
    if (cells_[static_cast<std::size_t>(index)]->isChecked()) return index;
  }
  return -1;
}

void TOLMCellMatrix::setRowMinimumHeight(int height) {
  // The constructor installed a QGridLayout as this widget's layout, so the cast holds.
  auto* grid = static_cast<QGridLayout*>(layout());
  for (int row = 0; row < rows_; ++row) grid->setRowMinimumHeight(row, height);
}

void TOLMCellMatrix::userClicked(int index, bool on) {
  switch (mode_) {
    case Mode::Switches:
      return;
    case Mode::AtMostOne:
      if (on) turnOthersOff(index);
      return;
    // Without auto-exclusivity, a click on a checked radio unchecks it, so it is turned back on
    // before the rest are cleared.
    case Mode::Radio:
      // A click on the chosen radio cell keeps it chosen.
      if (!on) cells_[static_cast<std::size_t>(index)]->setChecked(true);
      turnOthersOff(index);
      return;
  }
}

// Cells that are already off emit no toggled, so only cells that change report cellChanged.
void TOLMCellMatrix::turnOthersOff(int index) {
  for (int other = 0; other < numberOfCells(); ++other) {
    if (other != index) cells_[static_cast<std::size_t>(other)]->setChecked(false);
  }
}
