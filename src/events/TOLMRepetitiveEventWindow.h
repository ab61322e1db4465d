#pragma once

#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;
class TOLMGuardedSelectionModel;
class TOLMRuleBox;
class TOLMTableDataSourceModel;

// The event manager window's layout: the event table with Add, Remove, Clear
// and the premade events button, and the rule editor (three pop-ups over three
// boxes, the active dates, the year step and Apply). The controller connects
// everything and fills the boxes.
class TOLMRepetitiveEventWindow : public QWidget {
  Q_OBJECT
 public:
  explicit TOLMRepetitiveEventWindow(QWidget* parent = nullptr);

  QTableView* allEvents() const { return allEvents_; }
  TOLMTableDataSourceModel* tableModel() const { return model_; }
  TOLMGuardedSelectionModel* selectionModel() const { return selection_; }

  TOLMRuleBox* firstBox() const { return firstBox_; }
  TOLMRuleBox* secondBox() const { return secondBox_; }
  TOLMRuleBox* thirdBox() const { return thirdBox_; }
  QComboBox* firstButton() const { return firstButton_; }
  QComboBox* secondButton() const { return secondButton_; }
  QComboBox* thirdButton() const { return thirdButton_; }
  QLineEdit* firstYear() const { return firstYear_; }
  QLineEdit* lastYear() const { return lastYear_; }
  QLineEdit* yearIncrememnt() const { return yearIncrememnt_; }

  QPushButton* addButton() const { return addButton_; }
  QPushButton* removeButton() const { return removeButton_; }
  QPushButton* clearButton() const { return clearButton_; }
  QPushButton* premadeButton() const { return premadeButton_; }
  QPushButton* applyButton() const { return applyButton_; }

  // Enables or disables one item of a pop-up.
  static void setItemEnabled(QComboBox* popUp, int item, bool enabled);
  static bool itemIsEnabled(const QComboBox* popUp, int item);

 private:
  QTableView* allEvents_;
  TOLMTableDataSourceModel* model_;
  TOLMGuardedSelectionModel* selection_;
  TOLMRuleBox* firstBox_;
  TOLMRuleBox* secondBox_;
  TOLMRuleBox* thirdBox_;
  QComboBox* firstButton_;
  QComboBox* secondButton_;
  QComboBox* thirdButton_;
  QLineEdit* firstYear_;
  QLineEdit* lastYear_;
  QLineEdit* yearIncrememnt_;
  QPushButton* addButton_;
  QPushButton* removeButton_;
  QPushButton* clearButton_;
  QPushButton* premadeButton_;
  QPushButton* applyButton_;
};
