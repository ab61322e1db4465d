// GStreamer first: its headers use names that Qt's keywords would rewrite.
#include <gst/gst.h>

#include "firing/TOLMGStreamerMusicPlayer.h"

#include <QObject>
#include <QSocketNotifier>
#include <algorithm>
#include <cmath>

#include "platform/TOLMTimingLog.h"

namespace {

// playbin's flags: audio only (a video track is ignored), volume applied in
// the pipeline, so a change is heard at once whatever the output.
constexpr int playAudio = 0x2;
constexpr int playSoftVolume = 0x10;

std::string describe(GError* error, const char* fallback) {
  std::string text = error && error->message ? error->message : fallback;
  if (error) g_error_free(error);
  return text;
}

}  // namespace

TOLMGStreamerMusicPlayer::TOLMGStreamerMusicPlayer() = default;

TOLMGStreamerMusicPlayer::~TOLMGStreamerMusicPlayer() { tearDown(); }

const std::string& TOLMGStreamerMusicPlayer::initialise() {
  static const std::string problem = [] {
    GError* error = nullptr;
    if (gst_init_check(nullptr, nullptr, &error)) return std::string();
    return "GStreamer cannot start: " + describe(error, "unknown error");
  }();
  return problem;
}

void TOLMGStreamerMusicPlayer::prepare() {
  if (!initialise().empty()) return;
  // Loads the plug-ins a song needs, so the first ring does not wait for them.
  for (const char* name : {"playbin", "autoaudiosink"}) {
    if (GstElement* element = gst_element_factory_make(name, nullptr)) gst_object_unref(element);
  }
}

void TOLMGStreamerMusicPlayer::play(const QUrl& song) {
  tearDown();
  // A new play may be restarted once more; the restart itself may not.
  if (!restartingAfterStall_) restartedAfterStall_ = false;
  song_ = song;
  lastPosition_ = -1;
  stillChecks_ = 0;
  ended_ = false;
  prerolled_ = false;
  appliedRate_ = 1.0;
  if (const std::string& problem = initialise(); !problem.empty()) {
    ended_ = true;
    reportFailure(song, problem);
    return;
  }
  pipeline_ = gst_element_factory_make("playbin", nullptr);
  if (!pipeline_) {
    ended_ = true;
    reportFailure(song, "GStreamer's playbin is not installed");
    return;
  }
  gst_object_ref_sink(pipeline_);
  g_object_set(pipeline_, "uri", song.toEncoded().constData(), "flags", playAudio | playSoftVolume, "volume",
               static_cast<gdouble>(audibleVolume()), nullptr);

  bus_ = gst_element_get_bus(pipeline_);
  GPollFD descriptor{};
  gst_bus_get_pollfd(bus_, &descriptor);
  busNotifier_ = std::make_unique<QSocketNotifier>(descriptor.fd, QSocketNotifier::Read);
  QObject::connect(busNotifier_.get(), &QSocketNotifier::activated, busNotifier_.get(), [this] { readBus(); });

  playing_ = true;
  // A rate other than 1 needs a seek, which needs the first buffer: the song
  // starts once it is there, at its rate from the first sound.
  startWhenPrerolled_ = effectiveRate() != 1.0;
  gst_element_set_state(pipeline_, startWhenPrerolled_ ? GST_STATE_PAUSED : GST_STATE_PLAYING);
}

void TOLMGStreamerMusicPlayer::checkProgress() {
  if (!pipeline_ || !playing_ || ended_ || startWhenPrerolled_) {
    stillChecks_ = 0;
    return;
  }
  gint64 position = -1;
  if (!gst_element_query_position(pipeline_, GST_FORMAT_TIME, &position)) position = -1;
  if (position > lastPosition_) {
    lastPosition_ = position;
    stillChecks_ = 0;
    return;
  }
  if (++stillChecks_ < stalledChecks) return;
  TOLMTimingLog::mark("player-stalled", QStringLiteral("song=") + song_.fileName());
  if (!restartedAfterStall_) {
    restartedAfterStall_ = true;
    restartingAfterStall_ = true;
    const QUrl song = song_;
    play(song);
    restartingAfterStall_ = false;
    return;
  }
  playing_ = false;
  finish();
  reportFailure(song_, "it stopped making sound");
}

void TOLMGStreamerMusicPlayer::stop() {
  playing_ = false;
  startWhenPrerolled_ = false;
  // Paused keeps the position, so start() goes on where the song was.
  if (pipeline_ && !ended_) gst_element_set_state(pipeline_, GST_STATE_PAUSED);
}

void TOLMGStreamerMusicPlayer::start() {
  if (!pipeline_ || ended_) return;
  playing_ = true;
  stillChecks_ = 0;
  if (!prerolled_ && effectiveRate() != 1.0) {
    startWhenPrerolled_ = true;
    return;
  }
  gst_element_set_state(pipeline_, GST_STATE_PLAYING);
}

void TOLMGStreamerMusicPlayer::setVolume(float volume) {
  volume_ = volume;
  audibleVolumeChanged();
}

void TOLMGStreamerMusicPlayer::audibleVolumeChanged() {
  if (pipeline_) g_object_set(pipeline_, "volume", static_cast<gdouble>(audibleVolume()), nullptr);
}

void TOLMGStreamerMusicPlayer::setRate(float rate) {
  rate_ = rate;
  if (pipeline_ && prerolled_ && !ended_) applyRate();
}

double TOLMGStreamerMusicPlayer::effectiveRate() const {
  if (!std::isfinite(rate_)) return 1.0;
  return static_cast<double>(std::max(rate_, slowestRate));
}

void TOLMGStreamerMusicPlayer::applyRate() {
  const double rate = effectiveRate();
  if (rate == appliedRate_) return;
  // A flushing seek to where the song is. (An in-place rate change is
  // accepted by playbin but ignored by the WAV and AIFF parsers.)
  gint64 position = 0;
  if (!gst_element_query_position(pipeline_, GST_FORMAT_TIME, &position)) position = 0;
  gst_element_seek(pipeline_, rate, GST_FORMAT_TIME, GST_SEEK_FLAG_FLUSH, GST_SEEK_TYPE_SET, position,
                   GST_SEEK_TYPE_NONE, static_cast<gint64>(GST_CLOCK_TIME_NONE));
  appliedRate_ = rate;
}

void TOLMGStreamerMusicPlayer::readBus() {
  GstElement* const pipeline = pipeline_;
  while (bus_ && pipeline_ == pipeline) {
    GstMessage* message = gst_bus_pop(bus_);
    if (!message) break;
    handle(message);
    gst_message_unref(message);
  }
}

void TOLMGStreamerMusicPlayer::handle(GstMessage* message) {
  const bool fromPipeline = GST_MESSAGE_SRC(message) == GST_OBJECT(pipeline_);
  switch (GST_MESSAGE_TYPE(message)) {
    case GST_MESSAGE_EOS:
      playing_ = false;
      finish();
      break;
    case GST_MESSAGE_ERROR: {
      GError* error = nullptr;
      gst_message_parse_error(message, &error, nullptr);
      const std::string reason = describe(error, "it cannot be played");
      const bool wasPlaying = playing_;
      playing_ = false;
      finish();
      if (wasPlaying) reportFailure(song_, reason);
      break;
    }
    case GST_MESSAGE_ASYNC_DONE:
      prerolled_ = true;
      applyRate();
      if (startWhenPrerolled_) {
        startWhenPrerolled_ = false;
        if (playing_) gst_element_set_state(pipeline_, GST_STATE_PLAYING);
      }
      break;
    case GST_MESSAGE_STATE_CHANGED:
      if (fromPipeline) {
        GstState newState = GST_STATE_NULL;
        gst_message_parse_state_changed(message, nullptr, &newState, nullptr);
        if (newState == GST_STATE_PLAYING) TOLMTimingLog::mark("player-playing");
      }
      break;
    case GST_MESSAGE_CLOCK_LOST:
      // The output's clock went away: a pass through paused picks a new one.
      if (playing_) {
        gst_element_set_state(pipeline_, GST_STATE_PAUSED);
        gst_element_set_state(pipeline_, GST_STATE_PLAYING);
      }
      break;
    default:
      break;
  }
}

void TOLMGStreamerMusicPlayer::finish() {
  ended_ = true;
  startWhenPrerolled_ = false;
  // Gives the output stream back between songs; the next play builds anew.
  if (pipeline_) gst_element_set_state(pipeline_, GST_STATE_NULL);
}

void TOLMGStreamerMusicPlayer::tearDown() {
  if (busNotifier_) {
    busNotifier_->setEnabled(false);
    retiredNotifier_ = std::move(busNotifier_);
  }
  if (pipeline_) {
    gst_element_set_state(pipeline_, GST_STATE_NULL);
    gst_object_unref(pipeline_);
    pipeline_ = nullptr;
  }
  if (bus_) {
    gst_object_unref(bus_);
    bus_ = nullptr;
  }
  playing_ = false;
}
