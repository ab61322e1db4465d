#include "firing/TOLMShellCommandRunner.h"

#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Enough of the error output to explain a failure; the rest is dropped.
constexpr qsizetype errorOutputLimit = 2048;

std::string lastLineOf(const QByteArray& output) {
  const QList<QByteArray> lines = output.trimmed().split('\n');
  return lines.isEmpty() ? std::string() : lines.last().trimmed().toStdString();
}

// Whether a process of the group is still alive. A process that has ended
// but waits for its parent to collect it counts as gone: it holds nothing.
bool groupHasLiveMembers(pid_t group) {
  if (::kill(-group, 0) != 0 && errno == ESRCH) return false;
  DIR* proc = ::opendir("/proc");
  if (proc == nullptr) return true;
  bool alive = false;
  while (const dirent* entry = ::readdir(proc)) {
    char* end = nullptr;
    const long pid = std::strtol(entry->d_name, &end, 10);
    if (pid <= 0 || *end != '\0') continue;
    const std::string path = std::string("/proc/") + entry->d_name + "/stat";
    std::FILE* file = std::fopen(path.c_str(), "r");
    if (file == nullptr) continue;
    char buffer[512];
    const std::size_t length = std::fread(buffer, 1, sizeof buffer - 1, file);
    std::fclose(file);
    buffer[length] = '\0';
    // "pid (name) state ppid pgrp ...": the name may hold anything, even ')'.
    const char* close = std::strrchr(buffer, ')');
    char state = 0;
    long parent = 0;
    long processGroup = 0;
    if (close == nullptr || std::sscanf(close + 1, " %c %ld %ld", &state, &parent, &processGroup) != 3) continue;
    if (processGroup == group && state != 'Z' && state != 'X') {
      alive = true;
      break;
    }
  }
  ::closedir(proc);
  return alive;
}

}  // namespace

struct TOLMShellCommandRunner::Running {
  std::unique_ptr<QProcess> process;
  Completion done;
  QByteArray errorOutput;
};

TOLMShellCommandRunner::TOLMShellCommandRunner() = default;

TOLMShellCommandRunner::~TOLMShellCommandRunner() { endRunningCommands(); }

void TOLMShellCommandRunner::endRunningCommands() {
  if (running_.empty()) return;
  // Each shell leads its own group (setsid), so the group is its process id.
  std::vector<pid_t> groups;
  const auto signalGroup = [](QProcess& process, pid_t group, int signal) {
    // A shell that has not reached setsid yet has no group of its own.
    if (::kill(-group, signal) != 0 && errno == ESRCH && process.state() != QProcess::NotRunning) {
      ::kill(group, signal);
    }
  };
  for (auto& running : running_) {
    // No completion may reach an owner that is going away.
    QObject::disconnect(running->process.get(), nullptr, nullptr, nullptr);
    const auto pid = static_cast<pid_t>(running->process->processId());
    if (pid <= 0) continue;
    groups.push_back(pid);
    signalGroup(*running->process, pid, SIGTERM);
  }
  const QDeadlineTimer grace(quitGraceMilliseconds);
  // The shells are ours to collect; what they started may take a moment more.
  for (auto& running : running_) running->process->waitForFinished(static_cast<int>(grace.remainingTime()));
  while (!grace.hasExpired() &&
         std::any_of(groups.begin(), groups.end(), [](pid_t group) { return groupHasLiveMembers(group); })) {
    QThread::msleep(20);
  }
  bool killed = false;
  for (std::size_t i = 0; i < groups.size(); ++i) {
    if (groupHasLiveMembers(groups[i])) killed = ::kill(-groups[i], SIGKILL) == 0 || killed;
  }
  // SIGKILL lands asynchronously: wait the moment it takes, so nothing the
  // commands started outlives the return.
  const QDeadlineTimer landing(quitGraceMilliseconds);
  while (killed && !landing.hasExpired() &&
         std::any_of(groups.begin(), groups.end(), [](pid_t group) { return groupHasLiveMembers(group); })) {
    QThread::msleep(5);
  }
  for (auto& running : running_) {
    if (running->process->state() != QProcess::NotRunning) {
      running->process->kill();
      running->process->waitForFinished(quitGraceMilliseconds);
    }
  }
  running_.clear();
}

void TOLMShellCommandRunner::runCommand(const std::string& commandLine, Completion done) {
  auto running = std::make_unique<Running>();
  running->done = std::move(done);
  running->process = std::make_unique<QProcess>();
  QProcess* process = running->process.get();
  Running* key = running.get();

  process->setProgram(QStringLiteral("/bin/sh"));
  process->setArguments({QStringLiteral("-c"), QString::fromStdString(commandLine)});
  process->setStandardInputFile(QProcess::nullDevice());
  process->setStandardOutputFile(QProcess::nullDevice());
  process->setProcessChannelMode(QProcess::SeparateChannels);
  // Away from the terminal's signals and job control: Ctrl-C on the program
  // must not kill the user's commands, and they must not read the terminal.
  process->setChildProcessModifier([] { ::setsid(); });

  QObject::connect(process, &QProcess::readyReadStandardError, process, [key] {
    const QByteArray chunk = key->process->readAllStandardError();
    const qsizetype room = errorOutputLimit - key->errorOutput.size();
    if (room > 0) key->errorOutput += chunk.left(room);
  });
  QObject::connect(process, &QProcess::finished, process, [this, key](int exitCode, QProcess::ExitStatus status) {
    key->errorOutput += key->process->readAllStandardError().left(errorOutputLimit);
    std::string reason;
    if (status == QProcess::CrashExit) {
      reason = "ended by a signal";
    } else if (exitCode != 0) {
      reason = "exit status " + std::to_string(exitCode);
    }
    if (reason.empty()) {
      finish(key, TOLMStatus::success());
      return;
    }
    const std::string detail = lastLineOf(key->errorOutput);
    finish(key, TOLMStatus::failure(detail.empty() ? reason : reason + ": " + detail));
  });
  // Queued: a failed start is reported from inside start() itself.
  QObject::connect(
      process, &QProcess::errorOccurred, process,
      [this, key](QProcess::ProcessError error) {
        // Crashes also end in finished(); only a failed start does not.
        if (error != QProcess::FailedToStart) return;
        finish(key, TOLMStatus::failure("cannot start /bin/sh: " + key->process->errorString().toStdString()));
      },
      Qt::QueuedConnection);

  running_.push_back(std::move(running));
  process->start();
}

void TOLMShellCommandRunner::finish(Running* key, const TOLMStatus& outcome) {
  auto it = std::find_if(running_.begin(), running_.end(), [key](const auto& r) { return r.get() == key; });
  if (it == running_.end()) return;
  std::unique_ptr<Running> running = std::move(*it);
  running_.erase(it);
  QObject::disconnect(running->process.get(), nullptr, nullptr, nullptr);
  // Deleted later: this runs inside one of the process's own signals.
  running->process.release()->deleteLater();
  if (running->done) running->done(outcome);
}
