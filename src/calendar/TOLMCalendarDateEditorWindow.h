#pragma once

#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class TOLMTableDataSourceModel;

// The date inspector's layout: the heading, the times table (time, message,
// show-message and beep check boxes) with Add Time and Remove Time, the notes,
// the table of the day's repeating events, and Clear and Apply. The inspector
// connects and fills everything.
class TOLMCalendarDateEditorWindow : public QWidget {
  Q_OBJECT
 public:
  explicit TOLMCalendarDateEditorWindow(QWidget* parent = nullptr);

  QLabel* dateBeingEdited() const { return dateBeingEdited_; }
  QTableView* dateTimes() const { return dateTimes_; }
  TOLMTableDataSourceModel* timesModel() const { return timesModel_; }
  QPlainTextEdit* miscInformation() const { return miscInformation_; }
  QTableView* eventsView() const { return eventsView_; }
  TOLMTableDataSourceModel* eventsModel() const { return eventsModel_; }
  QPushButton* addTime() const { return addTime_; }
  QPushButton* removeTime() const { return removeTime_; }
  QPushButton* clearData() const { return clearData_; }
  QPushButton* applyData() const { return applyData_; }

 private:
  QLabel* dateBeingEdited_;
  QTableView* dateTimes_;
  TOLMTableDataSourceModel* timesModel_;
  QPlainTextEdit* miscInformation_;
  QTableView* eventsView_;
  TOLMTableDataSourceModel* eventsModel_;
  QPushButton* addTime_;
  QPushButton* removeTime_;
  QPushButton* clearData_;
  QPushButton* applyData_;
};
