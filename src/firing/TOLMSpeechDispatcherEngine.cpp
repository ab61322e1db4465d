/*
 * Speaks through the speech-dispatcher client library in threaded mode. The library's callbacks
 * carry no engine pointer, so open engines sit in a mutex-guarded registry. deliver() queues each
 * end or cancel report onto every engine's context object, and handle(), on the main thread, acts
 * only on the report whose id matches its current utterance.
 */
#include "firing/TOLMSpeechDispatcherEngine.h"

#include <libspeechd.h>

#include <QObject>
#include <cstdlib>
#include <mutex>
#include <set>
#include <utility>

struct TOLMSpeechDispatcherEngine::Connection {
  SPDConnection* spd;
};

namespace {

std::mutex& registryMutex() {
  static std::mutex mutex;
  return mutex;
}

// The open engines; the library's callbacks carry no pointer of ours.
std::set<TOLMSpeechDispatcherEngine*>& registry() {
  static std::set<TOLMSpeechDispatcherEngine*> engines;
  return engines;
}

// Matches the library's callback type. The client id is unused, and the type is passed on as an
// int so the header needs no library types.
void onEvent(std::size_t messageId, std::size_t, SPDNotificationType type) {
  TOLMSpeechDispatcherEngine::deliver(messageId, static_cast<int>(type));
}

}  // namespace

std::unique_ptr<TOLMSpeechDispatcherEngine> TOLMSpeechDispatcherEngine::open(std::string& whyNot) {
  // The library crashes on an empty address; empty means the default.
  if (const char* address = std::getenv("SPEECHD_ADDRESS"); address && !*address) ::unsetenv("SPEECHD_ADDRESS");
  char* error = nullptr;
  // The 1 lets the library start the service when it is not running. The library's error text is
  // freed on both paths.
  SPDConnection* connection = spd_open2("vekkaro", "alarms", nullptr, SPD_MODE_THREADED, nullptr, 1, &error);
  if (!connection) {
    whyNot = "speech-dispatcher cannot be reached";
    if (error) whyNot += std::string(": ") + error;
    std::free(error);
    return nullptr;
  }
  std::free(error);
  connection->callback_end = onEvent;
  connection->callback_cancel = onEvent;
  // Without both notifications handle() would never learn that an utterance ended, so finished
  // would never be reported.
  if (spd_set_notification_on(connection, SPD_END) != 0 || spd_set_notification_on(connection, SPD_CANCEL) != 0) {
    spd_close(connection);
    whyNot = "speech-dispatcher does not report the end of speech";
    return nullptr;
  }
  return std::unique_ptr<TOLMSpeechDispatcherEngine>(
      new TOLMSpeechDispatcherEngine(std::make_unique<Connection>(Connection{connection})));
}

TOLMSpeechDispatcherEngine::TOLMSpeechDispatcherEngine(std::unique_ptr<Connection> connection)
    : connection_(std::move(connection)), context_(std::make_unique<QObject>()) {
  // Registered under the lock so deliver() on the listening thread never walks the set while it
  // changes.
  const std::lock_guard<std::mutex> lock(registryMutex());
  registry().insert(this);
}

TOLMSpeechDispatcherEngine::~TOLMSpeechDispatcherEngine() {
  {
    const std::lock_guard<std::mutex> lock(registryMutex());
    // Removed before closing, so no further report is queued for this engine.
    registry().erase(this);
  }
  // Ends the listening thread; what it posted dies with the context.
  spd_close(connection_->spd);
}

void TOLMSpeechDispatcherEngine::deliver(std::size_t messageId, int event) {
  const std::lock_guard<std::mutex> lock(registryMutex());
  for (TOLMSpeechDispatcherEngine* engine : registry()) {
    QMetaObject::invokeMethod(
        engine->context_.get(), [engine, messageId, event] { engine->handle(messageId, event); },
        Qt::QueuedConnection);
  }
}

void TOLMSpeechDispatcherEngine::handle(std::size_t messageId, int event) {
  // A report about an utterance given up already is of no interest.
  if (messageId != current_) return;
  if (event == SPD_EVENT_END || event == SPD_EVENT_CANCEL) {
    current_ = 0;
    reportFinished();
  }
}

void TOLMSpeechDispatcherEngine::speak(const std::string& text) {
  const int id = spd_say(connection_->spd, SPD_MESSAGE, text.c_str());
  if (id <= 0) {
    failLater("speech-dispatcher refused the message");
    return;
  }
  // Only a positive id is kept; a refusal leaves current_ untouched and reports through failLater.
  current_ = static_cast<std::size_t>(id);
}

void TOLMSpeechDispatcherEngine::cancel() {
  if (spd_cancel(connection_->spd) != 0) failLater("speech-dispatcher does not answer");
}

// Queued, so failed arrives from the event loop and never from inside speak() or cancel(), as the
// engine contract requires.
void TOLMSpeechDispatcherEngine::failLater(const std::string& reason) {
  QMetaObject::invokeMethod(
      context_.get(), [this, reason] { reportFailed(reason); }, Qt::QueuedConnection);
}
