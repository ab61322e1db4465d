#pragma once

#include <QString>
#include <QWidget>

class QCheckBox;
class QLabel;
class QTabWidget;

// The preferences window: one page per group of settings, each control named
// after its outlet (its object name), so the controller finds it by name and
// knows it by identity. Layout only: nothing here reads or writes a setting.
//
// Pages: Tray Icon, Desktop Clock, Calendar, Alarms (music and messages), At
// Launch (windows opened at launch), Timers (kitchen timer and stopwatch) and
// Alarm Editor. Ctrl+Tab and Ctrl+Shift+Tab move between them; each label
// is bound to its control and most carry an Alt letter of their own on their
// page; Escape closes the window.
class TOLMPreferencePanel : public QWidget {
  Q_OBJECT
 public:
  explicit TOLMPreferencePanel(QWidget* parent = nullptr);

  // The control of an outlet; null when the panel has none of that name.
  QWidget* outlet(const QString& name) const;
  template <class T>
  T* outlet(const QString& name) const {
    return qobject_cast<T*>(outlet(name));
  }

  QTabWidget* pages() const { return pages_; }
  // The page a control is on; -1 when it is on none.
  int pageOf(const QWidget* control) const;
  // Says that running without the tray icon starts with the next launch.
  QLabel* trayIconNote() const { return trayIconNote_; }
  // "Start Vekkaro when I log in" and where a failure to change it is told
  // (hidden until then); on the At Launch page.
  QCheckBox* startAtLoginBox() const { return startAtLoginBox_; }
  QLabel* startAtLoginProblem() const { return startAtLoginProblem_; }

 private:
  QWidget* trayIconPage();
  QWidget* clockPage();
  QWidget* calendarPage();
  QWidget* alarmsPage();
  QWidget* launchPage();
  QWidget* timersPage();
  QWidget* editorPage();

  QTabWidget* pages_;
  QLabel* trayIconNote_ = nullptr;
  QCheckBox* startAtLoginBox_ = nullptr;
  QLabel* startAtLoginProblem_ = nullptr;
};
