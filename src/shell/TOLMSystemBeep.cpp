/*
 * Plays a sound file through one QSoundEffect, made at the first beep, and falls back to the
 * desktop bell when the file is not there.
 */
#include "shell/TOLMSystemBeep.h"

#include <QApplication>
#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>

#include "preferences/TOLMSystemSounds.h"

TOLMSystemBeep::TOLMSystemBeep(QString soundFile) : soundFile_(std::move(soundFile)) {}

TOLMSystemBeep::~TOLMSystemBeep() = default;

QString TOLMSystemBeep::defaultSoundFile() {
  return TOLMSystemSounds::applicationSoundsFolder() + QStringLiteral("/beep.wav");
}

void TOLMSystemBeep::beep() {
  // The file is checked on every beep, so a file removed or added while the program runs switches
  // between the bell and the file.
  if (!QFileInfo(soundFile_).isFile()) {
    QApplication::beep();
    return;
  }
  if (!effect_) {
    effect_ = std::make_unique<QSoundEffect>();
    effect_->setSource(QUrl::fromLocalFile(soundFile_));
  }
  // play() returns at once; while the file is still loading it plays once loaded.
  effect_->play();
}

bool TOLMSystemBeep::isSounding() const { return effect_ && effect_->isPlaying(); }
