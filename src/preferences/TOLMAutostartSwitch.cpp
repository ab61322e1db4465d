/*
 * Keeps a check box in step with the autostart entry. The constructor connects the box's clicks
 * and filters the window's events, and both paths end in refresh, which reads the entry back. A
 * click goes through the entry's setEnabled, whose status shows or hides the problem label.
 */
#include "preferences/TOLMAutostartSwitch.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QSignalBlocker>

TOLMAutostartSwitch::TOLMAutostartSwitch(QCheckBox& box, QLabel& problem, QWidget& window, TOLMAutostart autostart,
                                         QObject* parent)
    : QObject(parent), box_(box), problem_(problem), window_(window), autostart_(std::move(autostart)) {
  // clicked, not toggled: only the user's change writes the entry.
  connect(&box_, &QCheckBox::clicked, this, &TOLMAutostartSwitch::userClicked);
  window_.installEventFilter(this);
  refresh();
}

void TOLMAutostartSwitch::refresh() {
  // Blocked so that setting the box from the entry sends none of the box's signals.
  const QSignalBlocker quiet(&box_);
  box_.setChecked(autostart_.isEnabled());
}

bool TOLMAutostartSwitch::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &window_ && (event->type() == QEvent::Show || event->type() == QEvent::WindowActivate)) refresh();
  return QObject::eventFilter(watched, event);
}

void TOLMAutostartSwitch::userClicked(bool on) {
  const TOLMStatus status = autostart_.setEnabled(on);
  if (status.ok()) {
    problem_.clear();
    problem_.hide();
  } else {
    problem_.setText(QStringLiteral("Vekkaro could not %1 starting at login: %2")
                         .arg(on ? QStringLiteral("turn on") : QStringLiteral("turn off"),
                              QString::fromStdString(status.error())));
    problem_.show();
  }
  refresh();
}
