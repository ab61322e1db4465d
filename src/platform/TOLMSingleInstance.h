#pragma once

#include <QObject>
#include <functional>
#include <string>

class QLocalSocket;
class QThread;

// One program per data folder (so per user): two schedulers over one alarms
// file would ring every alarm twice and each overwrite the other's edits.
//
// The first start holds an flock on "<data folder>/.lock" for as long as it
// runs (the kernel drops it when the process ends, however it ends) and
// listens on a local socket. A later start finds the lock taken, asks the
// holder over that socket to show its alarm window, and ends.
//
// The socket is "$XDG_RUNTIME_DIR/vekkaro-<device>-<inode of the lock>.socket"
// (the data folder's ".socket" when there is no private runtime folder), so
// every spelling of the same folder meets at one socket. Only the lock's holder
// creates or removes it, which makes removing one left by a crash safe. The
// socket is answered on a thread of its own, so a later start gets its answer
// at once even while this one is busy starting up; the request itself is
// handled on the main thread.
class TOLMSingleInstance : public QObject {
  Q_OBJECT
 public:
  enum class Claim {
    Owner,              // this start holds the lock and runs
    AskedTheOwner,      // another start holds it and was asked to show its window
    OwnerDidNotAnswer,  // another start holds it but did not answer in time
    NoLock,             // no lock could be taken (see problem()): runs unguarded
  };

  explicit TOLMSingleInstance(std::string dataDirectory, QObject* parent = nullptr);
  // Stops listening and releases the lock.
  ~TOLMSingleInstance() override;

  // Takes the lock and listens, or asks the holder. While the holder is still
  // starting (not yet listening) or just ending (lock not yet released), tries
  // again for up to patienceSeconds.
  Claim claim(double patienceSeconds = 1.5);

  // Runs for each request of a later start (and logs "alarm-window-requested"
  // on the timing log). Requests that came before it is set (during start-up)
  // are held, and handled when it is.
  void setShowRequestHandler(std::function<void()> handler);

  const std::string& lockPath() const { return lockPath_; }
  // Known once the lock file is open (after claim()).
  const std::string& socketPath() const { return socketPath_; }
  // Why there is no lock, or no socket to answer on.
  const std::string& problem() const { return problem_; }

  // The socket a program holding this data folder listens on (opens, and if
  // needed creates, the lock file to learn it). Empty with no lock file.
  static std::string socketPathFor(const std::string& dataDirectory);

 private:
  bool openLockFile();
  void listen();
  bool askOwner(int milliseconds);
  void showRequested();

  friend class TOLMInstanceServerThread;

  std::string dataDirectory_;
  std::string lockPath_;
  std::string socketPath_;
  std::string problem_;
  int lockFd_ = -1;
  QThread* serverThread_ = nullptr;
  std::function<void()> handler_;
  bool pendingRequest_ = false;
};
