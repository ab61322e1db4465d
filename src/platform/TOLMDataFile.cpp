/*
 * Implements the life of one data file. load() reads the file through TOLMDurableFile and hands
 * the bytes to the decoder; when that fails it moves the file aside or, if it cannot, marks it
 * protected. save() writes the encoder's bytes. flush() writes only when changed_ is set, and it
 * is what the delay timer, the autosave timer, the will-terminate observer and the destructor all
 * call. protectedReason_ blocks every save until the file at path_ disappears. Notices go to
 * standard error and to the sink, or are held until a sink is set.
 */
#include "platform/TOLMDataFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/TOLMDurableFile.h"
#include "platform/TOLMRunLoop.h"

namespace {

// The folder a (resolved) file goes in, made when missing.
TOLMStatus ensureFolderOf(const std::string& path) {
  // An empty parent means a bare file name in the current directory, which needs no folder;
  // create_directories reports no error for a folder that already exists.
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (folder.empty()) return TOLMStatus::success();
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return TOLMStatus::failure("cannot create the folder " + folder.string() + ": " + error.message());
  return TOLMStatus::success();
}

}  // namespace

TOLMDataFile::TOLMDataFile(std::string path, TOLMRunLoop* loop, Encode encode, Decode decode, Options options)
    : path_(std::move(path)),
      loop_(loop),
      encode_(std::move(encode)),
      decode_(std::move(decode)),
      options_(std::move(options)) {
  // Only with a centre given; the callback goes through flush(), so will-terminate writes only
  // when something changed.
  if (options_.terminateCenter) {
    terminateObserver_ = options_.terminateCenter->addObserver(NSApplicationWillTerminateNotification, nullptr,
                                                               [this](const TOLMNotification&) { flush(); });
  }
  armAutosave();
}

TOLMDataFile::~TOLMDataFile() {
  // Set first, so the notices of the final flush below reach only standard error (see tell()).
  destroying_ = true;
  // Both timers call flush() on this object; cancelling them first leaves the explicit flush below
  // as the last write.
  pendingWrite_.cancel();
  autosave_.cancel();
  flush();
}

void TOLMDataFile::armAutosave() {
  if (!loop_ || options_.autosaveInterval <= 0) return;
  // The timer repeats, per the header's autosaveInterval, and each tick goes through flush(), so
  // an unchanged file is never rewritten by it.
  autosave_ = loop_->scheduledTimerWithTimeInterval(
      options_.autosaveInterval, [this](TOLMTimer&) { flush(); }, {}, true);
}

TOLMDataFile::LoadResult TOLMDataFile::load() {
  // A write pending from earlier content must not save over the file being read, and each load
  // starts unprotected with no remembered failure.
  pendingWrite_.cancel();
  changed_ = false;
  protectedReason_.clear();
  lastFailure_.clear();
  TOLMDurableFile::removeStaleTemporaries(path_, options_.staleTemporaryAge);

  LoadResult result;
  const auto read = TOLMDurableFile::readFile(path_);
  // A successful read carrying no bytes means there is no file at the path: Missing, and nobody is
  // told.
  if (read && !read.value()) {
    result.outcome = Outcome::Missing;
    return result;
  }
  if (read) {
    const TOLMStatus decoded = decode_(*read.value());
    if (decoded) {
      result.outcome = Outcome::Loaded;
      return result;
    }
    result.problem = decoded.error();
  } else {
    result.problem = read.error();
  }

  // Never let a save replace what could not be read.
  const auto aside = TOLMDurableFile::setAside(path_);
  if (aside) {
    result.outcome = Outcome::SetAside;
    result.setAsidePath = aside.value();
    result.notice = "The " + options_.title + " " + path_ + " could not be read (" + result.problem +
                    "). It was kept as " + aside.value() + "; " + options_.startsEmpty + ".";
  } else {
    // Neither usable nor movable. A non-empty protectedReason_ now makes save() refuse until the
    // file is gone.
    result.outcome = Outcome::Protected;
    protectedReason_ = result.problem;
    result.notice = "The " + options_.title + " " + path_ + " could not be read (" + result.problem +
                    ") nor moved aside (" + aside.error() + "). It is left untouched; " + options_.startsEmpty +
                    ", and nothing is saved over that file while it is there.";
  }
  tell(result.notice);
  return result;
}

void TOLMDataFile::noteChange() {
  changed_ = true;
  // Without a loop, or with a negative delay, the change is only marked, left for flush(),
  // autosave or the destructor; a timer already pending absorbs it.
  if (!loop_ || options_.writeDelay < 0 || pendingWrite_.isPending()) return;
  // Every change until then goes out in one write.
  pendingWrite_ = loop_->scheduledTimerWithTimeInterval(
      options_.writeDelay, [this](TOLMTimer&) { flush(); }, {}, false);
}

TOLMStatus TOLMDataFile::flush() {
  // Nothing to write: only a pending write is dropped, so the timers, the observer and the
  // destructor cost nothing on unchanged content.
  if (!changed_) {
    pendingWrite_.cancel();
    return TOLMStatus::success();
  }
  return save();
}

TOLMStatus TOLMDataFile::save() {
  pendingWrite_.cancel();
  changed_ = true;  // until the write succeeds
  if (isProtected()) {
    // Once the unusable file is gone (moved by the user) nothing is lost by writing.
    struct stat info {};
    // Only a missing path lifts protection: ENOENT, or ENOTDIR when a parent is no longer a
    // folder. Any other stat failure keeps it.
    if (::stat(path_.c_str(), &info) != 0 && (errno == ENOENT || errno == ENOTDIR)) protectedReason_.clear();
  }
  if (isProtected()) {
    const std::string refusal = "The " + options_.title + " " + path_ +
                                " was not saved: the file there could not be read, and it is left untouched until "
                                "it is moved away.";
    // Timers retry repeatedly, so the refusal is reported once rather than at every attempt.
    tellOnce(refusal);
    return TOLMStatus::failure(refusal);
  }

  TOLMStatus written = TOLMStatus::success();
  const auto bytes = encode_();
  // Links are resolved so the folder created is the target's, while writeDurably still gets path_
  // itself.
  const auto target = TOLMDurableFile::resolveLinks(path_);
  if (!bytes) {
    written = TOLMStatus::failure(bytes.error());
  } else if (!target) {
    written = TOLMStatus::failure(target.error());
  } else if (TOLMStatus folder = ensureFolderOf(target.value()); !folder) {
    written = folder;
  } else {
    written = TOLMDurableFile::writeDurably(path_, bytes.value());
  }
  if (!written) {
    const std::string failure = "The " + options_.title + " " + path_ + " could not be saved (" + written.error() +
                                "). The changes stay in memory and are lost when Vekkaro quits unless a later "
                                "save succeeds.";
    tellOnce(failure);
    return TOLMStatus::failure(failure);
  }
  // Clearing lastFailure_ lets the same failure be told again if it recurs after this success.
  changed_ = false;
  lastFailure_.clear();
  return TOLMStatus::success();
}

void TOLMDataFile::setNoticeSink(NoticeSink sink) {
  sink_ = std::move(sink);
  if (!sink_) return;
  std::vector<std::string> held;
  held.swap(heldNotices_);
  // Swapped out first, so heldNotices_ is already empty while the sink runs.
  for (const std::string& line : held) sink_(line);
}

void TOLMDataFile::tell(const std::string& line) {
  std::fprintf(stderr, "Vekkaro: %s\n", line.c_str());
  // While destroying, standard error only, since the sink may refer to objects already gone.
  if (destroying_) return;
  if (sink_) {
    sink_(line);
  } else {
    heldNotices_.push_back(line);
  }
}

void TOLMDataFile::tellOnce(const std::string& line) {
  if (line == lastFailure_) return;
  lastFailure_ = line;
  tell(line);
}
