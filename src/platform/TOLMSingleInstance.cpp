/*
 * Keeps one running program per data folder. claim() loops trying an exclusive flock on the lock
 * file. On success it writes the process id and starts a server thread listening on the local
 * socket. Otherwise it sends the holder a "show" line and waits for "ok". The server thread passes
 * each accepted request to the owner's thread as a queued showRequested() call. That call holds
 * the request until setShowRequestHandler() supplies a handler.
 */
#include "platform/TOLMSingleInstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMetaObject>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>

#include "platform/TOLMTimingLog.h"

namespace {

constexpr const char* request = "show\n";
constexpr const char* answer = "ok\n";

// Lowercase hexadecimal without a prefix; device 2049 yields "801".
std::string hex(unsigned long long value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%llx", value);
  return buffer;
}

// $XDG_RUNTIME_DIR when it is a folder of this user's only.
std::string privateRuntimeFolder() {
  const char* folder = std::getenv("XDG_RUNTIME_DIR");
  if (!folder || folder[0] != '/') return {};
  struct stat info {};
  // Rejected unless the path is an existing directory owned by the effective user, with no group
  // or other permission bits. Any failure returns empty, so the caller falls back to the data
  // folder.
  if (::stat(folder, &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid() ||
      (info.st_mode & 077) != 0) {
    return {};
  }
  return folder;
}

std::string socketPathForLock(int lockFd, const std::string& dataDirectory) {
  struct stat info {};
  if (::fstat(lockFd, &info) != 0) return {};
  const std::string runtime = privateRuntimeFolder();
  if (runtime.empty()) return dataDirectory + "/.socket";
  // Naming the socket by the open lock file's device and inode lets every path spelling of one
  // folder reach the same socket.
  return runtime + "/vekkaro-" + hex(info.st_dev) + "-" + hex(info.st_ino) + ".socket";
}

int openLock(const std::string& path) { return ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600); }

// Answers "ok" to each "show" and aborts anything else.
void serve(QLocalSocket* socket, const std::function<void()>& onRequest) {
  QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
  QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket, onRequest] {
    // With no full line yet, it waits for more data. More than 64 bytes without a newline cannot
    // be the request, so the connection is dropped.
    if (!socket->canReadLine()) {
      if (socket->bytesAvailable() > 64) socket->abort();  // not one of ours
      return;
    }
    // The line keeps its newline, so it must equal "show\n" exactly.
    if (socket->readLine(64) != request) {
      socket->abort();
      return;
    }
    socket->write(answer);
    socket->flush();
    socket->disconnectFromServer();
    // This runs on the server thread; onRequest only queues the work onto the owner's thread.
    onRequest();
  });
}

}  // namespace

// The local server, on its own event loop.
class TOLMInstanceServerThread : public QThread {
 public:
  TOLMInstanceServerThread(TOLMSingleInstance& owner, QString name) : owner_(owner), name_(std::move(name)) {}
  // Empty once listening; otherwise why not.
  std::future<std::string> listening() { return listening_.get_future(); }

 protected:
  void run() override {
    QLocalServer server;
    server.setSocketOptions(QLocalServer::UserAccessOption);
    // Holding the lock, whatever is at that path was left by a program that ended.
    QLocalServer::removeServer(name_);
    // The promise is set on every path, because listen() blocks on its future until it is.
    if (!server.listen(name_)) {
      listening_.set_value(server.errorString().toStdString());
      return;
    }
    TOLMSingleInstance* owner = &owner_;
    const auto onRequest = [owner] {
      QMetaObject::invokeMethod(owner, [owner] { owner->showRequested(); }, Qt::QueuedConnection);
    };
    QObject::connect(&server, &QLocalServer::newConnection, &server, [&server, onRequest] {
      while (QLocalSocket* socket = server.nextPendingConnection()) serve(socket, onRequest);
    });
    listening_.set_value({});
    exec();
  }  // the server closes here, removing its socket file

 private:
  TOLMSingleInstance& owner_;
  QString name_;
  std::promise<std::string> listening_;
};

TOLMSingleInstance::TOLMSingleInstance(std::string dataDirectory, QObject* parent)
    : QObject(parent), dataDirectory_(std::move(dataDirectory)), lockPath_(dataDirectory_ + "/.lock") {}

TOLMSingleInstance::~TOLMSingleInstance() {
  // quit() and wait() must finish before the delete, because run() still refers to this object and
  // the QLocalServer lives on that thread's stack.
  if (serverThread_) {
    serverThread_->quit();
    serverThread_->wait();
    delete serverThread_;
  }
  // Closing the descriptor drops the flock, so a later start can claim the folder.
  if (lockFd_ >= 0) ::close(lockFd_);
}

std::string TOLMSingleInstance::socketPathFor(const std::string& dataDirectory) {
  const int fd = openLock(dataDirectory + "/.lock");
  if (fd < 0) return {};
  const std::string path = socketPathForLock(fd, dataDirectory);
  ::close(fd);
  return path;
}

bool TOLMSingleInstance::openLockFile() {
  if (lockFd_ >= 0) return true;
  // Close-on-exec: an alarm's command must not keep the lock after the program ends.
  lockFd_ = openLock(lockPath_);
  if (lockFd_ < 0) {
    problem_ = "cannot open the lock file " + lockPath_ + ": " + std::strerror(errno);
    return false;
  }
  socketPath_ = socketPathForLock(lockFd_, dataDirectory_);
  return true;
}

TOLMSingleInstance::Claim TOLMSingleInstance::claim(double patienceSeconds) {
  QElapsedTimer waited;
  waited.start();
  const qint64 patience = static_cast<qint64>(patienceSeconds * 1000);
  // Each round retries the lock and then asks the holder with the remaining time, never less than
  // 100 ms. It then sleeps 50 ms. With the default 1.5 s that is about 1500 ms in all.
  for (;;) {
    if (!openLockFile()) return Claim::NoLock;
    if (::flock(lockFd_, LOCK_EX | LOCK_NB) == 0) {
      // For whoever looks: which process holds it.
      // Which process holds it, for whoever looks; the lock is what counts.
      const std::string pid = std::to_string(::getpid()) + "\n";
      // Truncating first leaves no tail from a longer earlier id. A failed write is ignored.
      if (::ftruncate(lockFd_, 0) == 0) {
        [[maybe_unused]] const ssize_t written = ::pwrite(lockFd_, pid.data(), pid.size(), 0);
      }
      listen();
      return Claim::Owner;
    }
    // EWOULDBLOCK means another process holds the lock, and EINTR just retries; any other error
    // ends the attempt.
    if (errno != EWOULDBLOCK && errno != EINTR) {
      problem_ = "cannot lock " + lockPath_ + ": " + std::strerror(errno);
      return Claim::NoLock;
    }
    const qint64 left = patience - waited.elapsed();
    if (askOwner(static_cast<int>(std::max<qint64>(left, 100)))) return Claim::AskedTheOwner;
    if (waited.elapsed() >= patience) return Claim::OwnerDidNotAnswer;
    QThread::msleep(50);
  }
}

void TOLMSingleInstance::listen() {
  if (socketPath_.empty()) {
    problem_ = "no socket for later starts to reach";
    return;
  }
  auto* thread = new TOLMInstanceServerThread(*this, QString::fromStdString(socketPath_));
  serverThread_ = thread;
  auto listening = thread->listening();
  thread->start();
  // Blocks until the server thread reports whether it listens. Owner is therefore returned only
  // once later starts can reach this one, or with problem_ set.
  const std::string error = listening.get();
  if (!error.empty()) {
    problem_ = "cannot listen on " + socketPath_ + ": " + error;
    std::fprintf(stderr, "Vekkaro: %s; a later start cannot bring this one forward.\n", problem_.c_str());
  }
}

void TOLMSingleInstance::showRequested() {
  // Requests that arrive before a handler is set collapse into one flag, so several early requests
  // run the handler once.
  if (!handler_) {
    pendingRequest_ = true;
    return;
  }
  TOLMTimingLog::mark("alarm-window-requested");
  handler_();
}

void TOLMSingleInstance::setShowRequestHandler(std::function<void()> handler) {
  handler_ = std::move(handler);
  if (handler_ && pendingRequest_) {
    pendingRequest_ = false;
    showRequested();
  }
}

bool TOLMSingleInstance::askOwner(int milliseconds) {
  if (socketPath_.empty()) return false;
  QElapsedTimer clock;
  clock.start();
  QLocalSocket socket;
  socket.connectToServer(QString::fromStdString(socketPath_));
  if (!socket.waitForConnected(milliseconds)) return false;
  socket.write(request);
  // Each wait gets only what is left of the budget; the write wait gets at least 1 ms.
  if (!socket.waitForBytesWritten(std::max(1, milliseconds - static_cast<int>(clock.elapsed()))))
    return false;
  while (!socket.canReadLine()) {
    const int left = milliseconds - static_cast<int>(clock.elapsed());
    if (left <= 0 || !socket.waitForReadyRead(left)) return false;
  }
  // Any reply other than "ok\n", or a timeout, makes claim() try again.
  return socket.readLine(64) == answer;
}
