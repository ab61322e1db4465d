#pragma once

#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <memory>
#include <string>

#include "firing/TOLMSpeechEngine.h"

class QTextToSpeech;

// A QTextToSpeech engine by name (Flite is the one used), driven one
// utterance at a time: Qt 6.4's Flite engine can crash when a stop and new
// text reach it together, and when it is destroyed after an error. So one
// QTextToSpeech per engine name serves the whole run (it goes with the
// application object), and this engine only borrows it.
class TOLMQtSpeechEngine : public TOLMSpeechEngine {
 public:
  // None, with the reason, when the engine is not installed or cannot start.
  static std::unique_ptr<TOLMQtSpeechEngine> open(const QString& name, std::string& whyNot);
  ~TOLMQtSpeechEngine() override;
  TOLMQtSpeechEngine(const TOLMQtSpeechEngine&) = delete;
  TOLMQtSpeechEngine& operator=(const TOLMQtSpeechEngine&) = delete;

  void speak(const std::string& text) override;
  void cancel() override;

 private:
  explicit TOLMQtSpeechEngine(QTextToSpeech* engine);
  void stateChanged(int state);

  // Gone after quit began (engines are deleted then).
  QPointer<QTextToSpeech> engine_;
  QMetaObject::Connection connection_;
  bool utterance_ = false;  // an utterance was handed over and has not ended
  bool started_ = false;    // and the engine has said it speaks
};
