#pragma once

#include <QObject>
#include <csignal>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

class QSocketNotifier;

// Turns termination signals (SIGTERM, SIGINT, SIGHUP) into a call on the event
// loop, through a self-pipe, so shutdown runs the normal will-terminate path.
// The signals' previous handling comes back when the watcher goes away. When
// the self-pipe cannot be made the signals keep their previous handling, and
// the watcher says so (error(), and on the log).
class TOLMSignalWatcher : public QObject {
  Q_OBJECT
 public:
  TOLMSignalWatcher(std::initializer_list<int> signalNumbers, std::function<void(int signal)> handler,
                    QObject* parent = nullptr);
  ~TOLMSignalWatcher() override;

  bool isWatching() const { return notifier_ != nullptr; }
  // Why the signals are not watched; empty while they are.
  const std::string& error() const { return error_; }

 private:
  void readSignal();

  std::function<void(int)> handler_;
  QSocketNotifier* notifier_ = nullptr;
  std::vector<std::pair<int, struct sigaction>> previous_;
  std::string error_;
};
