/*
 * Mirrors the firing queue as desktop notifications. The queue's callbacks add or drop one Shown
 * record per alarm. post asks the service asynchronously and stores the id its answer brings, and
 * a serial lets a late answer be told apart. The service's action and close callbacks are matched
 * to records by id; actions go to the queue's snooze or kill. When a snooze ends, a zero-delay
 * timer posts again each alarm still in the queue whose notification the service closed.
 */
#include "shell/TOLMAlarmNotifier.h"

#include <algorithm>

#include "alarms/TOLMAlarm.h"
#include "firing/TOLMAlarmFiringQueue.h"
#include "platform/TOLMApplicationFiles.h"
#include "platform/TOLMRunLoop.h"

TOLMAlarmNotifier::TOLMAlarmNotifier(TOLMAlarmFiringQueue& queue, TOLMRunLoop& loop,
                                     std::unique_ptr<TOLMDesktopNotifications> service)
    : queue_(queue), loop_(loop), service_(std::move(service)), icon_(applicationIcon()) {
  // Both handlers capture this; the destructor clears them, so no handler reaches this object once
  // its body has run.
  service_->setActionHandler([this](uint id, const QString& key) { actionInvoked(id, key); });
  service_->setClosedHandler([this](uint id) { closedByService(id); });
  // Registered after the handlers are set, so a queue callback can post right away.
  queue_.addQueueObserver(this);
}

TOLMAlarmNotifier::~TOLMAlarmNotifier() {
  queue_.removeQueueObserver(this);
  service_->setActionHandler({});
  service_->setClosedHandler({});
}

QString TOLMAlarmNotifier::applicationIcon() {
  if (TOLMApplicationFiles::isInstalled()) return QStringLiteral("vekkaro");
  return TOLMApplicationFiles::find(QStringLiteral("VK.svg"));
}

TOLMDesktopNotifications::Notification TOLMAlarmNotifier::notificationFor(const TOLMAlarm& alarm, const QString& icon) {
  TOLMDesktopNotifications::Notification notification;
  const QString name = QString::fromStdString(alarm.alarmName());
  notification.summary = name.isEmpty() ? QStringLiteral("Vekkaro") : name;
  notification.body = QString::fromStdString(alarm.alarmMessage());
  notification.icon = icon;
  // The list alternates key and label; the keys are what actionInvoked receives.
  notification.actions = {QString::fromLatin1(snoozeAction), QStringLiteral("Snooze"), QString::fromLatin1(stopAction),
                          QStringLiteral("Stop")};
  notification.critical = true;
  notification.resident = true;
  notification.desktopEntry = TOLMApplicationFiles::desktopEntryName();
  return notification;
}

TOLMAlarmNotifier::Shown* TOLMAlarmNotifier::find(const std::shared_ptr<TOLMAlarm>& alarm) {
  // Matches by shared_ptr identity, not by alarm contents.
  const auto found = std::find_if(shown_.begin(), shown_.end(), [&](const Shown& s) { return s.alarm == alarm; });
  return found == shown_.end() ? nullptr : &*found;
}

void TOLMAlarmNotifier::alarmEnteredQueue(const std::shared_ptr<TOLMAlarm>& alarm) {
  if (!alarm) return;
  Shown* shown = find(alarm);
  // A new record starts with id 0, serial 0 and not posting; while a post awaits its answer, no
  // second one is sent.
  if (!shown) {
    shown_.push_back({alarm});
    shown = &shown_.back();
  }
  // Rings again while still shown: shown anew in the same place.
  if (!shown->posting) post(*shown);
}

void TOLMAlarmNotifier::post(Shown& shown) {
  shown.posting = true;
  // Each post gets a fresh serial: if serial 3 is in flight when the alarm leaves and enters again
  // as serial 4, the answer for 3 no longer matches and its notification is closed.
  shown.serial = nextSerial_++;
  TOLMDesktopNotifications::Notification notification = notificationFor(*shown.alarm, icon_);
  // The current id, so a repeat post updates the notification in place; 0 on the first post.
  notification.replaces = shown.id;
  // The record is looked up again in the callback because the vector may have grown or lost the
  // entry; the captured shared_ptr keeps the alarm alive until the answer.
  service_->notify(notification, [this, alarm = shown.alarm, serial = shown.serial](uint id) {
    Shown* current = find(alarm);
    if (!current || current->serial != serial) {
      // The alarm left while the service was answering.
      service_->close(id);
      return;
    }
    current->id = id;
    current->posting = false;
  });
}

void TOLMAlarmNotifier::alarmLeftQueue(const std::shared_ptr<TOLMAlarm>& alarm) {
  Shown* shown = find(alarm);
  if (!shown) return;
  // With id 0 and a post in flight, the serial check in post's callback closes the notification
  // when the answer comes.
  if (shown->id != 0) service_->close(shown->id);
  std::erase_if(shown_, [&](const Shown& s) { return s.alarm == alarm; });
}

void TOLMAlarmNotifier::queueSnoozeChanged(bool snoozed) {
  if (snoozed) return;
  // At the next pass: a snooze also ends when every alarm is stopped, and
  // those must not come back.
  showAgain_ = loop_.scheduledTimerWithTimeInterval(0.0, [this](TOLMTimer&) { showAgainWhatStillRings(); }, {}, false);
}

void TOLMAlarmNotifier::showAgainWhatStillRings() {
  const auto& ringing = queue_.alarmQueue();
  for (Shown& shown : shown_) {
    const bool rings = std::find(ringing.begin(), ringing.end(), shown.alarm) != ringing.end();
    // Only records whose notification was closed (id 0, not posting) are posted again; one still
    // shown is left alone.
    if (rings && shown.id == 0 && !shown.posting) post(shown);
  }
}

void TOLMAlarmNotifier::actionInvoked(uint id, const QString& key) {
  const bool ours = std::any_of(shown_.begin(), shown_.end(), [id](const Shown& s) { return s.id == id; });
  // An id that no record holds, or 0, is ignored.
  if (!ours || id == 0) return;
  if (key == QLatin1String(snoozeAction)) {
    // Acts on the whole queue, whichever alarm's notification the action came from.
    queue_.snooze();
  } else if (key == QLatin1String(stopAction)) {
    queue_.killAlarms();
  }
}

void TOLMAlarmNotifier::closedByService(uint id) {
  for (Shown& shown : shown_) {
    // The record stays so showAgainWhatStillRings can post the alarm again after a snooze.
    if (shown.id == id && id != 0) shown.id = 0;
  }
}

std::vector<uint> TOLMAlarmNotifier::shownIds() const {
  std::vector<uint> ids;
  for (const Shown& shown : shown_) {
    if (shown.id != 0) ids.push_back(shown.id);
  }
  return ids;
}
