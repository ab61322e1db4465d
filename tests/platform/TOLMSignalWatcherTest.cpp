#include "platform/TOLMSignalWatcher.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <cerrno>
#include <csignal>
#include <functional>
#include <string>
#include <vector>

namespace {

volatile std::sig_atomic_t gOwnHandlerRuns = 0;
void ownHandler(int) { gOwnHandlerRuns = gOwnHandlerRuns + 1; }

void (*handlerOf(int signal))(int) {
  struct sigaction current {};
  ::sigaction(signal, nullptr, &current);
  return current.sa_handler;
}

bool processEventsUntil(const std::function<bool()>& condition) {
  QDeadlineTimer deadline(10000);
  while (!condition() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  return condition();
}

// The program's own handlers, or none, are back once the watcher is gone.
TEST(SignalWatcher, DeliversOnTheLoopAndGivesTheSignalsBackWhenItGoes) {
  ::signal(SIGUSR1, ownHandler);
  ::signal(SIGUSR2, SIG_IGN);
  std::vector<int> heard;
  {
    TOLMSignalWatcher watcher({SIGUSR1, SIGUSR2}, [&](int signal) { heard.push_back(signal); });
    ASSERT_TRUE(watcher.isWatching()) << watcher.error();
    EXPECT_NE(handlerOf(SIGUSR1), ownHandler);
    ::raise(SIGUSR2);
    ::raise(SIGUSR1);
    EXPECT_TRUE(heard.empty());  // not inside the signal handler
    ASSERT_TRUE(processEventsUntil([&] { return heard.size() == 2; }));
    EXPECT_EQ(heard, (std::vector<int>{SIGUSR2, SIGUSR1}));
  }
  EXPECT_EQ(handlerOf(SIGUSR1), ownHandler);
  EXPECT_EQ(handlerOf(SIGUSR2), SIG_IGN);
  gOwnHandlerRuns = 0;
  ::raise(SIGUSR1);
  EXPECT_EQ(gOwnHandlerRuns, 1);
  ::signal(SIGUSR1, SIG_DFL);
  ::signal(SIGUSR2, SIG_DFL);
}

// A signal may interrupt code between a failing call and its look at errno.
// Once the self-pipe is full the handler's own write fails; errno must still
// read as the interrupted code left it.
TEST(SignalWatcher, LeavesErrnoAsTheInterruptedCodeHadIt) {
  int heard = 0;
  TOLMSignalWatcher watcher({SIGUSR1}, [&](int) { ++heard; });
  ASSERT_TRUE(watcher.isWatching()) << watcher.error();
  int raised = 0;
  for (; raised < 5000; ++raised) {
    errno = EDOM;
    ::raise(SIGUSR1);
    ASSERT_EQ(errno, EDOM) << "after " << raised << " signals";
  }
  // What fitted in the pipe is delivered; the rest were the same signal.
  EXPECT_TRUE(processEventsUntil([&] { return heard > 0; }));
  ::signal(SIGUSR1, SIG_DFL);
}

TEST(SignalWatcher, AFailedSelfPipeIsReportedAndTheSignalsKeepTheirHandling) {
  // The sanitizers read files the first time they check the watcher's type:
  // let them, while descriptors are free.
  { TOLMSignalWatcher warmUp({SIGUSR2}, [](int) {}); }
  ::signal(SIGUSR1, ownHandler);
  rlimit before {};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &before), 0);
  // Every descriptor below the lowest free one is taken: allow one more, so
  // the pair cannot be made (the sanitizers' own reports still can).
  const int lowestFree = ::dup(0);
  ASSERT_GE(lowestFree, 0);
  ::close(lowestFree);
  rlimit tight = before;
  tight.rlim_cur = static_cast<rlim_t>(lowestFree) + 1;
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &tight), 0);
  bool watching = true;
  std::string error;
  {
    TOLMSignalWatcher watcher({SIGUSR1}, [](int) {});
    watching = watcher.isWatching();
    error = watcher.error();
    ::setrlimit(RLIMIT_NOFILE, &before);
    EXPECT_EQ(handlerOf(SIGUSR1), ownHandler);
  }
  EXPECT_FALSE(watching);
  EXPECT_NE(error.find("cannot watch for termination signals"), std::string::npos) << error;
  EXPECT_EQ(handlerOf(SIGUSR1), ownHandler);
  ::signal(SIGUSR1, SIG_DFL);
}

}  // namespace
