#include "firing/TOLMQtSpeechEngine.h"

#include <QCoreApplication>
#include <QHash>
#include <QTextToSpeech>

namespace {

// The one QTextToSpeech of each engine name, made at first use.
QTextToSpeech* sharedEngine(const QString& name) {
  static QHash<QString, QTextToSpeech*> engines;
  QTextToSpeech*& engine = engines[name];
  if (!engine) engine = new QTextToSpeech(name, QCoreApplication::instance());
  return engine;
}

}  // namespace

std::unique_ptr<TOLMQtSpeechEngine> TOLMQtSpeechEngine::open(const QString& name, std::string& whyNot) {
  if (!QCoreApplication::instance() || !QTextToSpeech::availableEngines().contains(name)) {
    whyNot = "the " + name.toStdString() + " speech engine is not installed";
    return nullptr;
  }
  QTextToSpeech* engine = sharedEngine(name);
  if (engine->state() == QTextToSpeech::Error && engine->errorReason() == QTextToSpeech::ErrorReason::Initialization) {
    whyNot = "the " + name.toStdString() + " speech engine cannot start";
    if (const QString why = engine->errorString(); !why.isEmpty()) whyNot += ": " + why.toStdString();
    return nullptr;
  }
  return std::unique_ptr<TOLMQtSpeechEngine>(new TOLMQtSpeechEngine(engine));
}

TOLMQtSpeechEngine::TOLMQtSpeechEngine(QTextToSpeech* engine) : engine_(engine) {
  // Queued, so a report never arrives inside speak() or cancel().
  connection_ = QObject::connect(
      engine_, &QTextToSpeech::stateChanged, engine_, [this](QTextToSpeech::State state) { stateChanged(state); },
      Qt::QueuedConnection);
}

TOLMQtSpeechEngine::~TOLMQtSpeechEngine() { QObject::disconnect(connection_); }

void TOLMQtSpeechEngine::speak(const std::string& text) {
  utterance_ = true;
  started_ = false;
  engine_->say(QString::fromStdString(text));
}

void TOLMQtSpeechEngine::cancel() { engine_->stop(QTextToSpeech::BoundaryHint::Immediate); }

void TOLMQtSpeechEngine::stateChanged(int state) {
  if (!utterance_) return;
  if (state == QTextToSpeech::Error) {
    utterance_ = false;
    const QString why = engine_->errorString();
    reportFailed(why.isEmpty() ? std::string("the speech engine failed") : why.toStdString());
  } else if (state == QTextToSpeech::Speaking) {
    started_ = true;
  } else if (state == QTextToSpeech::Ready && started_) {
    utterance_ = false;
    reportFinished();
  }
}
