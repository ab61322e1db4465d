#pragma once

#include <memory>
#include <string>
#include <vector>

#include "firing/TOLMCommandRunner.h"

class QProcess;

// Runs each command as its own /bin/sh -c child process, in a session (and
// process group) of its own with no standard input, its output discarded; the
// start of its error output is kept to explain a failure.
//
// Commands still running when the runner goes (the program quits) end with it,
// together with everything they started: the group gets SIGTERM, and whatever
// is left of it after quitGraceMilliseconds gets SIGKILL. A command meant to
// outlive the program starts it in a session of its own (setsid -f).
class TOLMShellCommandRunner : public TOLMCommandRunner {
 public:
  static constexpr int quitGraceMilliseconds = 1000;

  TOLMShellCommandRunner();
  ~TOLMShellCommandRunner() override;

  void runCommand(const std::string& commandLine, Completion done) override;
  std::size_t runningCommandCount() const { return running_.size(); }

 private:
  struct Running;
  void finish(Running* running, const TOLMStatus& outcome);
  void endRunningCommands();

  std::vector<std::unique_ptr<Running>> running_;
};
