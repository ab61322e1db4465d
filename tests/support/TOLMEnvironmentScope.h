#pragma once

#include <cstdlib>
#include <optional>
#include <string>

// Sets (or, given none, unsets) one environment variable for the lifetime of
// the object, then puts back what was there.
class TOLMEnvironmentScope {
 public:
  TOLMEnvironmentScope(std::string name, const std::optional<std::string>& value) : name_(std::move(name)) {
    if (const char* old = std::getenv(name_.c_str())) old_ = old;
    if (value) {
      ::setenv(name_.c_str(), value->c_str(), 1);
    } else {
      ::unsetenv(name_.c_str());
    }
  }
  ~TOLMEnvironmentScope() {
    if (old_) {
      ::setenv(name_.c_str(), old_->c_str(), 1);
    } else {
      ::unsetenv(name_.c_str());
    }
  }
  TOLMEnvironmentScope(const TOLMEnvironmentScope&) = delete;
  TOLMEnvironmentScope& operator=(const TOLMEnvironmentScope&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};
