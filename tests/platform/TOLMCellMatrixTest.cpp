/*
 * Tests TOLMCellMatrix, a grid of Qt buttons that keeps one int32 state per cell and numbers its
 * cells down each column, then across. The tests check the index arithmetic and the answers for
 * positions outside the grid. They check setting all states from an array. They also check how
 * each mode decides what a click, or a selection made in code, does to the other cells. Each test
 * builds its own matrices, and clicks go through QAbstractButton::click.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QRadioButton>
#include <cstdint>
#include <vector>

#include "platform/TOLMCellMatrix.h"

namespace {

using States = std::vector<std::int32_t>;

TEST(CellMatrix, CellsAreNumberedDownEachColumnThenAcross) {
  TOLMCellMatrix months(6, 2, {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"});
  EXPECT_EQ(months.numberOfCells(), 12);
  // With 6 rows the index is column * 6 + row: (0,1) gives 6 + 0 = 6, (5,0) gives 5 and (5,1)
  // gives 6 + 5 = 11.
  EXPECT_EQ(months.indexOfCellAtRow_column(0, 1), 6);
  EXPECT_EQ(months.indexOfCellAtRow_column(5, 0), 5);
  EXPECT_EQ(months.indexOfCellAtRow_column(5, 1), 11);
  EXPECT_EQ(months.cellAtRow_column(0, 1)->text(), "Jul");
  EXPECT_EQ(months.cellAtRow_column(2, 0)->text(), "Mar");
  // Each axis is probed one step below zero and one step past its end. All three lookups must
  // answer -1, null or false rather than reach a neighbouring cell.
  for (const auto& [row, column] : {std::pair{-1, 0}, {6, 0}, {0, 2}, {0, -1}}) {
    EXPECT_EQ(months.indexOfCellAtRow_column(row, column), -1);
    EXPECT_EQ(months.cellAtRow_column(row, column), nullptr);
    EXPECT_FALSE(months.stateAtRow_column(row, column));
  }

  months.setState_atRow_column(true, 0, 1);
  months.setState_atRow_column(true, 3, 1);
  // Cells (0,1) and (3,1) are indices 6 and 9, the only ones set.
  EXPECT_EQ(months.states(), (States{0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0}));

  // One row: the columns are the cells in order.
  TOLMCellMatrix days(1, 7, {});
  days.setState_atRow_column(true, 0, 3);
  EXPECT_EQ(days.states(), (States{0, 0, 0, 1, 0, 0, 0}));
}

TEST(CellMatrix, StatesAreSetFromAnArrayInCellOrderAndMissingValuesTurnCellsOff) {
  TOLMCellMatrix matrix(2, 2, {});
  const std::int32_t all[4] = {1, 1, 1, 1};
  // After all four are on, the shorter array gives index 0 the value 0, index 1 the value 7 and
  // index 2 the value -1. Both nonzero values read back as 1, and index 3, which has no value, is
  // turned off.
  matrix.setStates(all, 4);
  const std::int32_t some[3] = {0, 7, -1};
  matrix.setStates(some, 3);
  EXPECT_EQ(matrix.states(), (States{0, 1, 1, 0}));
  // In a 2-row matrix, index 1 is row 1 of column 0 and index 2 is row 0 of column 1.
  EXPECT_TRUE(matrix.stateAtRow_column(1, 0));
  EXPECT_TRUE(matrix.stateAtRow_column(0, 1));
  // A null array with count zero leaves every cell off, so no cell is selected.
  matrix.setStates(nullptr, 0);
  EXPECT_EQ(matrix.selectedIndex(), -1);
}

TEST(CellMatrix, TheModesDecideWhatAUsersClickDoesToTheOtherCells) {
  TOLMCellMatrix switches(3, 1, {}, TOLMCellMatrix::Mode::Switches);
  // In Switches mode a click toggles only its own cell.
  switches.cellAtIndex(0)->click();
  switches.cellAtIndex(2)->click();
  EXPECT_EQ(switches.states(), (States{1, 0, 1}));

  TOLMCellMatrix atMostOne(4, 1, {}, TOLMCellMatrix::Mode::AtMostOne);
  // In AtMostOne mode, clicking cell 2 turns cell 0 off, and clicking the lit cell again turns it
  // off, leaving none on.
  atMostOne.cellAtIndex(0)->click();
  atMostOne.cellAtIndex(2)->click();
  EXPECT_EQ(atMostOne.states(), (States{0, 0, 1, 0}));
  atMostOne.cellAtIndex(2)->click();
  EXPECT_EQ(atMostOne.states(), (States{0, 0, 0, 0}));

  TOLMCellMatrix radio(1, 3, {}, TOLMCellMatrix::Mode::Radio);
  // Radio mode builds its cells as QRadioButton, and a second click on the chosen cell leaves it
  // on.
  EXPECT_NE(qobject_cast<QRadioButton*>(radio.cellAtIndex(0)), nullptr);
  radio.cellAtIndex(1)->click();
  radio.cellAtIndex(1)->click();
  EXPECT_EQ(radio.states(), (States{0, 1, 0}));
  radio.cellAtIndex(2)->click();
  EXPECT_EQ(radio.states(), (States{0, 0, 1}));
  EXPECT_EQ(radio.selectedIndex(), 2);
}

TEST(CellMatrix, AStoredStateIsShownAsItIsEvenWhereTheUserCouldNotMakeIt) {
  TOLMCellMatrix sources(4, 1, {}, TOLMCellMatrix::Mode::AtMostOne);
  const std::int32_t twoOn[4] = {1, 0, 1, 0};
  // setStates does not apply the mode, so two cells stay on in an AtMostOne matrix.
  sources.setStates(twoOn, 4);
  EXPECT_EQ(sources.states(), (States{1, 0, 1, 0}));
  // Choosing one in code follows the mode.
  sources.selectCellAtRow_column(3, 0);
  // Selecting in code clears the cells lit by setStates, leaving only index 3.
  EXPECT_EQ(sources.states(), (States{0, 0, 0, 1}));
  sources.deselectAllCells();
  EXPECT_EQ(sources.selectedIndex(), -1);

  TOLMCellMatrix switches(3, 1, {}, TOLMCellMatrix::Mode::Switches);
  switches.setState_atIndex(true, 0);
  // In Switches mode, selecting cell 1 leaves cell 0 on.
  switches.selectCellAtRow_column(1, 0);
  EXPECT_EQ(switches.states(), (States{1, 1, 0}));
}

}  // namespace
