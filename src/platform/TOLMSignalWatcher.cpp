#include "platform/TOLMSignalWatcher.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <QtDebug>
#include <cerrno>
#include <cstring>

namespace {

// One pipe for the process, shared by the watchers alive at the time.
int gSignalPipe[2] = {-1, -1};
int gWatchers = 0;

void onSignal(int signal) {
  // Only async-signal-safe calls here, and errno as the interrupted code left it.
  const int savedErrno = errno;
  const unsigned char byte = static_cast<unsigned char>(signal);
  [[maybe_unused]] const ssize_t ignored = ::write(gSignalPipe[1], &byte, 1);
  errno = savedErrno;
}

}  // namespace

TOLMSignalWatcher::TOLMSignalWatcher(std::initializer_list<int> signalNumbers, std::function<void(int)> handler,
                                     QObject* parent)
    : QObject(parent), handler_(std::move(handler)) {
  if (gSignalPipe[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, gSignalPipe) != 0) {
    error_ = std::string("cannot watch for termination signals: ") + std::strerror(errno);
    gSignalPipe[0] = gSignalPipe[1] = -1;
    qCritical("%s", error_.c_str());
    return;
  }
  ++gWatchers;
  notifier_ = new QSocketNotifier(gSignalPipe[0], QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &TOLMSignalWatcher::readSignal);
  for (int signal : signalNumbers) {
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    struct sigaction before {};
    if (::sigaction(signal, &action, &before) == 0) previous_.emplace_back(signal, before);
  }
}

TOLMSignalWatcher::~TOLMSignalWatcher() {
  // Newest first, so a signal named twice gets back what it had at the start.
  for (auto it = previous_.rbegin(); it != previous_.rend(); ++it) ::sigaction(it->first, &it->second, nullptr);
  if (!notifier_) return;
  delete notifier_;
  notifier_ = nullptr;
  if (--gWatchers == 0) {
    ::close(gSignalPipe[0]);
    ::close(gSignalPipe[1]);
    gSignalPipe[0] = gSignalPipe[1] = -1;
  }
}

void TOLMSignalWatcher::readSignal() {
  unsigned char byte = 0;
  while (::read(gSignalPipe[0], &byte, 1) == 1) {
    if (handler_) handler_(byte);
  }
}
