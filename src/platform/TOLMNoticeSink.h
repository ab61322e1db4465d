#pragma once

#include <string>

// Shows the user one line of text: a problem with a file, a command that
// failed. The firing queue shows it in the message window.
class TOLMNoticeSink {
 public:
  virtual ~TOLMNoticeSink() = default;
  virtual void showNotice(const std::string& line) = 0;
};
