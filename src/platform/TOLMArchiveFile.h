#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "archive/TOLMArchiveObject.h"
#include "base/TOLMResult.h"

// The file forms of the archive. A data file held by a component goes through
// TOLMDataFile, with archivedData and the unarchiver as its encoder and decoder.
class TOLMArchiveFile {
 public:
  // The archive's bytes, or why the graph cannot be written (naming the file).
  static TOLMResult<std::vector<std::uint8_t>> archivedData(const TOLMArchiveObject& root, const std::string& path);
  // Writes durably, replacing the file.
  static TOLMStatus archiveRootObject_toFile(const TOLMArchiveObject& root, const std::string& path);
  // None when the file does not exist; an error when it cannot be read or decoded.
  static TOLMResult<TOLMArchiveObject> unarchiveObjectWithFile(const std::string& path);
};
