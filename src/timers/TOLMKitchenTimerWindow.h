#pragma once

#include <QWidget>

class QPushButton;
class QSpinBox;
class TOLMKitchenTimerView;

// The kitchen timer's window: the digits above three steppers (hours,
// minutes, seconds) and the Start/Stop and Reset buttons.
class TOLMKitchenTimerWindow : public QWidget {
  Q_OBJECT
 public:
  // Takes the view into the window and hands it its controls.
  explicit TOLMKitchenTimerWindow(TOLMKitchenTimerView* view, QWidget* parent = nullptr);
  ~TOLMKitchenTimerWindow() override;

  TOLMKitchenTimerView* view() const { return view_; }
  QSpinBox* hourInc() const { return hourInc_; }
  QSpinBox* minInc() const { return minInc_; }
  QSpinBox* secInc() const { return secInc_; }
  QPushButton* startStop() const { return startStop_; }
  QPushButton* resetButton() const { return reset_; }

 private:
  TOLMKitchenTimerView* view_;
  QSpinBox* hourInc_;
  QSpinBox* minInc_;
  QSpinBox* secInc_;
  QPushButton* startStop_;
  QPushButton* reset_;
};
