#include "firing/TOLMQtSpeechEngine.h"

#include <QCoreApplication>
#include <QHash>
#include <QTextToSpeech>
#include <QVariant>

namespace {

// Qt 6.4's Flite crashes when an engine that once failed is destroyed (at
// the latest, at quit). So the engines are held here, outside the object
// tree: at quit those that never failed are deleted, those that did are kept
// to the process's end, still reachable.
QHash<QString, QTextToSpeech*>& engines() {
  static auto* all = new QHash<QString, QTextToSpeech*>;
  return *all;
}

constexpr const char* kFailed = "vekkaroEngineFailed";

void deleteEnginesThatNeverFailed() {
  for (auto it = engines().begin(); it != engines().end();) {
    if (it.value()->property(kFailed).toBool()) {
      ++it;
    } else {
      delete it.value();
      it = engines().erase(it);
    }
  }
}

// The one QTextToSpeech of each engine name, made at first use.
QTextToSpeech* sharedEngine(const QString& name) {
  QTextToSpeech*& engine = engines()[name];
  if (!engine) {
    engine = new QTextToSpeech(name);
    QTextToSpeech* made = engine;
    QObject::connect(made, &QTextToSpeech::stateChanged, made, [made](QTextToSpeech::State state) {
      if (state == QTextToSpeech::Error) made->setProperty(kFailed, true);
    });
    if (made->state() == QTextToSpeech::Error) made->setProperty(kFailed, true);
    if (engines().size() == 1) {
      QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, &deleteEnginesThatNeverFailed);
    }
  }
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
  // Quitting: nothing is said, and the speaker's time limit gives it up.
  if (!engine_) return;
  engine_->say(QString::fromStdString(text));
}

void TOLMQtSpeechEngine::cancel() {
  if (engine_) engine_->stop(QTextToSpeech::BoundaryHint::Immediate);
}

void TOLMQtSpeechEngine::stateChanged(int state) {
  if (!utterance_) return;
  if (state == QTextToSpeech::Error) {
    utterance_ = false;
    const QString why = engine_ ? engine_->errorString() : QString();
    reportFailed(why.isEmpty() ? std::string("the speech engine failed") : why.toStdString());
  } else if (state == QTextToSpeech::Speaking) {
    started_ = true;
  } else if (state == QTextToSpeech::Ready && started_) {
    utterance_ = false;
    reportFinished();
  }
}
