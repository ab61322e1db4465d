/*
 * Joins the archiver and unarchiver to files through TOLMDurableFile. Writing encodes fully in
 * memory before touching the file, and reading decodes whatever bytes the file holds.
 */
#include "platform/TOLMArchiveFile.h"

#include "archive/TOLMArchiver.h"
#include "archive/TOLMUnarchiver.h"
#include "platform/TOLMDurableFile.h"

TOLMResult<std::vector<std::uint8_t>> TOLMArchiveFile::archivedData(const TOLMArchiveObject& root,
                                                                     const std::string& path) {
  using Result = TOLMResult<std::vector<std::uint8_t>>;
  TOLMArchiver archiver;
  archiver.encodeObject(root);
  // Never replace a good file with bytes that cannot be read back.
  if (archiver.failed()) return Result::failure("cannot archive to " + path + ": " + archiver.error());
  return Result::success(archiver.data());
}

TOLMStatus TOLMArchiveFile::archiveRootObject_toFile(const TOLMArchiveObject& root, const std::string& path) {
  const auto bytes = archivedData(root, path);
  // An encoding failure returns before writeDurably, so the existing file is left as it was.
  if (!bytes) return TOLMStatus::failure(bytes.error());
  return TOLMDurableFile::writeDurably(path, bytes.value());
}

TOLMResult<TOLMArchiveObject> TOLMArchiveFile::unarchiveObjectWithFile(const std::string& path) {
  using Result = TOLMResult<TOLMArchiveObject>;
  auto bytes = TOLMDurableFile::readFile(path);
  if (!bytes.ok()) return Result::failure(bytes.error());
  // readFile gives an empty optional for a missing file, which becomes an empty archive object
  // rather than an error. Read errors pass through as they are, while decode errors gain the path.
  if (!bytes.value().has_value()) return Result::success(TOLMArchiveObject());
  auto decoded = TOLMUnarchiver::unarchiveObjectWithData(*bytes.value());
  if (!decoded.ok()) return Result::failure("cannot read " + path + ": " + decoded.error());
  return decoded;
}
