#pragma once

#include <QUrl>
#include <memory>
#include <string>

#include "firing/TOLMMusicPlayer.h"

class QSocketNotifier;
struct _GstBus;
struct _GstElement;
struct _GstMessage;

// Plays songs through GStreamer's playbin, a fresh pipeline for every play, so
// nothing left from the previous play (end of stream, a flushed or corked
// output stream) can silence the next one. The bus is read on the main thread
// through its poll descriptor, which works with any event dispatcher and needs
// no GLib main loop.
class TOLMGStreamerMusicPlayer : public TOLMMusicPlayer {
 public:
  TOLMGStreamerMusicPlayer();
  ~TOLMGStreamerMusicPlayer() override;
  TOLMGStreamerMusicPlayer(const TOLMGStreamerMusicPlayer&) = delete;
  TOLMGStreamerMusicPlayer& operator=(const TOLMGStreamerMusicPlayer&) = delete;

  void prepare() override;
  void play(const QUrl& song) override;
  void stop() override;
  void start() override;
  bool isPlaying() const override { return playing_; }
  // A song whose position has not moved for stalledChecks checks (never
  // prerolled, or stuck) is built and played again once; stuck again, it
  // fails, so the alarm's turn goes on instead of ringing in silence.
  void checkProgress() override;
  static constexpr int stalledChecks = 3;

  float volume() const override { return volume_; }
  void setVolume(float volume) override;
  float rate() const override { return rate_; }
  void setRate(float rate) override;

  // The slowest rate played: 0 or less would freeze or reverse the song.
  static constexpr float slowestRate = 0.01f;

 protected:
  void audibleVolumeChanged() override;

 private:
  // GStreamer is set up once per process; the reason when it cannot be.
  static const std::string& initialise();
  void tearDown();
  void readBus();
  void handle(_GstMessage* message);
  void applyRate();
  void finish();
  double effectiveRate() const;

  _GstElement* pipeline_ = nullptr;
  _GstBus* bus_ = nullptr;
  std::unique_ptr<QSocketNotifier> busNotifier_;
  // The previous pipeline's, kept one play longer: tearDown may run from its
  // own signal, where it cannot be deleted.
  std::unique_ptr<QSocketNotifier> retiredNotifier_;
  QUrl song_;
  long long lastPosition_ = -1;
  int stillChecks_ = 0;
  bool restartedAfterStall_ = false;
  bool restartingAfterStall_ = false;
  bool playing_ = false;
  bool ended_ = false;            // the song ended or failed: start() does nothing
  bool prerolled_ = false;        // the pipeline has its first buffer and can seek
  bool startWhenPrerolled_ = false;
  double appliedRate_ = 1.0;
  float volume_ = 1.0f;
  float rate_ = 1.0f;
};
