#pragma once

#include <QObject>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "platform/TOLMNotificationCenter.h"
#include "platform/TOLMOwnedTimer.h"
#include "platform/TOLMTextAttributes.h"
#include "platform/TOLMWallClockTimer.h"
#include "preferences/TOLMPreferenceSetUp.h"

class QTextBrowser;
class QWidget;
class TOLMMainMenu;
class TOLMPreferenceController;
class TOLMRunLoop;
class TOLMTrayIcon;

// Seconds from now to the next whole minute of the local clock: 60 minus the
// current second, so 1 to 60 on a whole second.
double secondsTillNextMinute();

// The application-level controller: titles the application menu, loads the
// help document, sets the application icon (a clock when the dock settings ask
// for one), gives the tray menu its date line, opens the alarm window at
// launch and restores the plain icon at termination.
class TOLMController : public QObject, public TOLMPreferenceSetUp {
  Q_OBJECT
 public:
  TOLMController(TOLMPreferenceController& prefs, TOLMRunLoop& loop, TOLMNotificationCenter& center,
                 QObject* parent = nullptr);
  ~TOLMController() override;

  // Outlets.
  void setAlarmsWindow(QWidget* window) { alarmsWindow_ = window; }
  void setHelpView(QTextBrowser* view) { helpView_ = view; }
  void setMainMenu(TOLMMainMenu* menu) { mainMenu_ = menu; }
  void setTrayIcon(TOLMTrayIcon* tray) { trayIcon_ = tray; }

  void setUpController() override;
  void applicationWillTerminate(const TOLMNotification& notification);
  // Draws the time into the icon and arms the redraw at the next minute.
  void setDockImage();
  // The extra items of the tray menu, asked for each time it opens.
  QStringList applicationDockMenu() const;
  static TOLMTextAttributes bestAttributesForString_size_fontName(const QString& text, QSizeF size,
                                                                 const QString& fontName);
  // When the icon is next redrawn, if the clock runs.
  std::optional<double> nextDockImageDate() const { return updateImageTimer_.fireDate(); }

  bool isFirstLaunch() const { return firstLaunch_; }

 private:
  void setApplicationIconToPlainImage();

  TOLMPreferenceController& prefs_;
  TOLMRunLoop& loop_;
  QWidget* alarmsWindow_ = nullptr;
  TOLMWallClockTimer updateImageTimer_;
  bool firstLaunch_ = true;
  QTextBrowser* helpView_ = nullptr;
  TOLMMainMenu* mainMenu_ = nullptr;
  TOLMTrayIcon* trayIcon_ = nullptr;
  TOLMObserverToken didFinishObserver_;
  TOLMObserverToken willTerminateObserver_;
};
