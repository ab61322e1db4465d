/*
 * Holds the working list of command lines shown in one column of the advanced editor's table, in
 * the order they were added. Edits store the typed text as is, and new rows start as kNewCommand
 * opened for editing. Lists given in are deep-copied by an archive round trip.
 */
#include "editors/TOLMScriptDataSource.h"

#include "archive/TOLMArchiveObject.h"
#include "archive/TOLMArchiver.h"
#include "archive/TOLMUnarchiver.h"
#include "editors/TOLMEditorTable.h"

// Stored as the new row's text and shown selected in the editor, so the user's typing replaces it.
const char* const TOLMScriptDataSource::kNewCommand = "Enter Thy Command Here!";

QVariant TOLMScriptDataSource::tableView_objectValueForTableColumn_row(const QString&, int row) const {
  if (row < 0 || row >= numberOfRowsInTableView()) return {};
  return QString::fromStdString(allScripts[static_cast<std::size_t>(row)]);
}

void TOLMScriptDataSource::tableView_setObjectValue_forTableColumn_row(const QVariant& value, const QString&,
                                                                      int row) {
  if (row < 0 || row >= numberOfRowsInTableView()) return;
  // Any text is accepted, empty text included; nothing is checked or trimmed.
  allScripts[static_cast<std::size_t>(row)] = value.toString().toStdString();
}

void TOLMScriptDataSource::addRow(QTableView* table) {
  allScripts.emplace_back(kNewCommand);
  TOLMEditorTable::reloadData(table);
  // The new row is always last, since the list is not sorted.
  TOLMEditorTable::selectRow_andEdit(table, numberOfRowsInTableView() - 1);
}

void TOLMScriptDataSource::removeRow(QTableView* table) {
  const int row = TOLMEditorTable::selectedRow(table);
  if (row < 0 || row >= numberOfRowsInTableView()) return;
  TOLMEditorTable::reloadData(table);
  allScripts.erase(allScripts.begin() + row);
  TOLMEditorTable::reloadData(table);
}

std::vector<std::string> TOLMScriptDataSource::makeCopyOfArray(const std::vector<std::string>& scripts) {
  TOLMArchiveList list;
  list.reserve(scripts.size());
  for (const std::string& script : scripts) list.push_back(TOLMArchiveObject::string(script));
  const auto copy =
      TOLMUnarchiver::unarchiveObjectWithData(TOLMArchiver::archivedDataWithRootObject(TOLMArchiveObject::list(list)));
  // On a failed round trip the input comes back as it is; elements that are not strings are
  // skipped.
  if (!copy || !copy.value().listValue()) return scripts;  // a list of texts always archives; texts copy alike
  std::vector<std::string> result;
  for (const TOLMArchiveObject& element : *copy.value().listValue()) {
    if (const std::string* text = element.stringValue()) result.push_back(*text);
  }
  return result;
}
