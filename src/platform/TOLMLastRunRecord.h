#pragma once

#include <optional>
#include <string>

#include "base/TOLMResult.h"
#include "platform/TOLMDataFile.h"
#include "platform/TOLMNotificationCenter.h"
#include "platform/TOLMWallClockTimer.h"

class TOLMRunLoop;

// When the program last ran: a small file of the data folder holding an
// instant, written at start, at every minute while the program runs and at
// will-terminate, so the next start knows what it missed. After a crash or a
// kill it is at most a minute behind.
class TOLMLastRunRecord {
 public:
  // path: the file ("<data folder>/lastRun").
  TOLMLastRunRecord(std::string path, TOLMRunLoop& loop, TOLMNotificationCenter& center);

  // The instant the record holds; none on the first run or when the file
  // could not be used (it is then set aside and the user told).
  std::optional<double> load();
  // Writes now, then every minute and at will-terminate.
  void start();
  TOLMStatus save();

  void setNoticeSink(TOLMDataFile::NoticeSink sink) { file_.setNoticeSink(std::move(sink)); }
  const std::string& path() const { return file_.path(); }

 private:
  TOLMRunLoop& loop_;
  std::optional<double> previous_;
  TOLMWallClockTimer everyMinute_;
  TOLMDataFile file_;
  TOLMObserverToken terminateObserver_;
};
