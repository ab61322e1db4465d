#pragma once

#include <QString>
#include <memory>
#include <optional>
#include <string>

#include "dates/TOLMDate.h"
#include "platform/TOLMWallClockTimer.h"

class TOLMRunLoop;
class TOLMTrayIcon;

// The tray icon's tooltip: the alarm that rings next and when ("Next alarm:
// Wake up, tomorrow 07:00"), or that none is set. Worded again after every
// midnight, so "tomorrow" becomes "today".
class TOLMNextAlarmToolTip {
 public:
  TOLMNextAlarmToolTip(TOLMTrayIcon& tray, TOLMRunLoop& loop);

  void nextAlarmChanged(const std::string& name, const std::optional<TOLMDate>& fire);
  QString text() const;

  // "today 07:00", "tomorrow 07:00", the weekday within a week ("Friday
  // 07:00"), else the date ("March 15 07:00", with the year when it is not
  // this one's: "January 3, 2027 07:00").
  static QString whenText(const TOLMDate& fire, const TOLMDate& now);
  static QString textFor(const std::string& name, const std::optional<TOLMDate>& fire, const TOLMDate& now);

 private:
  void refresh();

  TOLMTrayIcon& tray_;
  std::string name_;
  std::optional<TOLMDate> fire_;
  TOLMWallClockTimer midnight_;
};
