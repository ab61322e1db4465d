#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/TOLMResult.h"
#include "platform/TOLMNotificationCenter.h"
#include "platform/TOLMOwnedTimer.h"

class TOLMRunLoop;

// One data file of the program (the alarm list, the settings, the events, the
// calendar), held by the one component whose content it stores. Everything
// that can go wrong with a file on disk is settled here, once:
//
// Loading gives one of four outcomes:
//   Loaded     the file was read and the decoder took its content;
//   Missing    there is no file yet: the content starts empty, nobody is told;
//   SetAside   the file could not be used (unreadable, undecodable, not a
//              regular file such as a FIFO or a folder, a link that loops): it
//              was moved to "<path>.unreadable-<date>" and the user was told;
//   Protected  as SetAside, but it could not be moved either: it stays where it
//              is and no save replaces it until it is gone (the user was told).
// Stale temporary files that a killed write of this file left behind are
// removed before reading.
//
// Saving encodes the current content and writes it durably (temporary file,
// fsync, rename), through a symbolic link to the file it points at, creating
// the folder when missing. It is refused while the file is protected.
//
// When to save is the component's choice among:
//   save()       at once, whatever changed (a file written after every edit);
//   noteChange() marks the content changed and writes it writeDelay seconds
//                later, every change until then going out in one write;
//   autosave     every autosaveInterval seconds if anything changed;
//   terminate    at NSApplicationWillTerminateNotification, if given a centre;
//   flush()      now, if anything changed (the destructor does this too).
// A failed save keeps the content marked changed, so the next occasion retries.
//
// Notices (what the user is told) go to standard error and to the notice sink.
// Those made before a sink is connected are held and handed to it when it is,
// so a file loaded before the message window exists is still reported there.
// The same failure is told once, not at every retry, until a save succeeds.
//
// A component holding, say, the event list:
//   eventsFile_(dataDirectory + "/event", &loop,
//               [this] { return TOLMArchiveFile::archivedData(archiveOfEvents(), eventsFile_.path()); },
//               [this](const TOLMDataFile::Bytes& bytes) { return takeEventsFrom(bytes); },
//               {.title = "events file", .startsEmpty = "the event list starts empty",
//                .writeDelay = 2, .autosaveInterval = 600, .terminateCenter = &center})
//   set-up:        eventsFile_.load(); eventsFile_.setNoticeSink(showNotice);
//   every change:  eventsFile_.noteChange();
class TOLMDataFile {
 public:
  using Bytes = std::vector<std::uint8_t>;
  // The current content as bytes; an error refuses the write (nothing is replaced).
  using Encode = std::function<TOLMResult<Bytes>()>;
  // Takes the content from the file's bytes. It must change nothing unless it
  // succeeds: an error means the file is unusable and will be set aside.
  using Decode = std::function<TOLMStatus(const Bytes& bytes)>;
  using NoticeSink = std::function<void(const std::string& line)>;

  struct Options {
    // How notices name the file and what the user is left with when it cannot
    // be used: "The alarms file <path> could not be read (...). It was kept as
    // <path>.unreadable-...; the alarm list starts empty."
    std::string title = "data file";
    std::string startsEmpty = "it starts empty";
    // Seconds from the first change to the write; below 0, noteChange() only marks.
    double writeDelay = 2.0;
    // Seconds between autosaves of a changed content; 0 or less: none.
    double autosaveInterval = 0.0;
    // Saves changed content at will-terminate when set.
    TOLMNotificationCenter* terminateCenter = nullptr;
    // Temporary files younger than this may belong to a write under way.
    double staleTemporaryAge = 60.0;
  };

  enum class Outcome { Loaded, Missing, SetAside, Protected };
  struct LoadResult {
    Outcome outcome = Outcome::Missing;
    std::string problem;       // why the file could not be used
    std::string setAsidePath;  // where it went (SetAside)
    std::string notice;        // what the user was told (SetAside, Protected)
    // The content came from the file or there was none: nothing to tell.
    bool usable() const { return outcome == Outcome::Loaded || outcome == Outcome::Missing; }
  };

  // loop may be null: then no timed writes, only save(), flush() and the destructor.
  TOLMDataFile(std::string path, TOLMRunLoop* loop, Encode encode, Decode decode, Options options);
  // Flushes a changed content (failures go to standard error only: the sink's
  // owner may be gone). Declare it after the members its encoder reads.
  ~TOLMDataFile();
  TOLMDataFile(const TOLMDataFile&) = delete;
  TOLMDataFile& operator=(const TOLMDataFile&) = delete;

  LoadResult load();

  void noteChange();
  TOLMStatus save();
  TOLMStatus flush();

  // Hands over held notices at once. An empty sink disconnects.
  void setNoticeSink(NoticeSink sink);

  bool hasChanges() const { return changed_; }
  bool isProtected() const { return !protectedReason_.empty(); }
  const std::string& path() const { return path_; }
  const Options& options() const { return options_; }

 private:
  void tell(const std::string& line);
  void tellOnce(const std::string& line);
  void armAutosave();

  std::string path_;
  TOLMRunLoop* loop_;
  Encode encode_;
  Decode decode_;
  Options options_;
  NoticeSink sink_;
  std::vector<std::string> heldNotices_;
  std::string lastFailure_;
  bool changed_ = false;
  bool destroying_ = false;
  // Why the file at path_ may not be replaced; empty when it may.
  std::string protectedReason_;
  TOLMOwnedTimer pendingWrite_;
  TOLMOwnedTimer autosave_;
  TOLMObserverToken terminateObserver_;
};
