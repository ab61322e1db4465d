/*
 * Shows notifications through the desktop notification service over a D-Bus connection, using its
 * Notify, CloseNotification and GetCapabilities methods and listening to its ActionInvoked and
 * NotificationClosed signals. Every call is asynchronous: a QDBusPendingCallWatcher parented to
 * this object delivers the answer and is deleted afterwards. The first notify() asks for
 * capabilities, records whether bodies may carry markup, then calls itself again; later ones go
 * straight out. Failures are reported once per run to standard error, and the signal slots pass
 * ids to whatever handlers the owner set.
 */
#include "platform/TOLMDesktopNotifications.h"

#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>
#include <cstdio>

namespace {
const char* const kService = "org.freedesktop.Notifications";
const char* const kPath = "/org/freedesktop/Notifications";
const char* const kInterface = "org.freedesktop.Notifications";

// Builds a call on the standard service object; the caller appends any arguments.
QDBusMessage call(const char* method) {
  return QDBusMessage::createMethodCall(QString::fromLatin1(kService), QString::fromLatin1(kPath),
                                        QString::fromLatin1(kInterface), QString::fromLatin1(method));
}
}  // namespace

TOLMDesktopNotifications::TOLMDesktopNotifications(QDBusConnection connection, QObject* parent)
    : QObject(parent), connection_(std::move(connection)) {
  // Without a bus nothing is subscribed; notify() then reports the failure and close() does
  // nothing.
  if (!connection_.isConnected()) return;
  // Signals are broadcast to every client: ids that are not ours are ignored
  // by the handlers' owners.
  connection_.connect(QString::fromLatin1(kService), QString::fromLatin1(kPath), QString::fromLatin1(kInterface),
                      QStringLiteral("ActionInvoked"), this, SLOT(onActionInvoked(uint, QString)));
  connection_.connect(QString::fromLatin1(kService), QString::fromLatin1(kPath), QString::fromLatin1(kInterface),
                      QStringLiteral("NotificationClosed"), this, SLOT(onNotificationClosed(uint, uint)));
}

TOLMDesktopNotifications::~TOLMDesktopNotifications() {
  // Undoes both subscriptions so the bus no longer calls slots on a destroyed object.
  if (!connection_.isConnected()) return;
  connection_.disconnect(QString::fromLatin1(kService), QString::fromLatin1(kPath), QString::fromLatin1(kInterface),
                         QStringLiteral("ActionInvoked"), this, SLOT(onActionInvoked(uint, QString)));
  connection_.disconnect(QString::fromLatin1(kService), QString::fromLatin1(kPath), QString::fromLatin1(kInterface),
                         QStringLiteral("NotificationClosed"), this, SLOT(onNotificationClosed(uint, uint)));
}

void TOLMDesktopNotifications::failed(const QString& reason) {
  // Once for the whole run: a desktop without the service is not an error.
  if (toldFailure_) return;
  toldFailure_ = true;
  std::fprintf(stderr, "Vekkaro: alarms are not shown as desktop notifications (%s).\n", qUtf8Printable(reason));
}

QString TOLMDesktopNotifications::bodyFor(const QString& text) const {
  // A service that reads markup would take "<" and "&" in a message as tags.
  return markup_ ? text.toHtmlEscaped() : text;
}

void TOLMDesktopNotifications::notify(const Notification& notification, Posted posted) {
  if (!connection_.isConnected()) {
    // lastError may not be set, and then a fixed reason is given.
    failed(connection_.lastError().isValid() ? connection_.lastError().message() : QStringLiteral("no session bus"));
    return;
  }
  // The body is escaped only for a service known to read markup; the first
  // notification waits for the answer.
  if (!capabilitiesKnown_) {
    // Notifications sent before the answer arrives each send their own query; only the first
    // answer sets the flags, because of the check inside the lambda.
    QDBusPendingCallWatcher* watcher = new QDBusPendingCallWatcher(connection_.asyncCall(call("GetCapabilities")), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, notification, posted = std::move(posted)](QDBusPendingCallWatcher* done) {
              done->deleteLater();
              QDBusPendingReply<QStringList> reply = *done;
              if (!capabilitiesKnown_) {
                capabilitiesKnown_ = true;
                // A failed query counts as no markup, so bodies go out unescaped.
                markup_ = !reply.isError() && reply.value().contains(QStringLiteral("body-markup"));
              }
              notify(notification, posted);
            });
    return;
  }
  QVariantMap hints;
  // Urgency is a byte hint: 2 for critical, 1 for normal.
  hints.insert(QStringLiteral("urgency"), QVariant::fromValue(uchar(notification.critical ? 2 : 1)));
  if (notification.resident) hints.insert(QStringLiteral("resident"), true);
  if (!notification.desktopEntry.isEmpty()) hints.insert(QStringLiteral("desktop-entry"), notification.desktopEntry);
  QDBusMessage message = call("Notify");
  // app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout (0: never)
  message << QStringLiteral("Vekkaro") << notification.replaces << notification.icon << notification.summary
          << bodyFor(notification.body) << notification.actions << hints << qint32(0);
  QDBusPendingCallWatcher* watcher = new QDBusPendingCallWatcher(connection_.asyncCall(message), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, posted](QDBusPendingCallWatcher* done) {
    done->deleteLater();
    QDBusPendingReply<uint> reply = *done;
    if (reply.isError()) {
      failed(reply.error().message());
      return;
    }
    // posted gets the id the service assigned, the one later passed to close() and to the
    // handlers.
    if (posted) posted(reply.value());
  });
}

void TOLMDesktopNotifications::close(uint id) {
  // The service never assigns id 0 (replaces_id 0 means none), so there is nothing to close.
  if (!connection_.isConnected() || id == 0) return;
  QDBusMessage message = call("CloseNotification");
  message << id;
  // Nothing to do with the answer: a notification already gone is an error we ignore.
  QDBusPendingCallWatcher* watcher = new QDBusPendingCallWatcher(connection_.asyncCall(message), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, watcher, &QObject::deleteLater);
}

void TOLMDesktopNotifications::setActionHandler(std::function<void(uint, const QString&)> handler) {
  actionHandler_ = std::move(handler);
}

void TOLMDesktopNotifications::setClosedHandler(std::function<void(uint)> handler) {
  closedHandler_ = std::move(handler);
}

void TOLMDesktopNotifications::onActionInvoked(uint id, const QString& key) {
  if (actionHandler_) actionHandler_(id, key);
}

// The close reason in the second argument is dropped.
void TOLMDesktopNotifications::onNotificationClosed(uint id, uint) {
  if (closedHandler_) closedHandler_(id);
}
