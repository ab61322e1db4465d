#pragma once

#include <QWidget>

class QPushButton;
class TOLMCountdownTimerView;

// The stopwatch's window: the digits above the Reset and Start/Stop buttons.
class TOLMCountdownTimerWindow : public QWidget {
  Q_OBJECT
 public:
  // Takes the view into the window and hands it its buttons.
  explicit TOLMCountdownTimerWindow(TOLMCountdownTimerView* view, QWidget* parent = nullptr);
  ~TOLMCountdownTimerWindow() override;

  TOLMCountdownTimerView* view() const { return view_; }
  QPushButton* startStop() const { return startStop_; }
  QPushButton* resetButton() const { return reset_; }

 private:
  TOLMCountdownTimerView* view_;
  QPushButton* startStop_;
  QPushButton* reset_;
};
