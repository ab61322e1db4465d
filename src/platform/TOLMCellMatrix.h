#pragma once

#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <vector>

class QAbstractButton;

// A grid of check or radio cells addressed by row and column. Cells are also
// numbered in column-major order: the cell at row r, column c of a matrix of R
// rows is cell r + R * c. That order maps the grid onto flag arrays (months,
// weekdays), so the layout may be R x C as long as it keeps that order.
class TOLMCellMatrix : public QWidget {
  Q_OBJECT
 public:
  enum class Mode {
    Switches,   // check boxes, each on or off by itself
    AtMostOne,  // check boxes; turning one on turns the others off; none is allowed
    Radio,      // radio buttons; the user can only move the choice, not clear it
  };

  // titles: one per cell, in cell order; missing ones are empty.
  TOLMCellMatrix(int rows, int columns, const QStringList& titles, Mode mode = Mode::Switches,
                 QWidget* parent = nullptr);

  int numberOfRows() const { return rows_; }
  int numberOfColumns() const { return columns_; }
  int numberOfCells() const { return static_cast<int>(cells_.size()); }
  Mode mode() const { return mode_; }

  // -1 / null outside the grid.
  int indexOfCellAtRow_column(int row, int column) const;
  QAbstractButton* cellAtRow_column(int row, int column) const;
  QAbstractButton* cellAtIndex(int index) const;

  bool stateAtRow_column(int row, int column) const;
  bool stateAtIndex(int index) const;
  // Sets exactly this cell; the others are left as they are, whatever the mode.
  void setState_atRow_column(bool on, int row, int column);
  void setState_atIndex(bool on, int index);

  // One 0 or 1 per cell, in cell order.
  std::vector<std::int32_t> states() const;
  // Cell i from values[i] (nonzero is on); cells past count are turned off.
  // Shows the values exactly, even several on in an exclusive mode: a stored
  // record may hold them, and whoever reads the matrix decides what wins.
  void setStates(const std::int32_t* values, int count);

  // Turns the cell on and, in the exclusive modes, every other cell off.
  void selectCellAtRow_column(int row, int column);
  void deselectAllCells();
  // The first cell that is on, in cell order, or -1.
  int selectedIndex() const;

  // Every row at least this tall, so the rows can line up with fields beside
  // the matrix.
  void setRowMinimumHeight(int height);

 signals:
  // The user or a call changed a cell.
  void cellChanged(int row, int column, bool on);

 private:
  void userClicked(int index, bool on);
  void turnOthersOff(int index);

  int rows_;
  int columns_;
  Mode mode_;
  std::vector<QAbstractButton*> cells_;  // cell order
};
