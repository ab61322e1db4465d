#pragma once

// A short sound played once per request (the kitchen timer's ring).
class TOLMSound {
 public:
  virtual ~TOLMSound() = default;
  // Plays from the beginning; asking a sound that is still playing does not
  // restart it.
  virtual void play() = 0;
  virtual bool isPlaying() const = 0;
};
