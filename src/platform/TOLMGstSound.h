#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>

#include "platform/TOLMSound.h"

typedef struct _GstElement GstElement;

// A sound file played once through its own GStreamer playbin. The pipeline
// exists only while the sound plays, so an idle program keeps no audio
// threads or server connection; each play starts from a fresh pipeline.
class TOLMGstSound : public QObject, public TOLMSound {
  Q_OBJECT
 public:
  // soundNamed: a readable file, or none.
  static std::unique_ptr<TOLMGstSound> soundWithPath(const QString& path);
  ~TOLMGstSound() override;

  void play() override;
  bool isPlaying() const override { return pipeline_ != nullptr; }

 private:
  explicit TOLMGstSound(QString path);
  // From a streaming thread: end of the file or an error.
  static void postFinished(TOLMGstSound* sound, std::uint64_t generation);
  void finished(std::uint64_t generation);
  void tearDown();

  static constexpr qint64 kStallMilliseconds = 2000;

  QString path_;
  GstElement* pipeline_ = nullptr;
  // Where the playing sound was when last asked, and since when.
  qint64 lastPosition_ = -1;
  QElapsedTimer sinceMoved_;
  std::uint64_t generation_ = 0;  // of the latest play
};
