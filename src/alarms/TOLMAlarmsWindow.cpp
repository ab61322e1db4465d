/*
 * Builds the alarm list window: a read-only table with single-row selection, fed by a
 * TOLMTableDataSourceModel, and New, Edit, Clone and Remove buttons beneath it. The window only
 * lays out widgets and reports back. A double-click on a row emits rowDoubleClicked, and
 * selectedRow and selectRow read and set the selected row by index, with -1 meaning none. The
 * constructor connects no button signals; the buttons are held as members.
 */
#include "alarms/TOLMAlarmsWindow.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "platform/TOLMTableDataSourceModel.h"

TOLMAlarmsWindow::TOLMAlarmsWindow(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("alarmsWindow"));
  setWindowTitle(QStringLiteral("Next Alarm Date: Never"));

  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);

  // Identifier order is the data source's; the columns show name, next date, music, commands.
  model_ = new TOLMTableDataSourceModel({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("2")},
                                        {tr("Name"), tr("Next Fire Date"), tr("Music"), tr("Commands")}, this);
  alarmsTable_ = new QTableView(central);
  alarmsTable_->setObjectName(QStringLiteral("alarmsTable"));
  alarmsTable_->setModel(model_);
  alarmsTable_->setSelectionBehavior(QAbstractItemView::SelectRows);
  alarmsTable_->setSelectionMode(QAbstractItemView::SingleSelection);
  // Cells are never edited in place; a double-click emits a signal instead.
  alarmsTable_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  alarmsTable_->verticalHeader()->hide();
  // Only the Name column takes up spare width; the other three fit their contents.
  alarmsTable_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  alarmsTable_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
  alarmsTable_->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
  alarmsTable_->horizontalHeader()->setSectionResizeMode(3, QHeaderView::ResizeToContents);
  layout->addWidget(alarmsTable_);
  connect(alarmsTable_, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
    // A double-click below the last row gives an invalid index and is ignored.
    if (index.isValid()) emit rowDoubleClicked();
  });

  auto* buttons = new QHBoxLayout();
  newButton_ = new QPushButton(tr("New"), central);
  editButton_ = new QPushButton(tr("Edit"), central);
  cloneButton_ = new QPushButton(tr("Clone"), central);
  removeButton_ = new QPushButton(tr("Remove"), central);
  newButton_->setObjectName(QStringLiteral("newButton"));
  editButton_->setObjectName(QStringLiteral("editButton"));
  cloneButton_->setObjectName(QStringLiteral("cloneButton"));
  removeButton_->setObjectName(QStringLiteral("removeButton"));
  buttons->addWidget(newButton_);
  buttons->addWidget(editButton_);
  buttons->addWidget(cloneButton_);
  // The stretch pushes Remove to the far right, away from the other three buttons.
  buttons->addStretch(1);
  buttons->addWidget(removeButton_);
  layout->addLayout(buttons);

  // Tab leaves the table for the buttons (the arrows move between rows) and
  // goes through the buttons as they stand.
  alarmsTable_->setTabKeyNavigation(false);
  setTabOrder(alarmsTable_, newButton_);
  setTabOrder(newButton_, editButton_);
  setTabOrder(editButton_, cloneButton_);
  setTabOrder(cloneButton_, removeButton_);

  setCentralWidget(central);
  resize(560, 320);
}

int TOLMAlarmsWindow::selectedRow() const {
  const QItemSelectionModel* selection = alarmsTable_->selectionModel();
  // With no selection model there can be no selection, so this also reports -1.
  if (!selection) return -1;
  const QModelIndexList rows = selection->selectedRows();
  // Single selection allows at most one selected row, so the first one is the only one.
  return rows.isEmpty() ? -1 : rows.front().row();
}

void TOLMAlarmsWindow::selectRow(int row) {
  // An out-of-range row, -1 included, clears the selection instead. That lets
  // selectRow(selectedRow()) restore an empty selection. With three rows, selectRow(5) also clears
  // it.
  if (row < 0 || row >= model_->rowCount()) {
    alarmsTable_->clearSelection();
    return;
  }
  alarmsTable_->selectRow(row);
}
