#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "firing/TOLMSpeechEngine.h"

class QObject;

// The desktop's speech service, through its own client library (started on
// demand when it is installed). Its voice list is never read: with every
// language and variant it runs to thousands of entries.
class TOLMSpeechDispatcherEngine : public TOLMSpeechEngine {
 public:
  // Connects, starting the service if need be; none, with the reason, when it
  // cannot be reached.
  static std::unique_ptr<TOLMSpeechDispatcherEngine> open(std::string& whyNot);
  ~TOLMSpeechDispatcherEngine() override;
  TOLMSpeechDispatcherEngine(const TOLMSpeechDispatcherEngine&) = delete;
  TOLMSpeechDispatcherEngine& operator=(const TOLMSpeechDispatcherEngine&) = delete;

  void speak(const std::string& text) override;
  void cancel() override;

  // From the library's listening thread: passed on to every open engine's
  // event loop.
  static void deliver(std::size_t messageId, int event);

 private:
  // The library's connection (an unnamed type there, so not named here).
  struct Connection;
  explicit TOLMSpeechDispatcherEngine(std::unique_ptr<Connection> connection);
  void handle(std::size_t messageId, int event);
  void failLater(const std::string& reason);

  std::unique_ptr<Connection> connection_;
  std::unique_ptr<QObject> context_;  // where reports are delivered, on the main thread
  std::size_t current_ = 0;           // the utterance under way
};
