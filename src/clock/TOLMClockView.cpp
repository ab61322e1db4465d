#include "clock/TOLMClockView.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTransform>
#include <cmath>

#include "calendar/TOLMBorderlessWindow.h"
#include "clock/TOLMClockShapes.h"
#include "dates/TOLMDate.h"
#include "platform/TOLMRunLoop.h"
#include "platform/TOLMTextFitter.h"
#include "preferences/TOLMPreferenceController.h"

namespace {

// The time text keeps this far from the left and right edges; each tick
// redraws the bounds less this much on every side.
constexpr double kTextMargin = 10;
// The font is fitted to the bounds less this much on every side.
constexpr double kFitMargin = 15;
constexpr double kResizeBox = 15;

}  // namespace

TOLMClockView::TOLMClockView(TOLMPreferenceController& prefs, TOLMRunLoop& loop, TOLMNotificationCenter& center,
                             QWidget* parent)
    : QWidget(parent), prefs_(prefs), loop_(loop), minuteTimer_(loop) {
  setAttribute(Qt::WA_TranslucentBackground);
  setAutoFillBackground(false);
  didFinishObserver_ = center.addObserver(NSApplicationDidFinishLaunchingNotification, nullptr,
                                          [this](const TOLMNotification&) { setUpClock(); });
}

TOLMClockView::~TOLMClockView() = default;

void TOLMClockView::setUpClock() {
  // Showing the window below comes back here through its events.
  inSetUp_ = true;
  if (firstLaunch_ && window_) {
    window_->setContentView(this);
    window_->setFrame(prefs_.clockWindowFrame());
  }
  readLook();
  updateTimeDictionary();
  if (prefs_.clockWindowIsOpen() && firstLaunch_ && window_) window_->makeKeyAndOrderFront();
  cancelRedrawTimer();
  // The clock ticks only while it is shown.
  if (window_ && window_->isVisible()) armRedrawTimer();
  firstLaunch_ = false;
  inSetUp_ = false;
  update();
}

void TOLMClockView::windowDidOpen() {
  if (!inSetUp_ && !firstLaunch_) setUpClock();
}

void TOLMClockView::windowDidClose() {
  if (!inSetUp_ && !firstLaunch_) setUpClock();
}

void TOLMClockView::toggleClock(QObject*) {
  if (!window_) return;
  if (window_->isVisible()) {
    window_->hide();
  } else {
    window_->makeKeyAndOrderFront();
  }
}

void TOLMClockView::readLook() {
  Look look;
  look.shape = prefs_.clockShape();
  look.seconds = prefs_.shouldDisplaySeconds();
  look.flashSeparator = prefs_.shouldFlashSeparator();
  look.military = prefs_.shouldDisplayMilitaryStyle();
  look.resizeBox = prefs_.shouldDisplayResizeBox();
  look.fontName = prefs_.timeFontName();
  look.timeColor = prefs_.timeColor();
  // A colour wins over an image.
  if (prefs_.interiorColorEnabled()) {
    look.interiorColor = prefs_.interiorColor(true);
  } else if (prefs_.interiorImageEnabled()) {
    look.interiorImage = prefs_.interiorImage(true);
    look.interiorImageScales = prefs_.interiorImageDoesScaleToFit();
  }
  if (prefs_.borderColorEnabled()) {
    look.borderColor = prefs_.borderColor(true);
  } else if (prefs_.borderImageEnabled()) {
    look.borderImage = prefs_.borderImage(true);
    look.borderImageScales = prefs_.borderImageDoesScaleToFit();
  }
  look_ = std::move(look);
}

void TOLMClockView::updateTimeDictionary() {
  const QSizeF fitting(width() - 2 * kFitMargin, height() - 2 * kFitMargin);
  const QString sample = look_.seconds ? QStringLiteral("22:22:22") : QStringLiteral("22:22");
  TOLMTextAttributes attributes = TOLMTextFitter::bestAttributesForString_size_fontName(sample, fitting, look_.fontName);
  attributes.foregroundColor = look_.timeColor;
  atr_ = attributes;
  layOut();
  update();
}

void TOLMClockView::layOut() {
  const QRectF b = bounds();
  const double textHeight = atr_ ? atr_->lineHeight : 0.0;
  // Centred vertically, 10 from the left and right edges (y-up).
  const QRectF t(b.x() + kTextMargin, (b.height() - textHeight) / 2, b.width() - 2 * kTextMargin, textHeight);
  textRect_ = toQt(t);
  interiorPath_.reset();
  ringPath_.reset();
  if (const auto inner = pathForShape_rect(look_.shape, t)) {
    interiorPath_ = toQt(*inner);
    if (const auto outer = pathForShape_rect(look_.shape, b)) {
      // Filled even-odd, the two outlines leave only the ring between them.
      QPainterPath ring = *inner;
      ring.addPath(*outer);
      ring.setFillRule(Qt::OddEvenFill);
      ringPath_ = toQt(ring);
    }
  }
  const auto interiorBrush = brushFor(look_.interiorColor, look_.interiorImage, look_.interiorImageScales);
  const auto borderBrush = brushFor(look_.borderColor, look_.borderImage, look_.borderImageScales);
  // The shapes change only with the size and the settings: filled once here,
  // since filling large antialiased paths is what a tick would cost most
  // (Qt rasterizes them on its thread pool, waking several threads).
  const qreal ratio = devicePixelRatioF();
  shapes_ = QImage(QSize(qMax(1, qRound(width() * ratio)), qMax(1, qRound(height() * ratio))),
                   QImage::Format_ARGB32_Premultiplied);
  shapes_.setDevicePixelRatio(ratio);
  shapes_.fill(Qt::transparent);
  QPainter painter(&shapes_);
  painter.setRenderHint(QPainter::Antialiasing);
  if (interiorPath_ && interiorBrush) painter.fillPath(*interiorPath_, *interiorBrush);
  if (ringPath_ && borderBrush) painter.fillPath(*ringPath_, *borderBrush);
}

std::optional<QBrush> TOLMClockView::brushFor(const std::optional<QColor>& color, const std::optional<QImage>& image,
                                              bool scales) const {
  if (color) return QBrush(*color);
  if (!image || image->isNull()) return std::nullopt;
  if (scales && width() > 0 && height() > 0) {
    return QBrush(image->scaled(width(), height(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  }
  return QBrush(*image);  // tiled at its own size
}

std::optional<QPainterPath> TOLMClockView::pathForShape_rect(const QString& shape, const QRectF& rect) const {
  return TOLMClockShapes::pathForShape(shape, rect, bounds());
}

QRectF TOLMClockView::toQt(const QRectF& rect) const {
  return {rect.x(), height() - rect.y() - rect.height(), rect.width(), rect.height()};
}

QPainterPath TOLMClockView::toQt(const QPainterPath& path) const {
  return QTransform(1, 0, 0, -1, 0, height()).map(path);
}

void TOLMClockView::armRedrawTimer() {
  if (look_.seconds || look_.flashSeparator) {
    // On the next whole second, so the seconds shown change when the clock's do.
    const double now = loop_.now();
    const double next = std::floor(now) + 1.0;
    updateTimer_ = loop_.scheduledTimerWithTimeInterval(next - now, [this](TOLMTimer&) { updateTime(); }, {}, false);
  } else {
    // On the minute; it re-arms itself and follows clock changes.
    minuteTimer_.fireEveryMinute([this] { updateTime(); });
  }
}

void TOLMClockView::cancelRedrawTimer() {
  updateTimer_.cancel();
  minuteTimer_.cancel();
}

std::optional<double> TOLMClockView::nextRedrawDate() const {
  if (updateTimer_.isPending()) return updateTimer_->fireDate();
  return minuteTimer_.fireDate();
}

void TOLMClockView::updateTime() {
  if (look_.seconds || look_.flashSeparator) armRedrawTimer();
  const int inset = static_cast<int>(kTextMargin);
  update(rect().adjusted(inset, inset, -inset, -inset));
}

QString TOLMClockView::timeText() const {
  const TOLMDate now = TOLMDate::init();
  // With flashing on, the separators show on odd seconds only.
  const bool separators = !look_.flashSeparator || now.second() % 2 != 0;
  static constexpr int kWithSeconds[3] = {3, 4, 5};
  static constexpr int kWithoutSeconds[2] = {3, 4};
  const std::string text = now.stringValueWithComponents_ofLength_inMilitary_withLeadingZeros_withWordVales_withSeparators(
      look_.seconds ? kWithSeconds : kWithoutSeconds, look_.seconds ? 3 : 2, look_.military, false, false, separators);
  return QString::fromStdString(text);
}

void TOLMClockView::drawRect(QPainter& painter, const QRectF&) {
  if (!atr_) return;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.drawImage(QPointF(0, 0), shapes_);
  painter.setFont(atr_->font);
  painter.setPen(atr_->foregroundColor);
  painter.drawText(textRect_, static_cast<int>(atr_->alignment | Qt::AlignTop), timeText());
  if (look_.resizeBox) {
    painter.fillRect(toQt(QRectF(bounds().width() - kResizeBox, 0, kResizeBox, kResizeBox)), Qt::black);
  }
  painter.restore();
}

void TOLMClockView::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  drawRect(painter, event->rect());
}

void TOLMClockView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Once set up; the first set-up fits the font itself.
  if (atr_) updateTimeDictionary();
}

void TOLMClockView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  windowDidOpen();
}

void TOLMClockView::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  windowDidClose();
}

void TOLMClockView::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) windowDidOpen();
}
