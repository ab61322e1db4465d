#pragma once

#include <QApplication>

// The application object. Every event of the program passes through notify(),
// so an exception thrown by a slot or a handler of ours (a button, a process
// callback) is caught and logged there, in one place, instead of unwinding
// into Qt's event loop; the event counts as not handled. The run loop does the
// same for timers and clock changes.
class TOLMApplication : public QApplication {
  Q_OBJECT
 public:
  TOLMApplication(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;
};
