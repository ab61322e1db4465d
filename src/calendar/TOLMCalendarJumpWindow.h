#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

// The window for jumping to a chosen month and year: a month pop-up (item 0 is
// January), a year field, and the buttons "Jump" and "Cancel". Run modally by
// the month grid, which decides what its buttons do.
class TOLMCalendarJumpWindow : public QDialog {
  Q_OBJECT
 public:
  explicit TOLMCalendarJumpWindow(QWidget* parent = nullptr);

  QLineEdit* yearJump() const { return yearJump_; }
  QComboBox* monthJump() const { return monthJump_; }
  QPushButton* jumpButton() const { return jumpButton_; }
  QPushButton* cancelButton() const { return cancelButton_; }

 private:
  QLineEdit* yearJump_;
  QComboBox* monthJump_;
  QPushButton* jumpButton_;
  QPushButton* cancelButton_;
};
