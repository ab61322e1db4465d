#include "platform/TOLMGstSound.h"

#include <gst/gst.h>

#include <QFileInfo>
#include <QMetaObject>
#include <QUrl>
#include <QtDebug>

namespace {

bool gstreamerReady() {
  static const bool ready = [] {
    GError* error = nullptr;
    const bool ok = gst_init_check(nullptr, nullptr, &error);
    if (!ok) {
      qWarning("sounds cannot be played: %s", error ? error->message : "GStreamer did not start");
      if (error) g_error_free(error);
    }
    return ok;
  }();
  return ready;
}

struct BusTarget {
  TOLMGstSound* sound;
  std::uint64_t generation;
};

}  // namespace

std::unique_ptr<TOLMGstSound> TOLMGstSound::soundWithPath(const QString& path) {
  const QFileInfo info(path);
  if (path.isEmpty() || !info.isFile() || !info.isReadable()) return nullptr;
  return std::unique_ptr<TOLMGstSound>(new TOLMGstSound(info.absoluteFilePath()));
}

TOLMGstSound::TOLMGstSound(QString path) : path_(std::move(path)) {}

TOLMGstSound::~TOLMGstSound() { tearDown(); }

void TOLMGstSound::play() {
  if (pipeline_) {
    // Still playing: left alone, unless it has not moved for a while (a sound
    // server that stalls a stream would otherwise keep it "playing" for ever,
    // and a ringing timer silent).
    gint64 position = -1;
    if (!gst_element_query_position(pipeline_, GST_FORMAT_TIME, &position)) position = -1;
    if (position != lastPosition_) {
      lastPosition_ = position;
      sinceMoved_.restart();
      return;
    }
    if (sinceMoved_.elapsed() < kStallMilliseconds) return;
    qWarning("the sound %s stopped moving; it starts again", qPrintable(path_));
    tearDown();
  }
  if (!gstreamerReady()) return;
  GstElement* pipeline = gst_element_factory_make("playbin", nullptr);
  if (!pipeline) {
    qWarning("sounds cannot be played: GStreamer has no playbin");
    return;
  }
  const QByteArray uri = QUrl::fromLocalFile(path_).toEncoded();
  g_object_set(pipeline, "uri", uri.constData(), nullptr);
  GstBus* bus = gst_element_get_bus(pipeline);
  // Messages are handled on the thread that posts them: the program's event
  // loop need not be GLib's for this to work.
  gst_bus_set_sync_handler(
      bus,
      [](GstBus*, GstMessage* message, gpointer data) -> GstBusSyncReply {
        const auto* target = static_cast<const BusTarget*>(data);
        if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS || GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR) {
          postFinished(target->sound, target->generation);
        }
        return GST_BUS_DROP;
      },
      new BusTarget{this, ++generation_}, [](gpointer data) { delete static_cast<BusTarget*>(data); });
  gst_object_unref(bus);
  pipeline_ = pipeline;
  lastPosition_ = -1;
  sinceMoved_.start();
  if (gst_element_set_state(pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
    qWarning("the sound %s cannot be played", qPrintable(path_));
    tearDown();
  }
}

void TOLMGstSound::postFinished(TOLMGstSound* sound, std::uint64_t generation) {
  // Compared on arrival: a late message of an earlier play must not end a
  // later one. The sound outlives every streaming thread (the pipeline is
  // stopped before the sound goes), so the pointer is good here; a call still
  // queued when the sound goes is dropped with it.
  QMetaObject::invokeMethod(sound, [sound, generation] { sound->finished(generation); }, Qt::QueuedConnection);
}

void TOLMGstSound::finished(std::uint64_t generation) {
  if (generation == generation_) tearDown();
}

void TOLMGstSound::tearDown() {
  if (!pipeline_) return;
  GstElement* pipeline = pipeline_;
  pipeline_ = nullptr;
  // Stopping joins the streaming threads, so no message arrives afterwards.
  gst_element_set_state(pipeline, GST_STATE_NULL);
  GstBus* bus = gst_element_get_bus(pipeline);
  gst_bus_set_sync_handler(bus, nullptr, nullptr, nullptr);
  gst_object_unref(bus);
  gst_object_unref(pipeline);
}
