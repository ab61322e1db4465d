#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "base/TOLMResult.h"

// Reads the XML property list the settings are kept in: a top-level
// dictionary of booleans, numbers (real or integer), strings and base64 data.
// Bytes in, entries out: no file, no state, so it can be given any bytes.
class TOLMPropertyListReader {
 public:
  using Data = std::vector<std::uint8_t>;
  using Value = std::variant<bool, double, std::string, Data>;
  // In file order; a key written twice appears twice.
  using Entries = std::vector<std::pair<std::string, Value>>;

  // Anything else (another kind of value, a broken document, something after
  // the dictionary) is an error saying what and on which line.
  static TOLMResult<Entries> read(const std::vector<std::uint8_t>& bytes);
};
