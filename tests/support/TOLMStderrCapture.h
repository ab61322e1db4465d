#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

// Sends this process's standard error to a temporary file for the lifetime of
// the object; text() reads what was written so far.
class TOLMStderrCapture {
 public:
  TOLMStderrCapture() {
    std::fflush(stderr);
    char name[] = "/tmp/vekkaro-stderr-XXXXXX";
    fd_ = ::mkstemp(name);
    ::unlink(name);
    saved_ = ::dup(STDERR_FILENO);
    ::dup2(fd_, STDERR_FILENO);
  }
  ~TOLMStderrCapture() {
    std::fflush(stderr);
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
    ::close(fd_);
  }
  TOLMStderrCapture(const TOLMStderrCapture&) = delete;
  TOLMStderrCapture& operator=(const TOLMStderrCapture&) = delete;

  std::string text() const {
    std::fflush(stderr);
    std::string all;
    char buffer[4096];
    for (off_t at = 0;;) {
      const ssize_t got = ::pread(fd_, buffer, sizeof buffer, at);
      if (got <= 0) break;
      all.append(buffer, static_cast<std::size_t>(got));
      at += got;
    }
    return all;
  }

 private:
  int fd_ = -1;
  int saved_ = -1;
};
