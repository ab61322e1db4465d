// A ringing alarm as a desktop notification, against a real notification
// server (dunst on Xvfb, on a private session bus): it appears with Snooze and
// Stop, the two do what the message window's buttons do, and it is withdrawn
// when the alarm leaves the queue.
//
// In process: the whole program is built by its composition root on virtual
// time with recording stand-ins for sound and commands, and only the desktop
// notifications are real, so the test reads the queue's state directly and
// moves the clock to an expiry without waiting for it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QRegularExpression>
#include <functional>

#include "alarms/TOLMAlarm.h"
#include "firing/TOLMAlarmFiringQueue.h"
#include "firing/TOLMAlarmMessageLog.h"
#include "firing/TOLMFiringServices.h"
#include "firing/TOLMFiringStandIns.h"
#include "platform/TOLMDefaultsStore.h"
#include "platform/TOLMDesktopNotifications.h"
#include "platform/TOLMNotificationCenter.h"
#include "platform/TOLMVirtualRunLoop.h"
#include "preferences/TOLMPreferenceController.h"
#include "shell/TOLMAlarmNotifier.h"
#include "shell/TOLMCompositionRoot.h"
#include "support/TOLMNotificationServer.h"
#include "support/TOLMStderrCapture.h"
#include "support/TOLMTemporaryHome.h"

namespace {

class AlarmNotificationTest : public ::testing::Test {
 protected:
  void launch(QDBusConnection connection) {
    root = std::make_unique<TOLMCompositionRoot>(loop, center, home.path(), standInServices());
    root->setDesktopNotifications(std::make_unique<TOLMDesktopNotifications>(std::move(connection)));
    root->launch();
    loop.runPending();
  }

  // An alarm with a song (the stand-in player plays it), so Snooze has something to snooze.
  std::shared_ptr<TOLMAlarm> alarm(const std::string& name, const std::string& message) {
    const QString song = QString::fromStdString(home.path()) + "/song.wav";
    QFile file(song);
    if (!file.exists() && file.open(QIODevice::WriteOnly)) file.write("RIFF");
    auto a = std::make_shared<TOLMAlarm>();
    a->setAlarmName(name);
    a->setAlarmMessage(message);
    a->setMinutesTillMusicExpires(5);
    a->setManualSongEnabled(true);
    a->setManualSongLocation(song.toStdString());
    return a;
  }

  bool shown() {
    return TOLMNotificationServer::waitFor([&] { return !root->alarmNotifier()->shownIds().empty(); });
  }

  TOLMTemporaryHome home;
  TOLMNotificationCenter center;
  TOLMVirtualRunLoop loop{center, 1'800'000'000.0};
  std::unique_ptr<TOLMCompositionRoot> root;
};

TEST_F(AlarmNotificationTest, ItAppearsWithSnoozeAndStopWhichDoWhatTheWindowsButtonsDo) {
  TOLMNotificationServer server;
  ASSERT_TRUE(server.problem().isEmpty()) << server.problem().toStdString();
  launch(server.connection());
  root->prefs().store().setFloat("snoozeTime", 9);

  root->queue().addAlarmToQueue(alarm("Wake up", "Time to get up"));
  ASSERT_TRUE(shown());
  ASSERT_TRUE(TOLMNotificationServer::waitFor([&] { return !server.shown().isEmpty(); }));
  const QStringList fields = server.shown().front().split('|');
  ASSERT_EQ(fields.size(), 5) << server.shown().front().toStdString();
  EXPECT_EQ(fields[0], "Vekkaro");
  EXPECT_EQ(fields[1], "Wake up");
  EXPECT_EQ(fields[2], "Time to get up");
  EXPECT_EQ(fields[3], TOLMAlarmNotifier::applicationIcon());
  EXPECT_EQ(fields[4], "CRITICAL");
  EXPECT_EQ(server.displayedCount(), 1);

  // Snooze, chosen from the notification's actions.
  server.choose("Snooze");
  const QStringList offered = server.openContextMenu();
  EXPECT_EQ(offered.filter(QRegularExpression("^#Snooze \\(Wake up\\)")).size(), 1) << offered.join('\n').toStdString();
  EXPECT_EQ(offered.filter(QRegularExpression("^#Stop \\(Wake up\\)")).size(), 1) << offered.join('\n').toStdString();
  ASSERT_TRUE(TOLMNotificationServer::waitFor([&] { return root->queue().isSnoozed(); }));
  EXPECT_EQ(root->queue().snoozeEnds(), loop.now() + 9 * 60);
  EXPECT_EQ(root->queue().alarmQueue().size(), 1u);

  // The snooze ends and the alarm rings on: it is shown (again, where the
  // server took it away when the action was chosen).
  loop.advance(9 * 60);
  ASSERT_FALSE(root->queue().isSnoozed());
  ASSERT_TRUE(shown());
  ASSERT_TRUE(TOLMNotificationServer::waitFor([&] { return server.displayedCount() == 1; }));

  // Stop: the queue empties and the notification is withdrawn.
  server.choose("Stop");
  EXPECT_FALSE(server.openContextMenu().isEmpty());
  ASSERT_TRUE(TOLMNotificationServer::waitFor([&] { return root->queue().alarmQueue().empty(); }));
  EXPECT_TRUE(root->alarmNotifier()->shownIds().empty());
  EXPECT_TRUE(TOLMNotificationServer::waitFor([&] { return server.displayedCount() == 0; }));
}

TEST_F(AlarmNotificationTest, ItIsWithdrawnWhenTheAlarmExpiresAndEachAlarmHasItsOwn) {
  TOLMNotificationServer server;
  ASSERT_TRUE(server.problem().isEmpty()) << server.problem().toStdString();
  launch(server.connection());

  root->queue().addAlarmToQueue(alarm("Wake up", "Time to get up"));
  loop.advance(60);
  auto later = alarm("Tea", "The tea is ready");
  root->queue().addAlarmToQueue(later);
  ASSERT_TRUE(TOLMNotificationServer::waitFor([&] { return root->alarmNotifier()->shownIds().size() == 2; }));
  ASSERT_TRUE(TOLMNotificationServer::waitFor([&] { return server.displayedCount() == 2; }));

  loop.advance(4 * 60);  // "Wake up" expires
  ASSERT_EQ(root->queue().alarmQueue().size(), 1u);
  EXPECT_TRUE(TOLMNotificationServer::waitFor([&] { return server.displayedCount() == 1; }));
  loop.advance(60);  // and "Tea"
  EXPECT_TRUE(root->queue().alarmQueue().empty());
  EXPECT_TRUE(TOLMNotificationServer::waitFor([&] { return server.displayedCount() == 0; }));
  EXPECT_TRUE(root->alarmNotifier()->shownIds().empty());
}

TEST_F(AlarmNotificationTest, WithoutANotificationServiceTheAlarmRingsAsBeforeAndOneLineIsWritten) {
  TOLMNotificationServer busAlone(false);
  ASSERT_TRUE(busAlone.problem().isEmpty()) << busAlone.problem().toStdString();
  struct Case {
    const char* what;
    std::function<QDBusConnection()> connection;
  };
  const Case cases[] = {
      {"a bus without the service", [&] { return busAlone.connection(); }},
      {"no bus at all",
       [] { return QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"), "vekkaro-no-bus"); }},
  };
  for (const Case& c : cases) {
    TOLMStderrCapture errors;
    launch(c.connection());
    root->queue().addAlarmToQueue(alarm("Wake up", "Time to get up"));
    root->queue().addAlarmToQueue(alarm("Tea", "The tea is ready"));
    TOLMNotificationServer::waitFor([] { return false; }, 500);  // the answers come back meanwhile
    EXPECT_EQ(root->queue().alarmQueue().size(), 2u) << c.what;
    EXPECT_TRUE(root->queue().messageLog().text().contains("Time to get up")) << c.what;
    root->queue().killAlarms();
    root.reset();
    const QString written = QString::fromStdString(errors.text());
    EXPECT_EQ(written.count("not shown as desktop notifications"), 1) << c.what << ": " << written.toStdString();
  }
}

}  // namespace
