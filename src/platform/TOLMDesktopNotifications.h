#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QDBusPendingCallWatcher;

// A client of the desktop's notification service (org.freedesktop.Notifications
// on the session bus). Every call is asynchronous, so a slow or missing
// service never holds up the loop. Without a service nothing is shown and the
// first failure is told once on standard error.
class TOLMDesktopNotifications : public QObject {
  Q_OBJECT
 public:
  struct Notification {
    QString summary;
    QString body;  // plain text: escaped here when the service reads markup
    QString icon;  // an icon name of the theme or an absolute file path
    // Alternating action keys and labels: {"snooze", "Snooze", "stop", "Stop"}.
    QStringList actions;
    bool critical = false;
    // Kept on screen after an action is invoked, until closed.
    bool resident = false;
    QString desktopEntry;  // the desktop file's name without ".desktop"
    uint replaces = 0;     // an id still shown, to be replaced in place
  };
  using Posted = std::function<void(uint id)>;

  explicit TOLMDesktopNotifications(QDBusConnection connection, QObject* parent = nullptr);
  ~TOLMDesktopNotifications() override;

  // posted receives the id the service gave; it is not called when the
  // service could not be reached.
  void notify(const Notification& notification, Posted posted);
  void close(uint id);

  // An action invoked on a notification of this program.
  void setActionHandler(std::function<void(uint id, const QString& key)> handler);
  // A notification of this program that is no longer shown (expired,
  // dismissed, closed by a call).
  void setClosedHandler(std::function<void(uint id)> handler);

 private slots:
  void onActionInvoked(uint id, const QString& key);
  void onNotificationClosed(uint id, uint reason);

 private:
  void askCapabilities();
  void failed(const QString& reason);
  QString bodyFor(const QString& text) const;

  QDBusConnection connection_;
  bool capabilitiesKnown_ = false;
  bool markup_ = false;
  bool toldFailure_ = false;
  std::function<void(uint, const QString&)> actionHandler_;
  std::function<void(uint)> closedHandler_;
};
