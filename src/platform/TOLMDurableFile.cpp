/*
 * Reads whole files and replaces them durably, resolving symbolic links first so that the file a
 * link points to is changed and the link itself is left in place. writeDurably writes to an
 * mkstemp file beside the target, syncs it, renames it over the target, then syncs the folder.
 * removeStaleTemporaries finds those temporary files later through isTemporaryName, which matches
 * the same ".tmp-" infix. setAside renames an unusable file to a timestamped name next to it.
 * Every failure comes back as a message built from the operation, the path and strerror(errno).
 */
#include "platform/TOLMDurableFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

namespace {

std::string describeErrno(const std::string& what, const std::string& path) {
  return what + " " + path + ": " + std::strerror(errno);
}

// Examples: "data" gives ".", "/data" gives "/", and "/a/b/data" gives "/a/b".
std::string directoryOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string fileNameOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

constexpr const char* temporaryInfix = ".tmp-";

// A single write may take fewer bytes than it was given, so the loop advances past what was
// written and retries after EINTR until nothing is left.
bool writeAll(int fd, const std::uint8_t* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, bytes, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

}  // namespace

TOLMStatus TOLMDurableFile::writeDurably(const std::string& linkOrPath, const std::vector<std::uint8_t>& bytes) {
  // Renaming over a link would replace the link by a plain file.
  const auto resolved = resolveLinks(linkOrPath);
  if (!resolved) return TOLMStatus::failure(resolved.error());
  const std::string& path = resolved.value();
  // The temporary file sits in the target's own folder, so the rename below stays within one
  // filesystem. mkstemp fills in the six X characters.
  std::string temporary = path + temporaryInfix + "XXXXXX";
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) return TOLMStatus::failure(describeErrno("cannot create a temporary file for", path));

  // Keep the permissions of the file being replaced; new files are private.
  struct stat existing {};
  // The mask 07777 keeps the setuid, setgid and sticky bits along with the permission bits.
  const mode_t mode = ::stat(path.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : 0600;
  ::fchmod(fd, mode);

  const bool written = writeAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
  // Saved before close, which may itself change errno. When the write succeeded but close failed,
  // errno already describes the close.
  const int savedErrno = errno;
  const bool closed = ::close(fd) == 0;
  if (!written || !closed) {
    errno = written ? errno : savedErrno;
    const std::string error = describeErrno("cannot write", temporary);
    ::unlink(temporary.c_str());
    return TOLMStatus::failure(error);
  }
  // On success the rename replaces the target in one step, so a reader sees either the old file or
  // the new one.
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    const std::string error = describeErrno("cannot replace", path);
    ::unlink(temporary.c_str());
    return TOLMStatus::failure(error);
  }
  // Make the rename itself durable.
  const int dirFd = ::open(directoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // This sync is best effort: if the folder cannot be opened, the save still succeeds, because the
  // new file is already in place.
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return TOLMStatus::success();
}

TOLMResult<std::optional<std::vector<std::uint8_t>>> TOLMDurableFile::readFile(const std::string& path) {
  using Result = TOLMResult<std::optional<std::vector<std::uint8_t>>>;
  // Without O_NONBLOCK, opening a FIFO waits for a writer for ever.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    // Nothing there, or a file where a folder of the path should be: no file to keep.
    if (errno == ENOENT || errno == ENOTDIR) return Result::success(std::nullopt);
    return Result::failure(describeErrno("cannot open", path));
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return Result::failure(path + " is not a regular file");
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  std::vector<std::uint8_t> bytes;
  // The size only sets the starting capacity. The loop reads until end of file, so a file that
  // grows or shrinks meanwhile is still read as it is at that moment.
  bytes.reserve(static_cast<std::size_t>(info.st_size));
  std::uint8_t buffer[65536];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      const std::string error = describeErrno("cannot read", path);
      ::close(fd);
      return Result::failure(error);
    }
    if (got == 0) break;
    bytes.insert(bytes.end(), buffer, buffer + got);
  }
  ::close(fd);
  return Result::success(std::move(bytes));
}

TOLMResult<std::string> TOLMDurableFile::setAside(const std::string& linkOrPath) {
  // The link stays, so the next save goes where the user keeps the file; a link
  // that cannot be followed is itself what is moved.
  const auto resolved = resolveLinks(linkOrPath);
  const std::string path = resolved ? resolved.value() : linkOrPath;
  const std::time_t now = std::time(nullptr);
  std::tm local {};
  ::localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::string target = path + ".unreadable-" + stamp;
  // Never overwrite an earlier copy set aside in the same second.
  for (int n = 2; ::access(target.c_str(), F_OK) == 0; ++n) {
    target = path + ".unreadable-" + stamp + "-" + std::to_string(n);
  }
  if (::rename(path.c_str(), target.c_str()) != 0) {
    return TOLMResult<std::string>::failure(describeErrno("cannot move aside", path));
  }
  return TOLMResult<std::string>::success(target);
}

TOLMResult<std::string> TOLMDurableFile::resolveLinks(const std::string& path) {
  std::string current = path;
  // Allows 41 hops before treating the chain as a loop. A relative target is joined to the link's
  // folder: a link "/a/b/f" pointing to "../c/f" becomes "/a/b/../c/f".
  for (int hops = 0; hops <= 40; ++hops) {
    struct stat info {};
    if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
      return TOLMResult<std::string>::success(current);
    }
    char target[PATH_MAX];
    // One byte is held back from the buffer. A target that cannot be read fails the whole
    // resolution.
    const ssize_t length = ::readlink(current.c_str(), target, sizeof target - 1);
    if (length < 0) return TOLMResult<std::string>::failure(describeErrno("cannot follow the link", current));
    const std::string next(target, static_cast<std::size_t>(length));
    current = next.starts_with('/') ? next : directoryOf(current) + "/" + next;
  }
  return TOLMResult<std::string>::failure("cannot follow the link " + path + ": too many levels of links");
}

bool TOLMDurableFile::isTemporaryName(const std::string& entry, const std::string& fileName) {
  const std::string prefix = fileName + temporaryInfix;
  // Example: for fileName "lastRun" the prefix is "lastRun.tmp-", so only 18-character entries
  // such as "lastRun.tmp-a1B2c3" can match.
  if (entry.size() != prefix.size() + 6 || !entry.starts_with(prefix)) return false;
  for (std::size_t i = prefix.size(); i < entry.size(); ++i) {
    const char c = entry[i];
    const bool alphanumeric = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!alphanumeric) return false;
  }
  return true;
}

int TOLMDurableFile::removeStaleTemporaries(const std::string& linkOrPath, double minimumAgeSeconds) {
  const auto resolved = resolveLinks(linkOrPath);
  if (!resolved) return 0;
  const std::string folder = directoryOf(resolved.value());
  const std::string fileName = fileNameOf(resolved.value());
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return 0;
  const double now = static_cast<double>(std::time(nullptr));
  int removed = 0;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (!isTemporaryName(name, fileName)) continue;
    const std::string candidate = folder + "/" + name;
    struct stat info {};
    // lstat does not follow links, so only regular files owned by the effective user are
    // candidates for removal.
    if (::lstat(candidate.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) continue;
    // A write under way elsewhere is young; only leftovers of a killed one are old.
    if (now - static_cast<double>(info.st_mtim.tv_sec) < minimumAgeSeconds) continue;
    if (::unlink(candidate.c_str()) == 0) ++removed;
  }
  ::closedir(dir);
  return removed;
}
