/*
 * Wraps each event dispatch in a try block, so an exception from a handler is logged with the
 * receiver's class and the event type, and the event is reported as not handled.
 */
#include "shell/TOLMApplication.h"

#include <QtDebug>
#include <exception>

TOLMApplication::TOLMApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TOLMApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& error) {
    // A null receiver or event is logged as "no receiver" or -1 instead of being dereferenced.
    qCritical("an event handler failed (%s, event type %d): %s",
              receiver ? receiver->metaObject()->className() : "no receiver", event ? int(event->type()) : -1,
              error.what());
  } catch (...) {
    qCritical("an event handler failed (%s, event type %d)",
              receiver ? receiver->metaObject()->className() : "no receiver", event ? int(event->type()) : -1);
  }
  // Reached only after one of the catches.
  return false;
}
