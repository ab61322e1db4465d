/*
 * Reacts to two launch notices: did-finish-launching runs setUpController, and will-terminate
 * stops the clock and puts back the plain icon. setUpController does its first-launch work only
 * once (menu title, help text, opening the alarm window), but chooses between the clock icon and
 * the plain icon on every call, so calling it again after a settings change switches the icon.
 * setDockImage draws the clock and keeps a per-minute timer calling itself. The outlets are set
 * through the setters before launch, and any left null is skipped.
 */
#include "shell/TOLMController.h"

#include <QFile>
#include <QTextBrowser>
#include <QWidget>

#include "dates/TOLMClock.h"
#include "dates/TOLMDate.h"
#include "platform/TOLMApplicationFiles.h"
#include "platform/TOLMApplicationImage.h"
#include "platform/TOLMRunLoop.h"
#include "platform/TOLMTextFitter.h"
#include "preferences/TOLMPreferenceController.h"
#include "shell/TOLMDockClockImage.h"
#include "shell/TOLMMainMenu.h"
#include "shell/TOLMTrayIcon.h"

TOLMController::TOLMController(TOLMPreferenceController& prefs, TOLMRunLoop& loop, TOLMNotificationCenter& center,
                               QObject* parent)
    : QObject(parent), prefs_(prefs), loop_(loop), updateImageTimer_(loop) {
  didFinishObserver_ = center.addObserver(NSApplicationDidFinishLaunchingNotification, nullptr,
                                          [this](const TOLMNotification&) { setUpController(); });
  willTerminateObserver_ = center.addObserver(NSApplicationWillTerminateNotification, nullptr,
                                              [this](const TOLMNotification& n) { applicationWillTerminate(n); });
}

TOLMController::~TOLMController() = default;

void TOLMController::setUpController() {
  if (firstLaunch_) {
    if (mainMenu_) mainMenu_->setApplicationMenuTitle(QStringLiteral("Vekkaro"));
    if (helpView_) {
      // The installed document, else the copy built in; a missing one leaves the view empty.
      const QString installed = TOLMApplicationFiles::find(QStringLiteral("Usage.html"));
      QFile usage(installed.isEmpty() ? QStringLiteral(":/vekkaro/Usage.html") : installed);
      if (usage.open(QIODevice::ReadOnly)) helpView_->setHtml(QString::fromUtf8(usage.readAll()));
    }
  }
  // Cancelled first, so choosing the plain icon stops the per-minute redraws, and choosing the
  // clock arms a fresh timer, because setDockImage arms one only when none is pending.
  updateImageTimer_.cancel();
  // The clock needs both settings: with the time shown but the icon removed from the dock, the
  // plain image is used.
  if (prefs_.shouldDisplayDockedTime() && !prefs_.shouldRemoveAppIconFromDock()) {
    setDockImage();
  } else {
    setApplicationIconToPlainImage();
  }

  // Limited to the first launch, so a later call from the preferences panel never reopens a window
  // the user closed.
  if (prefs_.alarmsWindowIsOpen() && firstLaunch_ && alarmsWindow_) {
    alarmsWindow_->show();
    alarmsWindow_->raise();
    alarmsWindow_->activateWindow();
  }
  // Cleared only at the end, so both first-launch blocks above see true on the first pass.
  firstLaunch_ = false;
}

void TOLMController::applicationWillTerminate(const TOLMNotification&) {
  // Without this cancel, a pending redraw could draw the clock again over the plain icon after
  // termination.
  updateImageTimer_.cancel();
  setApplicationIconToPlainImage();
}

void TOLMController::setDockImage() {
  const QImage image = TOLMDockClockImage::imageForDate(
      TOLMDate::init(), prefs_.dockImageDisplayedBehindTime(true), prefs_.shouldDisplayDockedMilitaryTime(),
      prefs_.dockedTimeFontName(), prefs_.dockedTimeColor());
  // At the next whole minute, following clock changes; it re-arms itself.
  if (!updateImageTimer_.isPending()) updateImageTimer_.fireEveryMinute([this] { setDockImage(); });
  if (trayIcon_) trayIcon_->setApplicationIconImage(image);
}

QStringList TOLMController::applicationDockMenu() const {
  // An empty list leaves the tray menu with no informational items on this opening.
  if (!prefs_.shouldDisplayDockedDateMenu()) return {};
  return {QStringLiteral("Today's Date: %1").arg(QString::fromStdString(TOLMDate::init().dateString()))};
}

TOLMTextAttributes TOLMController::bestAttributesForString_size_fontName(const QString& text, QSizeF size,
                                                                         const QString& fontName) {
  return TOLMTextFitter::bestAttributesForString_size_fontName(text, size, fontName);
}

// Example: at 12:00:45.0 the next whole minute is 12:01:00, so the result is 15.0 seconds.
double secondsTillNextMinute() {
  const double now = TOLMClock::now();
  return TOLMWallClockTimer::nextMinuteAfter(now) - now;
}

void TOLMController::setApplicationIconToPlainImage() {
  if (trayIcon_) trayIcon_->setApplicationIconImage(TOLMApplicationImage::image(128));
}
