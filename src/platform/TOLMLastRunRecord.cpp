/*
 * Keeps the last-run instant in a TOLMDataFile. Its write callback formats the run loop's current
 * time, and its read callback parses the file back into previous_. load clears previous_ first, so
 * a missing or rejected file yields no value. save runs at start, every minute, and when the
 * will-terminate notification arrives.
 */
#include "platform/TOLMLastRunRecord.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/TOLMRunLoop.h"

TOLMLastRunRecord::TOLMLastRunRecord(std::string path, TOLMRunLoop& loop, TOLMNotificationCenter& center)
    : loop_(loop),
      everyMinute_(loop),
      file_(
          std::move(path), &loop,
          [this]() -> TOLMResult<TOLMDataFile::Bytes> {
            char text[64];
            // Three decimals keep the instant to the millisecond; for example, 12.3456 is written
            // as "12.346\n".
            const int length = std::snprintf(text, sizeof text, "%.3f\n", loop_.now());
            return TOLMResult<TOLMDataFile::Bytes>::success(TOLMDataFile::Bytes(text, text + length));
          },
          [this](const TOLMDataFile::Bytes& bytes) {
            const std::string text(bytes.begin(), bytes.end());
            char* end = nullptr;
            const double instant = std::strtod(text.c_str(), &end);
            // Only whitespace may follow the number. "12.5 x" is rejected, and isfinite also
            // rejects "nan" and "inf".
            const bool onlySpaceAfter = end && std::string(end).find_first_not_of(" \t\r\n") == std::string::npos;
            if (end == text.c_str() || !onlySpaceAfter || !std::isfinite(instant)) {
              return TOLMStatus::failure("it does not hold a time");
            }
            previous_ = instant;
            return TOLMStatus::success();
          },
          TOLMDataFile::Options{.title = "record of when Vekkaro last ran",
                                .startsEmpty = "alarms missed before this start cannot be listed",
                                .writeDelay = -1}) {
  terminateObserver_ = center.addObserver(NSApplicationWillTerminateNotification, nullptr,
                                          [this](const TOLMNotification&) { save(); });
}

std::optional<double> TOLMLastRunRecord::load() {
  previous_.reset();
  file_.load();
  return previous_;
}

void TOLMLastRunRecord::start() {
  save();
  everyMinute_.fireEveryMinute([this] { save(); });
}

TOLMStatus TOLMLastRunRecord::save() { return file_.save(); }
