#pragma once

#include <QObject>

#include "platform/TOLMAutostart.h"

class QCheckBox;
class QLabel;
class QWidget;

// Binds the "Start Vekkaro when I log in" check box to the autostart entry.
// The box shows the entry's presence, read again whenever its window is shown
// or comes forward, so an entry made or removed outside the program is what
// it shows. A click writes or removes the entry; a failure is told in the
// problem label and the box goes back to what the file says.
class TOLMAutostartSwitch : public QObject {
  Q_OBJECT
 public:
  TOLMAutostartSwitch(QCheckBox& box, QLabel& problem, QWidget& window, TOLMAutostart autostart,
                      QObject* parent = nullptr);

  // Shows the entry's state now.
  void refresh();
  const TOLMAutostart& autostart() const { return autostart_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void userClicked(bool on);

  QCheckBox& box_;
  QLabel& problem_;
  QWidget& window_;
  TOLMAutostart autostart_;
};
