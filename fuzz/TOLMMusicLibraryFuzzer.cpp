#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "firing/TOLMMusicLibrary.h"

// Any bytes give the track locations or an error that says why.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto locations =
      TOLMMusicLibrary::trackLocationsInData(std::string(reinterpret_cast<const char*>(data), size));
  if (!locations.ok() && locations.error().empty()) {
    std::fprintf(stderr, "a music library was refused without a reason\n");
    std::abort();
  }
  return 0;
}
