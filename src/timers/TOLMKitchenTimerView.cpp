/*
 * Counts a set time down for the kitchen timer window. Three spin boxes feed hous_, mins_ and
 * secs_ through changeHous, changeMins and changeSecs, each of which redraws the set time.
 * runController starts a one-second repeating timer that carries its start on the elapsed clock.
 * Each tick takes the whole seconds elapsed from those fields and, at zero, plays the sound chosen
 * in the preferences. Stopping writes what remains back into the fields and spin boxes, so the
 * next start continues from there. The did-finish-launching notice runs setUpKitchen, which sets
 * the colours, font, sound and window.
 */
#include "timers/TOLMKitchenTimerView.h"

#include <QDir>
#include <QFileInfo>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <any>
#include <cmath>

#include "platform/TOLMGstSound.h"
#include "platform/TOLMRunLoop.h"
#include "platform/TOLMTextFitter.h"
#include "preferences/TOLMPreferenceController.h"
#include "preferences/TOLMSystemSounds.h"

namespace {
const QString kSample = QStringLiteral("00:00:00");
}  // namespace

TOLMKitchenTimerView::TOLMKitchenTimerView(TOLMPreferenceController& prefs, TOLMRunLoop& loop,
                                           TOLMNotificationCenter& center, QWidget* parent)
    : QWidget(parent),
      time_(kSample),
      prefs_(prefs),
      loop_(loop),
      soundLoader_([](const QString& path) -> std::unique_ptr<TOLMSound> { return TOLMGstSound::soundWithPath(path); }) {
  didFinishObserver_ = center.addObserver(NSApplicationDidFinishLaunchingNotification, nullptr,
                                          [this](const TOLMNotification&) { setUpKitchen(); });
}

TOLMKitchenTimerView::~TOLMKitchenTimerView() = default;

void TOLMKitchenTimerView::setHourInc(QSpinBox* stepper) {
  hourInc_ = stepper;
  connect(stepper, &QSpinBox::valueChanged, this, [this, stepper] { changeHous(stepper); });
}

void TOLMKitchenTimerView::setMinInc(QSpinBox* stepper) {
  minInc_ = stepper;
  connect(stepper, &QSpinBox::valueChanged, this, [this, stepper] { changeMins(stepper); });
}

void TOLMKitchenTimerView::setSecInc(QSpinBox* stepper) {
  secInc_ = stepper;
  connect(stepper, &QSpinBox::valueChanged, this, [this, stepper] { changeSecs(stepper); });
}

void TOLMKitchenTimerView::setStartStop(QPushButton* button) {
  start_stop_ = button;
  connect(button, &QPushButton::clicked, this, [this, button] { runController(button); });
}

void TOLMKitchenTimerView::setReset(QPushButton* button) {
  reset_ = button;
  connect(button, &QPushButton::clicked, this, [this, button] { reset(button); });
}

void TOLMKitchenTimerView::setUpKitchen() {
  fontName_ = prefs_.kitchenFontName();
  background_ = prefs_.kitchenColor();
  fontColor_ = prefs_.kitchenFontColor();
  fitDigits();
  // The window is opened only on the first set-up, and only if the preferences have it open.
  if (firstLaunch_ && prefs_.kitchenWindowOpen()) {
    window()->show();
    window()->raise();
    window()->activateWindow();
  }
  update();
  // The sound is reloaded on each set-up through soundLoader_, so a changed choice takes effect.
  // With no loader, snd_ stays null and the timer is silent. A name that resolves nowhere reaches
  // the loader as an empty path.
  snd_ = soundLoader_ ? soundLoader_(soundPath(prefs_.kitchenSound())) : nullptr;
  firstLaunch_ = false;
}

void TOLMKitchenTimerView::fitDigits() {
  atr_ = TOLMTextFitter::bestAttributesForString_size_fontName(kSample, QSizeF(size()), fontName_);
  atr_.foregroundColor = fontColor_;
  fitted_ = true;
}

void TOLMKitchenTimerView::drawRect(QPainter& painter, const QRectF&) {
  painter.fillRect(rect(), background_);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.setFont(atr_.font);
  painter.setPen(atr_.foregroundColor);
  // Vertically centred, from the left edge.
  const QSizeF textSize = atr_.sizeOfString(time_);
  painter.drawText(QRectF(0, (height() - textSize.height()) / 2, textSize.width(), textSize.height()),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, time_);
}

void TOLMKitchenTimerView::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  drawRect(painter, event->rect());
}

void TOLMKitchenTimerView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The digits fill the view whatever its size (once set up; the window may
  // first get its size while the set-up opens it).
  if (fitted_) fitDigits();
}

void TOLMKitchenTimerView::changeHous(QObject* sender) {
  // A call without a spin box sender keeps the field and only redraws.
  if (auto* stepper = qobject_cast<QSpinBox*>(sender)) hous_ = stepper->value();
  setTime(timeForHours_minutes_seconds(hous_, mins_, secs_));
}

void TOLMKitchenTimerView::changeMins(QObject* sender) {
  if (auto* stepper = qobject_cast<QSpinBox*>(sender)) mins_ = stepper->value();
  setTime(timeForHours_minutes_seconds(hous_, mins_, secs_));
}

void TOLMKitchenTimerView::changeSecs(QObject* sender) {
  if (auto* stepper = qobject_cast<QSpinBox*>(sender)) secs_ = stepper->value();
  setTime(timeForHours_minutes_seconds(hous_, mins_, secs_));
}

void TOLMKitchenTimerView::runController(QObject* sender) {
  auto* button = qobject_cast<QPushButton*>(sender);
  if (!button) button = start_stop_;
  if (!runTimer_.isPending()) {
    // Unlike the stopwatch, start is the current clock: the count runs from the fields, which
    // already hold the time still left.
    const double start = loop_.elapsedTime();
    runTimer_ = loop_.scheduledTimerWithTimeInterval(
        1.0, [this](TOLMTimer& timer) { updateTimeFromTimer(timer); }, start, true);
    if (button) button->setText(QStringLiteral("Stop"));
    // The steppers and Reset stay disabled while running, so the fields that every tick subtracts
    // from stay fixed.
    setControlsEnabled(false);
    return;
  }
  const double start = std::any_cast<double>(runTimer_->userInfo());
  // Say it is set to 1:30 (90 s) and stopped 75.6 s after start. Elapsed truncates to 75 and
  // remaining is 15, so the fields become 0, 0, 15. The 0.6 s past the last whole second is not
  // subtracted.
  const long long elapsed = static_cast<long long>(std::trunc(loop_.elapsedTime() - start));
  const long long remaining = static_cast<long long>(hous_) * 3600 + mins_ * 60 + secs_ - elapsed;
  long long h = remaining / 3600;
  long long m = (remaining - h * 3600) / 60;
  long long s = remaining - h * 3600 - m * 60;
  // Past the end, remaining is negative and each field is clamped to zero.
  hous_ = static_cast<int>(std::max(h, 0LL));
  mins_ = static_cast<int>(std::max(m, 0LL));
  secs_ = static_cast<int>(std::max(s, 0LL));
  // The display keeps the last tick's text.
  setSteppers(hous_, mins_, secs_);
  runTimer_.cancel();
  if (button) button->setText(QStringLiteral("Start"));
  setControlsEnabled(true);
}

void TOLMKitchenTimerView::updateTimeFromTimer(TOLMTimer& timer) {
  const double start = std::any_cast<double>(timer.userInfo());
  // From the elapsed clock at every tick, so late ticks never make it drift.
  const long long elapsed = static_cast<long long>(std::trunc(loop_.elapsedTime() - start));
  const long long remaining = static_cast<long long>(hous_) * 3600 + mins_ * 60 + secs_ - elapsed;
  const long long h = remaining / 3600;
  // For remaining of zero or more, this split matches the stop path's: 3725 s gives 1, 2, 5.
  const long long m = (remaining % 3600) / 60;
  const long long s = (remaining % 3600) % 60;
  // Integer division keeps the sign, so any remaining of zero or less makes all three non-positive
  // and shows the sample zeros.
  if (h > 0 || m > 0 || s > 0) {
    setTime(timeForHours_minutes_seconds(static_cast<int>(h), static_cast<int>(m), static_cast<int>(s)));
  } else {
    setTime(kSample);
    // Every tick from zero on: the ring comes again once it has ended.
    if (snd_) snd_->play();
  }
}

void TOLMKitchenTimerView::reset(QObject*) {
  // Ignored while running; the Reset button is disabled then as well.
  if (runTimer_.isPending()) return;
  secs_ = mins_ = hous_ = 0;
  setSteppers(0, 0, 0);
  setTime(timeForHours_minutes_seconds(0, 0, 0));
}

void TOLMKitchenTimerView::setTime(const QString& time) {
  time_ = time;
  update();
}

void TOLMKitchenTimerView::setSteppers(int hours, int minutes, int seconds) {
  // Setting them is not the user changing them.
  for (auto [stepper, value] : {std::pair{hourInc_, hours}, std::pair{minInc_, minutes}, std::pair{secInc_, seconds}}) {
    if (!stepper) continue;
    // Without the blocker, each setValue would fire changeHous, changeMins or changeSecs. Those
    // redraw from the fields and would replace the last tick's text on stop.
    const QSignalBlocker blocker(stepper);
    stepper->setValue(value);
  }
}

void TOLMKitchenTimerView::setControlsEnabled(bool enabled) {
  for (QWidget* control : {static_cast<QWidget*>(reset_), static_cast<QWidget*>(hourInc_),
                           static_cast<QWidget*>(minInc_), static_cast<QWidget*>(secInc_)}) {
    // Null outlets are skipped, so the view works before or without its controls.
    if (control) control->setEnabled(enabled);
  }
}

QString TOLMKitchenTimerView::timeForHours_minutes_seconds(int hours, int minutes, int seconds) {
  return QStringLiteral("%1:%2:%3")
      .arg(appendZerosIfNeccesary(hours), appendZerosIfNeccesary(minutes), appendZerosIfNeccesary(seconds));
}

QString TOLMKitchenTimerView::appendZerosIfNeccesary(int n) {
  return n > 9 ? QString::number(n) : QStringLiteral("0%1").arg(n);
}

QString TOLMKitchenTimerView::soundPath(const QString& name) {
  // The application's system sounds folder is tried first. An empty result there falls back to the
  // desktop's sound theme, and to an empty path if neither has the name.
  const QString path = soundPathForName(name, TOLMPreferenceController::systemSoundsDirectory());
  if (!path.isEmpty()) return path;
  // The preferences offer the desktop's sound theme after the application's sounds.
  return TOLMSystemSounds::standard().pathForName(name).value_or(QString());
}

QString TOLMKitchenTimerView::soundPathForName(const QString& name, const QString& soundsDirectory) {
  // An empty name means no sound and gives an empty path.
  if (name.isEmpty()) return {};
  const QFileInfo given(name);
  // An absolute path is taken as is, but only if it names an existing file.
  if (given.isAbsolute()) return given.isFile() ? given.absoluteFilePath() : QString();
  // A plain name only: nothing outside the sounds folder.
  if (name.contains(QLatin1Char('/'))) return {};
  // A plain name gets the .aiff extension in the given folder: "Glass" becomes
  // "<folder>/Glass.aiff", returned only if that file exists.
  const QFileInfo named(QDir(soundsDirectory).filePath(name + QStringLiteral(".aiff")));
  return named.isFile() ? named.absoluteFilePath() : QString();
}
