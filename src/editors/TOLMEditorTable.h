#pragma once

class QTableView;

// What the editor tables' data sources do to the table that shows them: a
// table view over a TOLMTableDataSourceModel, one row selected at a time.
class TOLMEditorTable {
 public:
  static void reloadData(QTableView* table);
  // The selected row, or -1.
  static int selectedRow(QTableView* table);
  // Selects the row alone and opens its first cell for editing.
  static void selectRow_andEdit(QTableView* table, int row);
};
