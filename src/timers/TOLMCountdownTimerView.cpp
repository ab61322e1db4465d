/*
 * Counts elapsed time up for the stopwatch window. Until launch finishes, the digits show the
 * sample text. The did-finish-launching notice then runs setUpStopWatch, which reads colours and
 * font from the preferences and fits the font to the view. Start/Stop goes to runController, which
 * schedules a repeating kTick timer that carries its start point on the elapsed clock. Each tick
 * has updateTimeFromTimer recompute seconds_ and repaint the formatted text, and Reset works only
 * while stopped.
 */
#include "timers/TOLMCountdownTimerView.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <algorithm>
#include <any>
#include <cmath>
#include <cstdint>

#include "platform/TOLMRunLoop.h"
#include "platform/TOLMTextFitter.h"
#include "preferences/TOLMPreferenceController.h"

namespace {
const QString kSample = QStringLiteral("00:00:00.00");
// A reading a hair under a hundredth (rounding in the clock arithmetic, at
// most microseconds) still counts as that hundredth; in hundredths.
constexpr double kTolerance = 1e-3;
}  // namespace

TOLMCountdownTimerView::TOLMCountdownTimerView(TOLMPreferenceController& prefs, TOLMRunLoop& loop,
                                               TOLMNotificationCenter& center, QWidget* parent)
    : QWidget(parent), time_(kSample), prefs_(prefs), loop_(loop) {
  // The preferences are read and the digits fitted only when launch finishes, not at construction.
  didFinishObserver_ = center.addObserver(NSApplicationDidFinishLaunchingNotification, nullptr,
                                          [this](const TOLMNotification&) { setUpStopWatch(); });
}

TOLMCountdownTimerView::~TOLMCountdownTimerView() = default;

void TOLMCountdownTimerView::setStartStop(QPushButton* button) {
  start_stop_ = button;
  connect(button, &QPushButton::clicked, this, [this, button] { runController(button); });
}

void TOLMCountdownTimerView::setReset(QPushButton* button) {
  reset_ = button;
  connect(button, &QPushButton::clicked, this, [this, button] { reset(button); });
}

void TOLMCountdownTimerView::setUpStopWatch() {
  fontName_ = prefs_.stopWatchFontName();
  background_ = prefs_.stopWatchColor();
  fontColor_ = prefs_.stopWatchFontColor();
  fitDigits();
  // The window is opened only on the first set-up, and only if the preferences have it open; later
  // set-ups just restyle the view.
  if (firstLaunch_ && prefs_.stopWatchWindowOpen()) {
    window()->show();
    window()->raise();
    window()->activateWindow();
  }
  update();
  firstLaunch_ = false;
}

void TOLMCountdownTimerView::fitDigits() {
  // The font is fitted to the sample, not to the current text, so its size does not change from
  // tick to tick.
  atr_ = TOLMTextFitter::bestAttributesForString_size_fontName(kSample, QSizeF(size()), fontName_);
  atr_.foregroundColor = fontColor_;
  fitted_ = true;
}

void TOLMCountdownTimerView::drawRect(QPainter& painter, const QRectF&) {
  painter.fillRect(rect(), background_);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.setFont(atr_.font);
  painter.setPen(atr_.foregroundColor);
  const QSizeF textSize = atr_.sizeOfString(time_);
  painter.drawText(QRectF(0, (height() - textSize.height()) / 2, textSize.width(), textSize.height()),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, time_);
}

void TOLMCountdownTimerView::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  drawRect(painter, event->rect());
}

void TOLMCountdownTimerView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Refits only after the first set-up, since before it fontName_ is still empty.
  if (fitted_) fitDigits();
}

void TOLMCountdownTimerView::runController(QObject* sender) {
  auto* button = qobject_cast<QPushButton*>(sender);
  // A call without a button sender acts on the Start/Stop outlet.
  if (!button) button = start_stop_;
  if (!runTimer_.isPending()) {
    // Continues from the value of the last tick.
    const double start = loop_.elapsedTime() - seconds_;
    runTimer_ = loop_.scheduledTimerWithTimeInterval(
        kTick, [this](TOLMTimer& timer) { updateTimeFromTimer(timer); }, start, true);
    if (button) button->setText(QStringLiteral("Stop"));
    // Reset is disabled while running, and reset itself also refuses then.
    if (reset_) reset_->setEnabled(false);
    return;
  }
  // The value and the display stay those of the last tick.
  runTimer_.cancel();
  if (button) button->setText(QStringLiteral("Start"));
  if (reset_) reset_->setEnabled(true);
}

void TOLMCountdownTimerView::updateTimeFromTimer(TOLMTimer& timer) {
  const double start = std::any_cast<double>(timer.userInfo());
  // From the elapsed clock at each tick, never by adding ticks up.
  seconds_ = loop_.elapsedTime() - start;
  setTime(timeForElapsedSeconds(seconds_));
}

void TOLMCountdownTimerView::reset(QObject*) {
  if (runTimer_.isPending()) return;
  seconds_ = 0;
  setTime(timeForHours_minutes_seconds_milliseconds(0, 0, 0, 0));
}

void TOLMCountdownTimerView::setTime(const QString& time) {
  time_ = time;
  update();
}

QString TOLMCountdownTimerView::timeForElapsedSeconds(double seconds) {
  // Whole hundredths, counted exactly from here on.
  const double scaled = std::max(seconds, 0.0) * 100.0 + kTolerance;
  // Capped at 9e17 so the conversion to a 64-bit integer cannot overflow; the hours are capped
  // again below to fit an int.
  const auto hundredths = static_cast<std::int64_t>(std::floor(std::min(scaled, 9e17)));
  const std::int64_t h = hundredths / 360000;
  const std::int64_t m = hundredths / 6000 % 60;
  const std::int64_t s = hundredths / 100 % 60;
  const std::int64_t f = hundredths % 100;
  // The hundredths go back as a fraction, and fixMilliSeconds adds the tolerance again. So 29
  // becomes 0.29 and prints "29", not "28".
  return timeForHours_minutes_seconds_milliseconds(static_cast<int>(std::min<std::int64_t>(h, 2147483647)),
                                                   static_cast<int>(m), static_cast<int>(s),
                                                   static_cast<double>(f) / 100.0);
}

QString TOLMCountdownTimerView::timeForHours_minutes_seconds_milliseconds(int hours, int minutes, int seconds,
                                                                           double fraction) {
  return QStringLiteral("%1:%2:%3.%4")
      .arg(appendZerosIfNeccesary(hours), appendZerosIfNeccesary(minutes), appendZerosIfNeccesary(seconds),
           fixMilliSeconds(fraction));
}

// Only 0 to 9 are padded: 7 gives "07", 42 stays "42", and 123 hours keep all three digits.
QString TOLMCountdownTimerView::appendZerosIfNeccesary(int n) {
  return n > 9 ? QString::number(n) : QStringLiteral("0%1").arg(n);
}

QString TOLMCountdownTimerView::fixMilliSeconds(double fraction) {
  // 0.29 is stored as 0.28999…; the tolerance keeps it 29.
  const int hundredths = static_cast<int>(std::floor(fraction * 100.0 + kTolerance));
  // Clamped so that a fraction outside [0, 1) still prints two digits.
  return appendZerosIfNeccesary(std::clamp(hundredths, 0, 99));
}
