/*
 * One calendar content view is moved between an ordinary window and a borderless desktop window,
 * and the owned empty placeholder fills whichever window does not hold it. setUpCalendar does the
 * placement at did-finish-launching, but only once all three outlets are set; before that it does
 * nothing. firstLaunch_ limits the one-time work (creating the placeholder, the size increments,
 * opening at launch) to the first set-up that actually runs. toggleCalendar acts on whichever
 * window calendarWindow finds holding the content view.
 */
#include "calendar/TOLMCalendarController.h"

#include "calendar/TOLMBorderlessWindow.h"
#include "calendar/TOLMCalendarView.h"
#include "calendar/TOLMCalendarWindow.h"
#include "calendar/TOLMEmptyView.h"
#include "preferences/TOLMPreferenceController.h"

namespace {

// The grid's seven columns and six rows.
const QSize kResizeIncrements(7, 6);

}  // namespace

TOLMCalendarController::TOLMCalendarController(TOLMPreferenceController& prefs, TOLMNotificationCenter& center)
    : prefs_(prefs) {
  // The observer calls back into this object, and the token is kept for as long as the controller
  // lives.
  setUpObserver_ = center.addObserver(NSApplicationDidFinishLaunchingNotification, nullptr,
                                      [this](const TOLMNotification&) { setUpCalendar(); });
}

// Only the placeholder is detached; the content view is not owned here and stays in its window.
TOLMCalendarController::~TOLMCalendarController() {
  // The windows may outlive the placeholder; neither keeps a pointer to it.
  if (opaqueWindow_ && opaqueWindow_->contentView() == placeHolder_.get()) opaqueWindow_->setContentView(nullptr);
  if (desktopWindow_ && desktopWindow_->contentView() == placeHolder_.get()) desktopWindow_->setContentView(nullptr);
}

QWidget* TOLMCalendarController::placeHolder() const { return placeHolder_.get(); }

// Null when an outlet is missing, or when neither window holds the content view, as before the
// first set-up has run.
QWidget* TOLMCalendarController::calendarWindow() const {
  if (!contentView_ || !opaqueWindow_ || !desktopWindow_) return nullptr;
  if (opaqueWindow_->contentView() == contentView_) return opaqueWindow_;
  if (desktopWindow_->contentView() == contentView_) return desktopWindow_;
  return nullptr;
}

void TOLMCalendarController::setUpCalendar() {
  // Returning here leaves firstLaunch_ true, so a later call still does the first-run work.
  if (!opaqueWindow_ || !desktopWindow_ || !contentView_) return;
  // The calendar starts in the ordinary window, and both windows get 7 x 6 size steps to match the
  // grid.
  if (firstLaunch_) {
    placeHolder_ = std::make_unique<TOLMEmptyView>();
    opaqueWindow_->setContentView(contentView_);
    desktopWindow_->setContentView(placeHolder_.get());
    opaqueWindow_->setSizeIncrement(kResizeIncrements);
    desktopWindow_->setSizeIncrement(kResizeIncrements);
  }
  desktopWindow_->setFrame(prefs_.desktopCalendarWindowFrame());
  const double opacity = prefs_.calendarWindowOpacity();
  opaqueWindow_->setWindowOpacity(opacity);
  desktopWindow_->setWindowOpacity(opacity);
  const QColor background = prefs_.backgroundColor(true);
  contentView_->setBackgroundColor(background);
  opaqueWindow_->setBackgroundColor(background);

  // True only on the first set-up; later calls only carry over a window that is already showing.
  const bool openAtLaunch = prefs_.calendarsWindowIsOpen() && firstLaunch_;
  if (prefs_.isInDesktopMode()) {
    // Swaps only when the ordinary window still holds the calendar, so calling again in the same
    // mode moves nothing.
    if (opaqueWindow_->contentView() != placeHolder_.get()) {
      desktopWindow_->setContentView(contentView_);
      opaqueWindow_->setContentView(placeHolder_.get());
    }
    // Visibility carries over: if the ordinary window was showing, the desktop window is shown in
    // its place.
    if (opaqueWindow_->isVisible() || openAtLaunch) {
      opaqueWindow_->hide();
      desktopWindow_->makeKeyAndOrderFront();
    }
  } else {
    // This mirrors the desktop branch: the content goes back to the ordinary window when the
    // placeholder is there.
    if (opaqueWindow_->contentView() == placeHolder_.get()) {
      opaqueWindow_->setContentView(contentView_);
      desktopWindow_->setContentView(placeHolder_.get());
    }
    if (desktopWindow_->isVisible() || openAtLaunch) {
      desktopWindow_->hide();
      opaqueWindow_->makeKeyAndOrderFront();
    }
  }
  // Cleared at the end, so the first-run work is done exactly once per controller.
  firstLaunch_ = false;
}

void TOLMCalendarController::toggleCalendar(QObject*) {
  QWidget* target = calendarWindow();
  if (!target) return;
  if (target->isVisible()) {
    // Hidden, not closed: the last window closed would end a program without a tray.
    target->hide();
  } else if (target == opaqueWindow_) {
    opaqueWindow_->makeKeyAndOrderFront();
  } else {
    desktopWindow_->makeKeyAndOrderFront();
  }
  // Both views are repainted after the change in visibility.
  if (placeHolder_) placeHolder_->update();
  contentView_->update();
}
