#pragma once

#include <QString>
#include <memory>

#include "shell/TOLMBeep.h"

class QSoundEffect;

// The beep of the application's own sounds folder ("beep.wav"), played on the
// default output without blocking. Without that file it falls back to the
// windowing system's bell.
class TOLMSystemBeep : public TOLMBeep {
 public:
  explicit TOLMSystemBeep(QString soundFile = defaultSoundFile());
  ~TOLMSystemBeep() override;
  TOLMSystemBeep(const TOLMSystemBeep&) = delete;
  TOLMSystemBeep& operator=(const TOLMSystemBeep&) = delete;

  void beep() override;

  static QString defaultSoundFile();
  // True while the sound is playing (it lasts a fraction of a second).
  bool isSounding() const;

 private:
  QString soundFile_;
  // Made at the first beep: loading the audio device is kept off start-up.
  std::unique_ptr<QSoundEffect> effect_;
};
