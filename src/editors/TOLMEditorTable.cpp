/*
 * Helpers that the editor data sources call to refresh, query and edit the QTableView that shows
 * them. Each one does nothing for a null table or missing model.
 */
#include "editors/TOLMEditorTable.h"

#include <QItemSelectionModel>
#include <QTableView>

#include "platform/TOLMTableDataSourceModel.h"

void TOLMEditorTable::reloadData(QTableView* table) {
  if (!table) return;
  // Only a TOLMTableDataSourceModel is reloaded; any other model is left untouched.
  if (auto* model = qobject_cast<TOLMTableDataSourceModel*>(table->model())) model->reloadData();
}

int TOLMEditorTable::selectedRow(QTableView* table) {
  if (!table || !table->selectionModel()) return -1;
  const QModelIndexList rows = table->selectionModel()->selectedRows();
  // With several rows selected, only the first row in the selection model's list is returned.
  return rows.isEmpty() ? -1 : rows.front().row();
}

void TOLMEditorTable::selectRow_andEdit(QTableView* table, int row) {
  if (!table || !table->model() || row < 0 || row >= table->model()->rowCount()) return;
  const QModelIndex cell = table->model()->index(row, 0);
  // The current index is set before edit(), so the editor opens on this cell and keyboard focus
  // follows it.
  table->setCurrentIndex(cell);
  table->selectRow(row);
  table->scrollTo(cell);
  table->edit(cell);
}
