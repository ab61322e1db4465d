#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/TOLMResult.h"

// File reads and durable writes. A write goes to a temporary file in the same
// folder, is flushed to disk, then renamed over the target, so a crash leaves
// either the old file or the new one, never a torn one.
//
// A path that is a symbolic link stands for the file it finally points to:
// reads, writes and setting aside all act on that file and leave the link in
// place, so a data file kept elsewhere (a synchronised folder, a dotfiles
// repository) stays where the user put it.
class TOLMDurableFile {
 public:
  static TOLMStatus writeDurably(const std::string& path, const std::vector<std::uint8_t>& bytes);
  // No value when the file does not exist; an error when it exists but cannot be
  // read. Anything but a regular file (a FIFO, a device, a folder) is an error
  // at once: the open never waits for a writer.
  static TOLMResult<std::optional<std::vector<std::uint8_t>>> readFile(const std::string& path);
  // Moves a file that could not be used out of the way, next to it, as
  // "<path>.unreadable-<YYYYMMDD-HHMMSS>". Returns the new path.
  static TOLMResult<std::string> setAside(const std::string& path);

  // The file a path finally names, after following every symbolic link (the
  // path itself when it is not a link, or names nothing). A loop is an error.
  static TOLMResult<std::string> resolveLinks(const std::string& path);
  // Removes temporary files that a write of this path left behind when it was
  // killed: only files named as writeDurably names them, owned by this user and
  // untouched for at least minimumAgeSeconds. Returns how many went.
  static int removeStaleTemporaries(const std::string& path, double minimumAgeSeconds);
  // Whether a folder entry is one of writeDurably's temporary files for a file
  // named fileName (mkstemp's six characters after ".tmp-").
  static bool isTemporaryName(const std::string& entry, const std::string& fileName);
};
