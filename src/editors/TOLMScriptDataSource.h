#pragma once

#include <QString>
#include <QVariant>
#include <string>
#include <vector>

#include "platform/TOLMTableDataSource.h"

class QTableView;

// The advanced editor's commands: shell command lines in the order added,
// edited on a working copy.
class TOLMScriptDataSource : public TOLMTableDataSource {
 public:
  // The text of a new row, for the user to type over.
  static const char* const kNewCommand;

  // The working list itself.
  std::vector<std::string>& scriptsArray() { return allScripts; }
  // Takes a deep copy.
  void setScriptsArray(const std::vector<std::string>& scripts) { allScripts = makeCopyOfArray(scripts); }

  int numberOfRowsInTableView() const override { return static_cast<int>(allScripts.size()); }
  QVariant tableView_objectValueForTableColumn_row(const QString& identifier, int row) const override;
  bool tableView_shouldEditTableColumn_row(const QString&, int) const override { return true; }
  // Stores the text as typed.
  void tableView_setObjectValue_forTableColumn_row(const QVariant& value, const QString& identifier,
                                                  int row) override;

  // Appends kNewCommand and opens it for editing.
  void addRow(QTableView* table);
  // Removes the selected command; nothing without a selection.
  void removeRow(QTableView* table);

  // A new list of copies, by archive round trip.
  static std::vector<std::string> makeCopyOfArray(const std::vector<std::string>& scripts);

 private:
  std::vector<std::string> allScripts;
};
