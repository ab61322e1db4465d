#pragma once

#include <QDialog>
#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TOLMAutostartNote;
class QTabWidget;
class QTableView;
class TOLMCellMatrix;
class TOLMTableDataSourceModel;

// The advanced alarm editor's layout: a window-modal sheet on the alarm window
// whose pages hold every field of an alarm. The editor connects the buttons.
class TOLMAdvancedAlarmSheet : public QDialog {
  Q_OBJECT
 public:
  explicit TOLMAdvancedAlarmSheet(QWidget* window);

  QTabWidget* tabs = nullptr;

  // Alarm page.
  QCheckBox* alarmEnabled = nullptr;
  QLineEdit* alarmName = nullptr;
  QLineEdit* alarmMessage = nullptr;
  QCheckBox* fireAfterEnabled = nullptr;
  QLineEdit* fireAfterDate = nullptr;
  QCheckBox* fireBeforeEnabled = nullptr;
  QLineEdit* fireBeforeDate = nullptr;

  // Dates page.
  QCheckBox* specificEnabled = nullptr;
  QTableView* specificFireDates = nullptr;
  TOLMTableDataSourceModel* specificFireDatesModel = nullptr;
  QPushButton* addSpecificDateButton = nullptr;
  QPushButton* removeSpecificDateButton = nullptr;

  // Weekly page: months (6 rows x 2 columns, January to December in cell
  // order), weekdays (7 rows, Sunday first) and times of day.
  QCheckBox* setEnabled = nullptr;
  TOLMCellMatrix* setMonths = nullptr;
  TOLMCellMatrix* setDays = nullptr;
  QTableView* setTimes = nullptr;
  TOLMTableDataSourceModel* setTimesModel = nullptr;
  QPushButton* addSetTimeButton = nullptr;
  QPushButton* removeSetTimeButton = nullptr;

  // Periodic page: row 0 repeats, row 1 fires once.
  TOLMCellMatrix* fireEnabled = nullptr;
  QLineEdit* referenceDate = nullptr;
  QLineEdit* intYears = nullptr;
  QLineEdit* intMonths = nullptr;
  QLineEdit* intDays = nullptr;
  QLineEdit* intHours = nullptr;
  QLineEdit* intMinutes = nullptr;
  QLineEdit* intSeconds = nullptr;

  // Music page. Rows and cells: song file, random song from a folder, URL,
  // music library XML; at most one source on.
  TOLMCellMatrix* songEnabler = nullptr;
  std::array<QLineEdit*, 4> songLocation{};
  QPushButton* chooseFileButton = nullptr;
  QPushButton* chooseFolderButton = nullptr;
  QPushButton* chooseXMLButton = nullptr;
  QLineEdit* musicExpiresAfterXMinutes = nullptr;
  QLineEdit* secondsBetweenSongs = nullptr;

  // Commands page.
  QCheckBox* launchScripts = nullptr;
  QTableView* scripts = nullptr;
  TOLMTableDataSourceModel* scriptsModel = nullptr;
  QPushButton* addCommandButton = nullptr;
  QPushButton* removeScriptButton = nullptr;
  QPushButton* customScriptButton = nullptr;
  QPushButton* chooseAScriptButton = nullptr;

  // Shown while the program does not start at login.
  TOLMAutostartNote* autostartNote = nullptr;
  QLabel* problem = nullptr;
  QPushButton* saveButton = nullptr;
  QPushButton* cancelButton = nullptr;

  // Shows what keeps the sheet from saving; an empty text hides it.
  void showProblem(const QString& text);
};
