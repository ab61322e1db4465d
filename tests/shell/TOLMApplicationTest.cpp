// Runs with the program's own application object.
#include "shell/TOLMApplication.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QPushButton>
#include <QTest>
#include <cstdlib>
#include <stdexcept>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// Qt's own frames are built without unwinding clean-ups: what they held when
// the exception passed (the event, its points) is never freed. That is the
// price of the thrown exception the test makes on purpose, not a leak to find.
struct ThrowingOnPurpose {
#if defined(__SANITIZE_ADDRESS__)
  __lsan::ScopedDisabler leaksNotCounted;
#endif
};

class Thrower : public QObject {
 public:
  bool event(QEvent* event) override {
    if (event->type() == QEvent::User) throw std::runtime_error("deliberate");
    return QObject::event(event);
  }
};

// A failing handler is logged where every event passes, and the program goes on.
TEST(Application, AnExceptionFromAHandlerOrSlotIsCaughtAndTheLoopGoesOn) {
  const ThrowingOnPurpose onPurpose;
  Thrower thrower;
  QEvent event(QEvent::User);
  EXPECT_FALSE(QCoreApplication::sendEvent(&thrower, &event));

  // A queued slot, as a process or socket callback is.
  bool after = false;
  QMetaObject::invokeMethod(&thrower, [] { throw std::runtime_error("deliberate"); }, Qt::QueuedConnection);
  QMetaObject::invokeMethod(&thrower, [&] { after = true; }, Qt::QueuedConnection);
  QDeadlineTimer deadline(10000);
  while (!after && !deadline.hasExpired()) QCoreApplication::processEvents();
  EXPECT_TRUE(after);

  // A button whose slot throws.
  QPushButton button(QStringLiteral("Snooze"));
  int clicks = 0;
  QObject::connect(&button, &QPushButton::clicked, [&] {
    ++clicks;
    throw std::runtime_error("deliberate");
  });
  button.show();
  QTest::mouseClick(&button, Qt::LeftButton);
  QTest::mouseClick(&button, Qt::LeftButton);
  EXPECT_EQ(clicks, 2);
}

}  // namespace

int main(int argc, char** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  TOLMApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
