#include "events/TOLMGuardedSelectionModel.h"

#include <QSet>

namespace {

QSet<int> rowsOf(const QModelIndexList& indexes) {
  QSet<int> rows;
  for (const QModelIndex& index : indexes) rows.insert(index.row());
  return rows;
}

}  // namespace

void TOLMGuardedSelectionModel::select(const QItemSelection& selection, QItemSelectionModel::SelectionFlags command) {
  if (command != QItemSelectionModel::NoUpdate && shouldChange_) {
    // Every change goes through here: clicks, keys, selectRow, a reset of the
    // model. Selecting again the rows already selected moves nothing.
    const bool replaces = (command & QItemSelectionModel::Clear) && (command & QItemSelectionModel::Select);
    const bool same = replaces && rowsOf(selection.indexes()) == rowsOf(selectedIndexes());
    if (!same && !shouldChange_()) return;
  }
  QItemSelectionModel::select(selection, command);
}
