#pragma once

#include <memory>

#include "platform/TOLMNotificationCenter.h"
#include "preferences/TOLMPreferenceSetUp.h"

class QObject;
class QWidget;
class TOLMBorderlessWindow;
class TOLMCalendarView;
class TOLMCalendarWindow;
class TOLMEmptyView;
class TOLMPreferenceController;

// Puts the calendar's content view into the ordinary window or, in desktop
// mode, into the borderless desktop window (the other window holds an empty
// view), applies the windows' opacity and background colour, and shows or
// hides the calendar.
class TOLMCalendarController : public TOLMPreferenceSetUp {
 public:
  // Registers setUpCalendar for did-finish-launching.
  TOLMCalendarController(TOLMPreferenceController& prefs, TOLMNotificationCenter& center);
  ~TOLMCalendarController() override;
  TOLMCalendarController(const TOLMCalendarController&) = delete;
  TOLMCalendarController& operator=(const TOLMCalendarController&) = delete;

  // Outlets.
  void setOpaqueWindow(TOLMCalendarWindow* window) { opaqueWindow_ = window; }
  void setDesktopWindow(TOLMBorderlessWindow* window) { desktopWindow_ = window; }
  void setContentView(TOLMCalendarView* view) { contentView_ = view; }

  // Places the content view in the window of the current mode and applies
  // the window settings; at the first run also opens it when calendarsWindowIsOpen.
  void setUpCalendar() override;
  // Shows or hides the window that holds the calendar.
  void toggleCalendar(QObject* sender = nullptr);

  // The window that holds the calendar now; null before the first set-up.
  QWidget* calendarWindow() const;
  QWidget* placeHolder() const;

 private:
  TOLMPreferenceController& prefs_;
  TOLMCalendarWindow* opaqueWindow_ = nullptr;
  TOLMBorderlessWindow* desktopWindow_ = nullptr;
  TOLMCalendarView* contentView_ = nullptr;
  std::unique_ptr<TOLMEmptyView> placeHolder_;
  bool firstLaunch_ = true;
  TOLMObserverToken setUpObserver_;
};
