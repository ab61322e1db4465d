#pragma once

#include <QLabel>
#include <functional>

// A line in the alarm sheets, shown while the program does not start at
// login: alarms ring only while it runs. Looked at each time the sheet opens,
// so a change in the preferences (or of the autostart entry by hand) shows.
class TOLMAutostartNote : public QLabel {
  Q_OBJECT
 public:
  static const char* const message;

  // sheet: the window whose opening refreshes the note.
  explicit TOLMAutostartNote(QWidget* sheet);
  // Whether the program starts at login; the user's XDG autostart entry by default.
  void setAutostartQuery(std::function<bool()> query) { autostartIsOn_ = std::move(query); }
  void refresh();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* sheet_;
  std::function<bool()> autostartIsOn_;
};
