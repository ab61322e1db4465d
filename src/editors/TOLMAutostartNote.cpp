/*
 * A label that is visible only while the autostart query reports that the program does not start
 * at login. It starts hidden and, through an event filter on the sheet, asks the query again each
 * time the sheet is shown.
 */
#include "editors/TOLMAutostartNote.h"

#include <QEvent>

#include "platform/TOLMAutostart.h"

const char* const TOLMAutostartNote::message =
    "Alarms ring only while Vekkaro is running, and it does not start when you log in. To have it start, "
    "turn on \u201cStart Vekkaro when I log in\u201d in the preferences.";

TOLMAutostartNote::TOLMAutostartNote(QWidget* sheet)
    : QLabel(QString::fromUtf8(message), sheet),
      sheet_(sheet),
      autostartIsOn_([] { return TOLMAutostart::standard().isEnabled(); }) {
  setObjectName(QStringLiteral("autostartNote"));
  setWordWrap(true);
  sheet_->installEventFilter(this);
  hide();
}

void TOLMAutostartNote::refresh() { setVisible(!autostartIsOn_()); }

bool TOLMAutostartNote::eventFilter(QObject* watched, QEvent* event) {
  if (watched == sheet_ && event->type() == QEvent::Show) refresh();
  // The event still passes on.
  return QLabel::eventFilter(watched, event);
}
