#pragma once

#include <QDialog>

class QPushButton;
class QTableView;
class TOLMTableDataSourceModel;

// The premade events sheet's layout: a one-column table of names, Add and
// Cancel. Window-modal on the event manager window.
class TOLMPremadeEventSheet : public QDialog {
  Q_OBJECT
 public:
  explicit TOLMPremadeEventSheet(QWidget* parent);

  QTableView* events() const { return events_; }
  TOLMTableDataSourceModel* tableModel() const { return model_; }
  QPushButton* addButton() const { return addButton_; }
  QPushButton* cancelButton() const { return cancelButton_; }

 private:
  QTableView* events_;
  TOLMTableDataSourceModel* model_;
  QPushButton* addButton_;
  QPushButton* cancelButton_;
};
