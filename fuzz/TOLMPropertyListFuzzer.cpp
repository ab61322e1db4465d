#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/TOLMPropertyListReader.h"

// Any bytes give entries or an error that says why; never a crash, a hang or
// unbounded memory.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto entries = TOLMPropertyListReader::read(std::vector<std::uint8_t>(data, data + size));
  if (!entries.ok() && entries.error().empty()) {
    std::fprintf(stderr, "a property list was refused without a reason\n");
    std::abort();
  }
  return 0;
}
