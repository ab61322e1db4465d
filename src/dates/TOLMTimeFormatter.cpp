/*
 * Converts typed text to a TOLMDate and back: input is trimmed of blanks and read by the date
 * parser, output is timeString, and timeForString chains the two before a final read with
 * dateForString.
 */
#include "dates/TOLMTimeFormatter.h"

#include "dates/TOLMDateParser.h"

TOLMResult<TOLMDate> TOLMTimeFormatter::getObjectValue_forString(const std::string& text) const {
  static constexpr const char* kSpace = " \t\r\n\f\v";
  const std::size_t first = text.find_first_not_of(kSpace);
  // Empty or whitespace-only text fails here without reaching the parser.
  if (first == std::string::npos) return TOLMResult<TOLMDate>::failure("no time was given");
  const std::size_t last = text.find_last_not_of(kSpace);
  // The parser, not dateForString: that one turns unreadable text into the
  // zero date, which would read as midnight.
  const auto local = TOLMDateParser::parse(std::string_view(text).substr(first, last - first + 1));
  if (!local) return TOLMResult<TOLMDate>::failure("\"" + text + "\" is not a time");
  return TOLMResult<TOLMDate>::success(TOLMDate::initWithLocalSeconds(*local));
}

std::string TOLMTimeFormatter::stringForObjectValue(const TOLMDate& value) const { return value.timeString(); }

TOLMResult<TOLMDate> TOLMTimeFormatter::timeForString(const std::string& text) const {
  const auto parsed = getObjectValue_forString(text);
  if (!parsed) return parsed;
  const auto stored = dateForString(stringForObjectValue(parsed.value()));
  // A failed read of timeString's own output gets the same message as unreadable input.
  if (!stored) return TOLMResult<TOLMDate>::failure("\"" + text + "\" is not a time");
  return TOLMResult<TOLMDate>::success(*stored);
}
