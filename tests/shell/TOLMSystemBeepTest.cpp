// The beep through the real sound server, once.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>

#include "shell/TOLMSystemBeep.h"

namespace {

TEST(SystemBeep, PlaysTheApplicationsBeepWithoutHoldingUpTheCaller) {
  ASSERT_TRUE(QFileInfo(TOLMSystemBeep::defaultSoundFile()).isFile()) << TOLMSystemBeep::defaultSoundFile().toStdString();
  TOLMSystemBeep beep;
  beep.beep();
  // Loading and playing happen in the event loop, after beep() has returned.
  bool sounded = false;
  QDeadlineTimer deadline(10000);
  while (!sounded && !deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    sounded = beep.isSounding();
  }
  EXPECT_TRUE(sounded);
  // A second beep while the first may still sound is fine.
  beep.beep();
}

TEST(SystemBeep, WithoutItsSoundFileItFallsBackToTheBell) {
  TOLMSystemBeep beep("/nonexistent/beep.wav");
  beep.beep();
  EXPECT_FALSE(beep.isSounding());
}

}  // namespace
