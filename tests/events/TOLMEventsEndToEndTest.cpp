// The built program, started as a user's session starts it, with an events
// file holding an event due a few seconds later: its message reaches the
// firing queue at its time, and quitting leaves the file as it was.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QThread>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "archive/TOLMArchiveObject.h"
#include "dates/TOLMClock.h"
#include "dates/TOLMDate.h"
#include "events/TOLMRepetitiveEvent.h"
#include "platform/TOLMArchiveFile.h"
#include "platform/TOLMDefaultsStore.h"
#include "platform/TOLMNotificationCenter.h"
#include "platform/TOLMVirtualRunLoop.h"
#include "preferences/TOLMPreferenceController.h"
#include "support/TOLMRunningProgram.h"
#include "support/TOLMTemporaryHome.h"

#ifndef VEKKARO_BINARY_PATH
#error "VEKKARO_BINARY_PATH must name the built program"
#endif

namespace {

// The factory settings, but messages are not spoken: this test is about what
// reaches the firing queue, not about the speech engine.
void writeSettingsWithoutSpeech(const std::string& path) {
  TOLMNotificationCenter center;
  TOLMVirtualRunLoop loop(center, TOLMClock::now());
  TOLMDefaultsStore store(path, nullptr);
  TOLMPreferenceController prefs(store, loop, center);
  prefs.resetDefaults();
  store.setBool("speaksAlarmMessages", false);
  ASSERT_TRUE(store.synchronize().ok());
}

QByteArray readAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The first timing-log line of a kind (and with the rest given) from a
// position on: when it was written, and where it ends.
struct Mark {
  double at;
  qsizetype end;
  QString detail;  // what the rest's first group caught
};
std::optional<Mark> markIn(const QString& log, const QString& kind, const QString& rest = {}, qsizetype from = 0) {
  const QRegularExpression pattern(QRegularExpression::escape(kind) + QStringLiteral(" at=([0-9.]+)") + rest);
  const auto match = pattern.match(log, from);
  if (!match.hasMatch()) return std::nullopt;
  return Mark{match.captured(1).toDouble(), match.capturedEnd(), match.captured(2)};
}

TEST(EventsEndToEndTest, AnEventNotifiesWithItsMessageAtItsTimeAndQuittingLeavesTheFileAlone) {
  TOLMTemporaryHome home;
  const QString dataDirectory = home.qPath() + "/Library/Preferences/Vekkaro";
  const QString eventsFile = dataDirectory + "/event";
  QDir().mkpath(dataDirectory);

  // Every day at a time a few seconds ahead, counting the years since 2000.
  const double due = std::ceil(TOLMClock::now()) + 10.0;
  const TOLMDate dueDate = TOLMDate::initWithCalendarDate(due);
  const std::int32_t first[6] = {2000, 1, 1, 0, 0, 0};
  auto event = TOLMRepetitiveEvent::initWithName_message_firstDate_lastDate(
      "Check-in", "Check-in, year %Y of it", TOLMDate::initWithIntArray(first), std::nullopt);
  TOLMRepetitiveEvent::List everyDay;
  for (int day = 1; day <= 366; ++day) everyDay.push_back(day);
  event->setDaysOfYear(everyDay);
  event->setTimeOfNotification(dueDate);
  event->setNotifiesOfEventWithMessage(true);
  ASSERT_TRUE(TOLMArchiveFile::archiveRootObject_toFile(
      TOLMArchiveObject::list(TOLMArchiveList{TOLMArchiveObject::record(event)}), eventsFile.toStdString()));
  const QByteArray before = readAll(eventsFile);
  const std::string message = event->messageForDate(dueDate);
  writeSettingsWithoutSpeech(home.path() + "/Library/Preferences/Vekkaro.plist");

  TOLMRunningProgram program;
  ASSERT_TRUE(program.start(QStringLiteral(VEKKARO_BINARY_PATH), {},
                            TOLMRunningProgram::environmentFor(home.qPath(), /*timingLog=*/true)));
  // Ready once the event manager has read the file and armed the notification.
  std::optional<Mark> armed;
  ASSERT_TRUE(TOLMRunningProgram::waitFor(
      [&] {
        armed = markIn(program.output(), QStringLiteral("event-notification-armed"), QStringLiteral(" due=([0-9]+)"));
        return armed.has_value();
      },
      20000))
      << program.output().toStdString();
  ASSERT_LT(armed->at, due - 0.5) << "the program took too long to start for this test's schedule";
  EXPECT_EQ(armed->detail.toDouble(), due);

  // The event manager hands the alarm over; the firing queue logs its message.
  const QString withMessage =
      QStringLiteral(" .*message=\"") + QRegularExpression::escape(QString::fromStdString(message)) + "\"";
  std::optional<Mark> queued;
  std::optional<Mark> logged;
  ASSERT_TRUE(TOLMRunningProgram::waitFor(
      [&] {
        const QString log = program.output();
        queued = markIn(log, QStringLiteral("event-alarm-queued"), withMessage);
        logged = queued ? markIn(log, QStringLiteral("message-logged"), {}, queued->end) : std::nullopt;
        return logged.has_value();
      },
      20000))
      << program.output().toStdString();
  EXPECT_GE(queued->at, due) << "notified early";
  EXPECT_LT(queued->at, due + 1.0) << "notified late";
  EXPECT_LT(logged->at - due, 1.0);

  // Nothing changed, so quitting writes nothing over the file.
  EXPECT_TRUE(program.terminate(20000)) << program.process().exitCode() << "\n" << program.output().toStdString();
  EXPECT_EQ(readAll(eventsFile), before);
  EXPECT_EQ(program.output().count(QStringLiteral("event-alarm-queued")), 1) << program.output().toStdString();
}

}  // namespace

int main(int argc, char** argv) {
  // Writing the factory settings resolves fonts.
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
