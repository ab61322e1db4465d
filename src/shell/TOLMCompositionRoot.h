#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/TOLMNotificationCenter.h"
#include "preferences/TOLMPreferenceSetUpList.h"

class QMainWindow;
class TOLMAlarmFiringQueue;
class TOLMAdvancedAlarmCreator;
class TOLMAlarmsController;
class TOLMSimpleAlarmCreator;
struct TOLMFiringServices;
class TOLMController;
class TOLMDefaultsStore;
class TOLMHelpWindow;
class TOLMMainMenu;
class TOLMPremadeRepetitiveEventController;
class TOLMPreferenceController;
class TOLMRepetitiveEventCreator;
class TOLMRunLoop;
class TOLMTrayIcon;
class TOLMBorderlessWindow;
class TOLMClockView;
class TOLMCountdownTimerWindow;
class TOLMKitchenTimerWindow;
class TOLMPreferencePanel;
class TOLMPreferencePanelController;
class TOLMAutostartSwitch;
class TOLMCalendarController;
class TOLMCalendarDateEditor;
class TOLMCalendarMatrix;
class TOLMCalendarView;
class TOLMCalendarWindow;
class TOLMAlarmNotifier;
class TOLMDesktopNotifications;
class TOLMMissedAlarms;
class TOLMNextAlarmToolTip;

// Builds every controller and view once, connects their references, then runs
// the launch sequence: the data folder, will-finish (settings), did-finish
// (every other set-up). terminate() posts will-terminate once and saves.
//
// One section per subsystem, built in this order (a later one may refer to an
// earlier one): settings, application shell, firing, alarm list, clocks,
// repeating events, the calendar, the preferences panel, the menus that reach
// every window, then the desktop (tray click and tooltip, missed alarms). A
// new subsystem adds its section, hands the alarm sink and the notice sink (the
// firing queue) to what it builds, and adds its components that read settings
// to setUps().
class TOLMCompositionRoot {
 public:
  // services: what the firing queue plays, speaks and runs through (the
  // system's by default; tests hand in stand-ins).
  TOLMCompositionRoot(TOLMRunLoop& loop, TOLMNotificationCenter& center, std::string homeDirectory);
  TOLMCompositionRoot(TOLMRunLoop& loop, TOLMNotificationCenter& center, std::string homeDirectory,
                      TOLMFiringServices services);
  ~TOLMCompositionRoot();

  void launch();
  void terminate();
  void setQuitHandler(std::function<void()> quit);

  const std::string& dataDirectory() const { return dataDirectory_; }
  TOLMPreferenceController& prefs() const { return *prefs_; }
  TOLMDefaultsStore& defaults() const { return *defaults_; }
  TOLMController& controller() const { return *controller_; }
  TOLMMainMenu& mainMenu() const { return *mainMenu_; }
  TOLMTrayIcon& trayIcon() const { return *trayIcon_; }
  QMainWindow* alarmsWindow() const;
  // Brings the alarm window forward (another start of the program asks this).
  void showAlarmsWindow();
  TOLMAlarmsController& alarms() const { return *alarms_; }
  TOLMAlarmFiringQueue& queue() const { return *queue_; }
  TOLMRepetitiveEventCreator& events() const { return *eventCreator_; }
  TOLMPremadeRepetitiveEventController& premadeEvents() const { return *premadeEvents_; }
  // The components the preferences panel asks to read their settings again.
  const TOLMPreferenceSetUpList& setUps() const { return setUps_; }
  TOLMClockView& clock() const { return *clockView_; }
  TOLMBorderlessWindow& clockWindow() const { return *clockWindow_; }
  TOLMKitchenTimerWindow& kitchenWindow() const { return *kitchenWindow_; }
  TOLMCountdownTimerWindow& stopWatchWindow() const { return *stopWatchWindow_; }
  TOLMPreferencePanel& preferencesPanel() const { return *preferencesPanel_; }
  TOLMPreferencePanelController& preferencesPanelController() const { return *preferencesPanelController_; }
  TOLMAutostartSwitch& autostartSwitch() const { return *autostartSwitch_; }
  // Whether the program is to keep running with no window open: true when it
  // shows a tray icon, and when the user chose to run without one (then a
  // later start brings the alarm window back). Known after launch().
  bool keepsRunningWithoutWindows() const;
  TOLMCalendarController& calendar() const { return *calendarController_; }
  TOLMCalendarMatrix& calendarMatrix() const { return *calendarMatrix_; }
  TOLMCalendarDateEditor& dateEditor() const { return *dateEditor_; }
  TOLMCalendarWindow& calendarWindow() const { return *calendarWindow_; }
  TOLMBorderlessWindow& desktopCalendarWindow() const { return *desktopCalendarWindow_; }
  TOLMCalendarView& calendarView() const { return *calendarView_; }
  // Ringing alarms are shown as desktop notifications through the service
  // (main hands it the session bus's); without one, none are.
  void setDesktopNotifications(std::unique_ptr<TOLMDesktopNotifications> service);
  TOLMAlarmNotifier* alarmNotifier() const { return alarmNotifier_.get(); }
  TOLMMissedAlarms& missedAlarms() const { return *missedAlarms_; }
  TOLMNextAlarmToolTip& nextAlarmToolTip() const { return *nextAlarmToolTip_; }
  // The tray icon's left click: shows the alarm window, or hides it when shown.
  void toggleAlarmsWindow();

 private:
  void buildSettings(const std::string& homeDirectory);
  void buildShell();
  void buildFiring(TOLMFiringServices services);
  void buildAlarms();
  void buildClocks();
  void buildEvents();
  void buildCalendar();
  void buildPreferencesPanel();
  void buildMenus();
  void buildDesktop();

  TOLMRunLoop& loop_;
  TOLMNotificationCenter& center_;
  std::string dataDirectory_;
  bool terminated_ = false;
  std::unique_ptr<TOLMDefaultsStore> defaults_;
  std::unique_ptr<TOLMPreferenceController> prefs_;
  std::unique_ptr<TOLMTrayIcon> trayIcon_;
  std::unique_ptr<TOLMMainMenu> mainMenu_;
  std::unique_ptr<TOLMHelpWindow> helpWindow_;
  std::unique_ptr<TOLMController> controller_;
  std::unique_ptr<TOLMAlarmFiringQueue> queue_;
  std::unique_ptr<TOLMAlarmsController> alarms_;
  std::unique_ptr<TOLMSimpleAlarmCreator> simpleAlarmCreator_;
  std::unique_ptr<TOLMRepetitiveEventCreator> eventCreator_;
  std::unique_ptr<TOLMPremadeRepetitiveEventController> premadeEvents_;
  std::unique_ptr<TOLMAdvancedAlarmCreator> advancedAlarmCreator_;
  // The view goes before its window (it becomes the window's child at set-up).
  std::unique_ptr<TOLMBorderlessWindow> clockWindow_;
  std::unique_ptr<TOLMClockView> clockView_;
  std::unique_ptr<TOLMKitchenTimerWindow> kitchenWindow_;
  std::unique_ptr<TOLMCountdownTimerWindow> stopWatchWindow_;
  // The windows before what moves between them (the content view and the
  // placeholder are their children at the end).
  std::unique_ptr<TOLMCalendarWindow> calendarWindow_;
  std::unique_ptr<TOLMBorderlessWindow> desktopCalendarWindow_;
  std::unique_ptr<TOLMCalendarDateEditor> dateEditor_;
  std::unique_ptr<TOLMCalendarView> calendarView_;
  // A child of the view.
  TOLMCalendarMatrix* calendarMatrix_ = nullptr;
  std::unique_ptr<TOLMCalendarController> calendarController_;
  // After what they refer to: the tray icon, the queue, the alarm list.
  std::unique_ptr<TOLMNextAlarmToolTip> nextAlarmToolTip_;
  std::unique_ptr<TOLMMissedAlarms> missedAlarms_;
  std::unique_ptr<TOLMAlarmNotifier> alarmNotifier_;
  TOLMPreferenceSetUpList setUps_;
  // After every component its steps reach.
  std::unique_ptr<TOLMPreferencePanel> preferencesPanel_;
  std::unique_ptr<TOLMPreferencePanelController> preferencesPanelController_;
  std::unique_ptr<TOLMAutostartSwitch> autostartSwitch_;
  bool runsWithoutTrayIcon_ = false;
  std::function<void()> quit_;
  TOLMObserverToken settingsNoticeObserver_;
};
