#pragma once

// The files a user's program reads at start, written with the program's own
// archive and settings code: the alarms file and the settings.

#include <QDir>
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "alarms/TOLMAlarm.h"
#include "archive/TOLMArchiveObject.h"
#include "base/TOLMResult.h"
#include "dates/TOLMDate.h"
#include "platform/TOLMArchiveFile.h"
#include "platform/TOLMDefaultsStore.h"
#include "platform/TOLMNotificationCenter.h"
#include "platform/TOLMVirtualRunLoop.h"
#include "preferences/TOLMPreferenceController.h"

inline QString dataDirectoryOf(const QString& home) { return home + "/Library/Preferences/Vekkaro"; }
inline QString preferencesFileOf(const QString& home) { return home + "/Library/Preferences/Vekkaro.plist"; }

// An alarm that rings once, at the given instant.
inline std::shared_ptr<TOLMAlarm> alarmAt(const std::string& name, const std::string& message, double instant) {
  auto alarm = std::make_shared<TOLMAlarm>();
  alarm->setAlarmName(name);
  alarm->setAlarmMessage(message);
  alarm->setSetEnabled(false);
  alarm->setSpecificFireEnabled(true);
  alarm->setSpecificFireDates({TOLMDate::initWithCalendarDate(instant)});
  return alarm;
}

inline TOLMStatus writeAlarmsFile(const QString& home, const std::vector<std::shared_ptr<TOLMAlarm>>& alarms) {
  QDir().mkpath(dataDirectoryOf(home));
  TOLMArchiveList list;
  for (const auto& alarm : alarms) list.push_back(TOLMArchiveObject::record(alarm));
  return TOLMArchiveFile::archiveRootObject_toFile(TOLMArchiveObject::list(std::move(list)),
                                                   (dataDirectoryOf(home) + "/alarms").toStdString());
}

// The factory settings, changed by edit, as the program would have stored them.
inline TOLMStatus writePreferences(const QString& home, const std::function<void(TOLMDefaultsStore&)>& edit) {
  QDir().mkpath(home + "/Library/Preferences");
  TOLMNotificationCenter center;
  TOLMVirtualRunLoop loop(center, 0.0);
  TOLMDefaultsStore store(preferencesFileOf(home).toStdString(), nullptr);
  TOLMPreferenceController prefs(store, loop, center);
  prefs.resetDefaults();
  edit(store);
  return store.synchronize();
}
