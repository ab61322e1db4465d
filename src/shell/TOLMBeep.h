#pragma once

// The application's beep: tells the user an input was refused. Whoever beeps
// holds one of these, so tests can stand in for the sound.
class TOLMBeep {
 public:
  virtual ~TOLMBeep() = default;
  // Starts the sound and returns at once.
  virtual void beep() = 0;
};
