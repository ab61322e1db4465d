/*
 * Keeps the tray icon's tooltip naming the next alarm. nextAlarmChanged stores the alarm's name
 * and fire date, and refresh rewords the text through textFor and hands it to the tray. The
 * wording is relative to today, so the constructor words it at once and then again after each
 * midnight.
 */
#include "shell/TOLMNextAlarmToolTip.h"

#include <chrono>

#include "shell/TOLMTrayIcon.h"

namespace {

// Days since the epoch of the date's calendar day.
long dayNumber(const TOLMDate& date) {
  using namespace std::chrono;
  // Built from the civil year, month and day only, so the time of day never shifts the count, and
  // two dates on the same day always give equal numbers.
  const year_month_day ymd{year{date.year()}, month{static_cast<unsigned>(date.month())},
                           day{static_cast<unsigned>(date.day())}};
  return static_cast<long>(sys_days{ymd}.time_since_epoch().count());
}

}  // namespace

TOLMNextAlarmToolTip::TOLMNextAlarmToolTip(TOLMTrayIcon& tray, TOLMRunLoop& loop) : tray_(tray), midnight_(loop) {
  refresh();
  midnight_.fireEveryMidnight([this] { refresh(); });
}

void TOLMNextAlarmToolTip::nextAlarmChanged(const std::string& name, const std::optional<TOLMDate>& fire) {
  name_ = name;
  fire_ = fire;
  refresh();
}

QString TOLMNextAlarmToolTip::text() const { return textFor(name_, fire_, TOLMDate::init()); }

void TOLMNextAlarmToolTip::refresh() { tray_.setToolTip(text()); }

QString TOLMNextAlarmToolTip::whenText(const TOLMDate& fire, const TOLMDate& now) {
  const QString time = QStringLiteral("%1:%2")
                           .arg(fire.hour(), 2, 10, QLatin1Char('0'))
                           .arg(fire.minute(), 2, 10, QLatin1Char('0'));
  // This counts calendar days, not 24-hour spans. With now at 23:50 on March 14 and the fire at
  // 00:10 on March 15, the difference is 1, so the alarm reads "tomorrow".
  const long days = dayNumber(fire) - dayNumber(now);
  QString day;
  if (days == 0) {
    day = QStringLiteral("today");
  } else if (days == 1) {
    day = QStringLiteral("tomorrow");
  } else if (days > 1 && days < 7) {
    // From the civil date: a date made from fields alone carries no weekday.
    day = QString::fromStdString(dayForNumber(static_cast<int>(
        std::chrono::weekday{std::chrono::sys_days{std::chrono::days{dayNumber(fire)}}}.c_encoding())));
  } else {
    // Seven or more days ahead falls through to the month and day. So does any fire before today,
    // where days is below zero.
    day = QStringLiteral("%1 %2").arg(QString::fromStdString(monthForNumber(fire.month()))).arg(fire.day());
    if (fire.year() != now.year()) day += QStringLiteral(", %1").arg(fire.year());
  }
  return day + QLatin1Char(' ') + time;
}

QString TOLMNextAlarmToolTip::textFor(const std::string& name, const std::optional<TOLMDate>& fire,
                                      const TOLMDate& now) {
  if (!fire) return QStringLiteral("No alarm is set");
  const QString when = whenText(*fire, now);
  if (name.empty()) return QStringLiteral("Next alarm: ") + when;
  return QStringLiteral("Next alarm: %1, %2").arg(QString::fromStdString(name), when);
}
