#include "shell/TOLMCompositionRoot.h"

#include <QMainWindow>
#include <QMenuBar>
#include <QTextBrowser>

#include "alarms/TOLMAlarm.h"
#include "alarms/TOLMAlarmsController.h"
#include "calendar/TOLMBorderlessWindow.h"
#include "calendar/TOLMCalendarController.h"
#include "calendar/TOLMCalendarDateEditor.h"
#include "calendar/TOLMCalendarDateEditorWindow.h"
#include "calendar/TOLMCalendarMatrix.h"
#include "calendar/TOLMCalendarView.h"
#include "calendar/TOLMCalendarWindow.h"
#include "clock/TOLMClockView.h"
#include "editors/TOLMAdvancedAlarmCreator.h"
#include "editors/TOLMSimpleAlarmCreator.h"
#include "events/TOLMPremadeRepetitiveEventController.h"
#include "events/TOLMRepetitiveEventCreator.h"
#include "firing/TOLMAlarmFiringQueue.h"
#include "firing/TOLMFiringServices.h"
#include "firing/TOLMMessageWindow.h"
#include "platform/TOLMDefaultsStore.h"
#include "platform/TOLMDesktopNotifications.h"
#include "platform/TOLMNotificationCenter.h"
#include "platform/TOLMRunLoop.h"
#include "preferences/TOLMPreferenceController.h"
#include "preferences/TOLMAutostartSwitch.h"
#include "preferences/TOLMPreferencePanel.h"
#include "preferences/TOLMPreferencePanelController.h"
#include "shell/TOLMAlarmNotifier.h"
#include "shell/TOLMController.h"
#include "shell/TOLMDataDirectory.h"
#include "shell/TOLMHelpWindow.h"
#include "shell/TOLMMainMenu.h"
#include "shell/TOLMMissedAlarms.h"
#include "shell/TOLMNextAlarmToolTip.h"
#include "shell/TOLMTrayIcon.h"
#include "timers/TOLMCountdownTimerView.h"
#include "timers/TOLMCountdownTimerWindow.h"
#include "timers/TOLMKitchenTimerView.h"
#include "timers/TOLMKitchenTimerWindow.h"

TOLMCompositionRoot::TOLMCompositionRoot(TOLMRunLoop& loop, TOLMNotificationCenter& center, std::string homeDirectory)
    : TOLMCompositionRoot(loop, center, std::move(homeDirectory), TOLMFiringServices::systemServices(loop)) {}

TOLMCompositionRoot::TOLMCompositionRoot(TOLMRunLoop& loop, TOLMNotificationCenter& center, std::string homeDirectory,
                                         TOLMFiringServices services)
    : loop_(loop),
      center_(center),
      dataDirectory_(homeDirectory + "/Library/Preferences/Vekkaro") {
  buildSettings(homeDirectory);
  buildShell();
  buildFiring(std::move(services));
  buildAlarms();
  buildClocks();
  buildEvents();
  buildCalendar();
  buildPreferencesPanel();
  buildMenus();
  buildDesktop();
  // Before any notification, so every first save can create its file.
  TOLMDataDirectory::ensureExists(dataDirectory_);
}

// ---- settings

void TOLMCompositionRoot::buildSettings(const std::string& homeDirectory) {
  defaults_ = std::make_unique<TOLMDefaultsStore>(homeDirectory + "/Library/Preferences/Vekkaro.plist", &loop_);
  // Read as anything but numbers, these would reset every setting over the file.
  defaults_->requireNumbersFor({"written_to", "preference_version"});
  // A file that cannot be used is told on standard error now, and in the
  // message window once it exists (see buildMenus).
  defaults_->load();
  prefs_ = std::make_unique<TOLMPreferenceController>(*defaults_, loop_, center_);
}

// ---- application shell: icon, help, the application controller

void TOLMCompositionRoot::buildShell() {
  trayIcon_ = std::make_unique<TOLMTrayIcon>();
  mainMenu_ = std::make_unique<TOLMMainMenu>();
  helpWindow_ = std::make_unique<TOLMHelpWindow>();
  controller_ = std::make_unique<TOLMController>(*prefs_, loop_, center_);
  controller_->setHelpView(helpWindow_->helpView());
  controller_->setMainMenu(mainMenu_.get());
  controller_->setTrayIcon(trayIcon_.get());
  setUps_.add(*controller_);
}

// ---- firing: the alarm sink and the notice sink of every other subsystem

void TOLMCompositionRoot::buildFiring(TOLMFiringServices services) {
  // The queue registers its set-up first, so it is ready before any producer
  // can deliver (deliveries come from the loop in any case).
  queue_ = std::make_unique<TOLMAlarmFiringQueue>(*prefs_, loop_, center_, std::move(services));
  setUps_.add(*queue_);
}

// ---- alarm list and its simple editor

void TOLMCompositionRoot::buildAlarms() {
  alarms_ = std::make_unique<TOLMAlarmsController>(*prefs_, loop_, center_, dataDirectory_, queue_.get(), queue_.get());
  simpleAlarmCreator_ = std::make_unique<TOLMSimpleAlarmCreator>(alarms_->alarmsWindow());
  alarms_->setSimpleAlarmControl(simpleAlarmCreator_.get());
  advancedAlarmCreator_ = std::make_unique<TOLMAdvancedAlarmCreator>(alarms_->alarmsWindow());
  alarms_->setAdvancedAlarmControl(advancedAlarmCreator_.get());
  controller_->setAlarmsWindow(alarms_->alarmsWindow());
}

// ---- clocks and timers: the desktop clock, the kitchen timer, the stopwatch

void TOLMCompositionRoot::buildClocks() {
  clockWindow_ = std::make_unique<TOLMBorderlessWindow>(*prefs_, TOLMBorderlessWindow::Rules::Clock);
  clockWindow_->setWindowTitle(QStringLiteral("Clock"));
  clockView_ = std::make_unique<TOLMClockView>(*prefs_, loop_, center_);
  clockView_->setWindow(clockWindow_.get());
  auto* kitchen = new TOLMKitchenTimerView(*prefs_, loop_, center_);
  kitchenWindow_ = std::make_unique<TOLMKitchenTimerWindow>(kitchen);
  auto* stopWatch = new TOLMCountdownTimerView(*prefs_, loop_, center_);
  stopWatchWindow_ = std::make_unique<TOLMCountdownTimerWindow>(stopWatch);
  setUps_.add(*clockView_);
  setUps_.add(*kitchen);
  setUps_.add(*stopWatch);
}

// ---- repeating events: the event manager and the premade events

void TOLMCompositionRoot::buildEvents() {
  eventCreator_ =
      std::make_unique<TOLMRepetitiveEventCreator>(*prefs_, loop_, center_, dataDirectory_, queue_.get(), queue_.get());
  premadeEvents_ = std::make_unique<TOLMPremadeRepetitiveEventController>(center_, *eventCreator_);
}

// ---- calendar: the month grid, the date inspector, the two calendar windows

void TOLMCompositionRoot::buildCalendar() {
  calendarWindow_ = std::make_unique<TOLMCalendarWindow>();
  desktopCalendarWindow_ = std::make_unique<TOLMBorderlessWindow>(*prefs_, TOLMBorderlessWindow::Rules::Calendar);
  desktopCalendarWindow_->setWindowTitle(QStringLiteral("Desktop Calendar"));
  dateEditor_ = std::make_unique<TOLMCalendarDateEditor>(loop_, center_, dataDirectory_, queue_.get(), queue_.get());
  calendarMatrix_ = new TOLMCalendarMatrix(*prefs_, loop_, center_);
  calendarView_ = std::make_unique<TOLMCalendarView>(*prefs_, calendarMatrix_);
  calendarMatrix_->setDateEditor(dateEditor_.get());
  dateEditor_->setMatrix(calendarMatrix_);
  // The grid marks the days events fall on; the event manager refills it
  // after every change to its list.
  calendarMatrix_->setEvents(eventCreator_.get());
  eventCreator_->setMatrix(calendarMatrix_);
  calendarController_ = std::make_unique<TOLMCalendarController>(*prefs_, center_);
  calendarController_->setOpaqueWindow(calendarWindow_.get());
  calendarController_->setDesktopWindow(desktopCalendarWindow_.get());
  calendarController_->setContentView(calendarView_.get());
  setUps_.add(*calendarMatrix_);
  setUps_.add(*calendarController_);
}

// ---- the preferences panel: shows the settings at start-up, and has the
// components of setUps() apply each change

void TOLMCompositionRoot::buildPreferencesPanel() {
  preferencesPanel_ = std::make_unique<TOLMPreferencePanel>();
  preferencesPanelController_ = std::make_unique<TOLMPreferencePanelController>(*prefs_, *preferencesPanel_, setUps_);
  autostartSwitch_ = std::make_unique<TOLMAutostartSwitch>(*preferencesPanel_->startAtLoginBox(),
                                                           *preferencesPanel_->startAtLoginProblem(),
                                                           *preferencesPanel_, TOLMAutostart::standard());
}

// ---- menus: every window, preferences, help and quit

void TOLMCompositionRoot::buildMenus() {
  mainMenu_->installIn(alarms_->alarmsWindow()->menuBar());
  mainMenu_->addWindow(QStringLiteral("Alarms"), alarms_->alarmsWindow());
  mainMenu_->addWindow(QStringLiteral("Messages"), &queue_->messageWindow());
  mainMenu_->addWindowToggle(QStringLiteral("Clock"), [this] { clockView_->toggleClock(); });
  mainMenu_->addWindow(QStringLiteral("Kitchen Timer"), kitchenWindow_.get());
  mainMenu_->addWindow(QStringLiteral("Stopwatch"), stopWatchWindow_.get());
  mainMenu_->addWindow(QStringLiteral("Event Manager"), eventCreator_->eventManagerWindow());
  mainMenu_->addWindowToggle(QStringLiteral("Calendar"), [this] { calendarController_->toggleCalendar(); });
  mainMenu_->addWindow(QStringLiteral("Date Inspector"), &dateEditor_->window());
  mainMenu_->setDockMenuProvider([this] { return controller_->applicationDockMenu(); });
  mainMenu_->setPreferencesAction([this] { preferencesPanelController_->showPanel(); });
  mainMenu_->setHelpAction([this] {
    helpWindow_->show();
    helpWindow_->raise();
  });
  mainMenu_->setQuitAction([this] { if (quit_) quit_(); });
  trayIcon_->setMenu(mainMenu_->trayMenu());
  // After every other set-up, so the message window is styled from the settings.
  settingsNoticeObserver_ = center_.addObserver(
      NSApplicationDidFinishLaunchingNotification, nullptr, [this](const TOLMNotification&) {
        defaults_->setNoticeSink([this](const std::string& line) { queue_->showNotice(line); });
      });
}

// ---- desktop: the tray icon's click and tooltip, missed alarms, notifications

void TOLMCompositionRoot::buildDesktop() {
  trayIcon_->setClickHandler([this] { toggleAlarmsWindow(); });
  nextAlarmToolTip_ = std::make_unique<TOLMNextAlarmToolTip>(*trayIcon_, loop_);
  alarms_->setNextAlarmObserver([this](const std::shared_ptr<TOLMAlarm>& alarm, const std::optional<TOLMDate>& fire) {
    nextAlarmToolTip_->nextAlarmChanged(alarm ? alarm->alarmName() : std::string(), fire);
  });
  // Registered after the alarm list's set-up, so the list is loaded when it looks.
  missedAlarms_ = std::make_unique<TOLMMissedAlarms>(dataDirectory_, loop_, center_, queue_.get());
  missedAlarms_->addSource(alarms_->dataSource());
  missedAlarms_->addSource(*dateEditor_);
  missedAlarms_->addSource(*eventCreator_);
}

void TOLMCompositionRoot::setDesktopNotifications(std::unique_ptr<TOLMDesktopNotifications> service) {
  alarmNotifier_.reset();
  if (service) alarmNotifier_ = std::make_unique<TOLMAlarmNotifier>(*queue_, loop_, std::move(service));
}

void TOLMCompositionRoot::toggleAlarmsWindow() {
  QMainWindow* window = alarms_->alarmsWindow();
  if (window->isVisible() && !window->isMinimized()) {
    window->hide();
  } else {
    window->showNormal();
    window->raise();
    window->activateWindow();
  }
}

TOLMCompositionRoot::~TOLMCompositionRoot() {
  terminate();
  // The grid goes with the calendar, before the event manager.
  eventCreator_->setMatrix(nullptr);
  defaults_->setNoticeSink({});  // the queue goes first
}

void TOLMCompositionRoot::setQuitHandler(std::function<void()> quit) { quit_ = std::move(quit); }

QMainWindow* TOLMCompositionRoot::alarmsWindow() const { return alarms_->alarmsWindow(); }

void TOLMCompositionRoot::showAlarmsWindow() {
  QMainWindow* window = alarms_->alarmsWindow();
  window->show();
  window->raise();
  window->activateWindow();
}

void TOLMCompositionRoot::launch() {
  center_.postNotificationName(NSApplicationWillFinishLaunchingNotification);
  center_.postNotificationName(NSApplicationDidFinishLaunchingNotification);
  // Read once: a change in the panel applies from the next launch on.
  runsWithoutTrayIcon_ = prefs_->shouldRemoveAppIconFromDock();
  if (!runsWithoutTrayIcon_) trayIcon_->show();
}

bool TOLMCompositionRoot::keepsRunningWithoutWindows() const {
  return runsWithoutTrayIcon_ || trayIcon_->isVisible();
}

void TOLMCompositionRoot::terminate() {
  if (terminated_) return;
  terminated_ = true;
  center_.postNotificationName(NSApplicationWillTerminateNotification);
  // Last, so what will-terminate observers stored goes out too; a failure is told by the store.
  defaults_->synchronize();
}
