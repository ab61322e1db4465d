#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "dates/TOLMDate.h"
#include "dates/TOLMLocalTimeCache.h"

// A zone with daylight saving, so gaps and repeated hours are reached.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ::setenv("TZ", "America/New_York", 1);
  ::tzset();
  TOLMLocalTimeCache::zoneDidChange();
  return 0;
}

// Any text gives none (blank), the zero date (unreadable) or a date whose
// printed form reads back as the same date.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto date = dateForString(text);
  if (!date) return 0;
  const std::string printed = date->convertToString();
  const auto again = dateForString(printed);
  if (!again || !again->isEqualTo(*date)) {
    std::fprintf(stderr, "\"%s\" reads as %s, which reads back as %s\n", text.c_str(), printed.c_str(),
                 again ? again->convertToString().c_str() : "nothing");
    std::abort();
  }
  return 0;
}
