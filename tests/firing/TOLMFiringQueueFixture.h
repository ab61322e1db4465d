#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <string>

#include "alarms/TOLMAlarm.h"
#include "dates/TOLMZoneScope.h"
#include "firing/TOLMAlarmFiringQueue.h"
#include "firing/TOLMAlarmMessageLog.h"
#include "firing/TOLMFiringStandIns.h"
#include "platform/TOLMDefaultsStore.h"
#include "platform/TOLMNotificationCenter.h"
#include "platform/TOLMVirtualRunLoop.h"
#include "preferences/TOLMPreferenceController.h"

// The fields are turned into seconds since the epoch by std::mktime, which uses the time zone in
// force when it is called. A tm_isdst of -1 lets mktime decide whether daylight time applies,
// which it does in July.
inline double localInstant(int year, int month, int day, int hour, int minute, int second) {
  std::tm fields{};
  fields.tm_year = year - 1900;
  fields.tm_mon = month - 1;
  fields.tm_mday = day;
  fields.tm_hour = hour;
  fields.tm_min = minute;
  fields.tm_sec = second;
  fields.tm_isdst = -1;
  return static_cast<double>(std::mktime(&fields));
}

// A set-up queue on virtual time at 07:30:00 on 4 July 2005 (New York), with
// factory preferences and recording stand-ins.
class TOLMFiringQueueFixture : public ::testing::Test {
 protected:
  // Members are constructed in declaration order, so zone_ sets New York before localInstant runs,
  // and loop exists before start reads loop.now().
  TOLMFiringQueueFixture()
      : zone_("America/New_York"), loop(center, localInstant(2005, 7, 4, 7, 30, 0)), start(loop.now()) {
    store = std::make_unique<TOLMDefaultsStore>(dir.filePath(QStringLiteral("prefs.plist")).toStdString(), nullptr);
    prefs = std::make_unique<TOLMPreferenceController>(*store, loop, center);
    prefs->resetDefaults();
    TOLMFiringServices services;
    auto playerStandIn = std::make_unique<TOLMRecordingPlayer>();
    auto speakerStandIn = std::make_unique<TOLMRecordingSpeaker>();
    auto runnerStandIn = std::make_unique<TOLMRecordingCommandRunner>();
    auto volumeStandIn = std::make_unique<TOLMRecordingSystemVolume>();
    player = playerStandIn.get();
    speaker = speakerStandIn.get();
    runner = runnerStandIn.get();
    systemVolume = volumeStandIn.get();
    services.player = std::move(playerStandIn);
    services.speaker = std::move(speakerStandIn);
    services.commandRunner = std::move(runnerStandIn);
    services.systemVolume = std::move(volumeStandIn);
    queue = std::make_unique<TOLMAlarmFiringQueue>(*prefs, loop, center, std::move(services));
    // The notification and the first run of pending work happen before any test adds an alarm.
    center.postNotificationName(NSApplicationDidFinishLaunchingNotification);
    loop.runPending();  // the loop's first pass, as in the running program
  }

  // A file that exists (the stand-in player never reads it).
  std::string song(const QString& name) {
    const QString path = dir.filePath(name);
    QFile file(path);
    // An existing file is left untouched, so calling song twice with the same name gives the same
    // path.
    if (!file.exists() && file.open(QIODevice::WriteOnly)) file.write("RIFF");
    return path.toStdString();
  }

  std::shared_ptr<TOLMAlarm> alarm(const std::string& name, const std::string& songPath, int expiryMinutes = 5,
                                   int pauseSeconds = 5) {
    auto a = std::make_shared<TOLMAlarm>();
    a->setAlarmName(name);
    a->setMinutesTillMusicExpires(expiryMinutes);
    a->setSecondsBetweenSongs(pauseSeconds);
    // An empty path leaves the manual song switched off.
    if (!songPath.empty()) {
      a->setManualSongEnabled(true);
      a->setManualSongLocation(songPath);
    }
    return a;
  }

  double elapsed() const { return loop.now() - start; }
  // Advances to the given number of seconds after the start.
  void advanceTo(double seconds) { loop.advance(start + seconds - loop.now()); }
  QString logText() { return queue->messageLog().text(); }

  // These members are destroyed in reverse order: queue goes first, while the preferences, store,
  // loop and center it was given still exist.
  TOLMZoneScope zone_;
  QTemporaryDir dir;
  TOLMNotificationCenter center;
  TOLMVirtualRunLoop loop;
  const double start;
  std::unique_ptr<TOLMDefaultsStore> store;
  std::unique_ptr<TOLMPreferenceController> prefs;
  TOLMRecordingPlayer* player = nullptr;
  TOLMRecordingSpeaker* speaker = nullptr;
  TOLMRecordingCommandRunner* runner = nullptr;
  TOLMRecordingSystemVolume* systemVolume = nullptr;
  std::unique_ptr<TOLMAlarmFiringQueue> queue;
};
