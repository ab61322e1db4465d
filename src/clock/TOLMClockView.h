#pragma once

#include <QBrush>
#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QRectF>
#include <QString>
#include <QWidget>
#include <optional>

#include "preferences/TOLMPreferenceSetUp.h"
#include "platform/TOLMNotificationCenter.h"
#include "platform/TOLMOwnedTimer.h"
#include "platform/TOLMTextAttributes.h"
#include "platform/TOLMWallClockTimer.h"

class QPainter;
class TOLMBorderlessWindow;
class TOLMNotificationCenter;
class TOLMPreferenceController;
class TOLMRunLoop;

// The desktop clock: the time in large type inside an oval, a rectangle, a
// rounded rectangle or a diamond, whose interior and border ring are painted
// with a colour or an image. It fills a borderless window. The time is redrawn
// every second when seconds or a flashing separator are shown, otherwise on
// the minute. Everything a tick needs (the font, the outlines, the brushes) is
// worked out at set-up and on a resize, so a tick only draws.
class TOLMClockView : public QWidget, public TOLMPreferenceSetUp {
  Q_OBJECT
 public:
  TOLMClockView(TOLMPreferenceController& prefs, TOLMRunLoop& loop, TOLMNotificationCenter& center,
                QWidget* parent = nullptr);
  ~TOLMClockView() override;

  // Outlet: the clock window.
  void setWindow(TOLMBorderlessWindow* window) { window_ = window; }
  TOLMBorderlessWindow* clockWindow() const { return window_; }

  // (Re)applies the preferences and (re)arms the redraw timer. Also run when
  // the window is shown, becomes active or is closed.
  void setUpClock() override;
  void windowDidOpen();
  void windowDidClose();
  // Closes the window when it is shown, otherwise brings it to the front.
  void toggleClock(QObject* sender = nullptr);
  bool acceptsFirstMouse() const { return true; }
  // The redraw timer's action.
  void updateTime();
  // Refits the font to the current size (and the outlines with it).
  void updateTimeDictionary();
  // Draws the clock for the current time; the painter's coordinates are the view's.
  void drawRect(QPainter& painter, const QRectF& rect);
  // The outline of a shape in the view's y-up coordinates (origin bottom-left).
  std::optional<QPainterPath> pathForShape_rect(const QString& shape, const QRectF& rect) const;

  // The text attributes; none before the first set-up.
  const std::optional<TOLMTextAttributes>& atr() const { return atr_; }
  // When the next redraw comes, if one is armed.
  std::optional<double> nextRedrawDate() const;
  // The text drawRect shows at this moment.
  QString timeText() const;
  bool isFirstLaunch() const { return firstLaunch_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // The clock's settings as last read from the preferences.
  struct Look {
    QString shape;
    bool seconds = true;
    bool flashSeparator = false;
    bool military = false;
    bool resizeBox = false;
    QString fontName;
    QColor timeColor;
    // A colour or an image (with its opacity), or neither.
    std::optional<QColor> interiorColor;
    std::optional<QImage> interiorImage;
    bool interiorImageScales = false;
    std::optional<QColor> borderColor;
    std::optional<QImage> borderImage;
    bool borderImageScales = false;
  };

  void readLook();
  void layOut();
  void armRedrawTimer();
  void cancelRedrawTimer();
  std::optional<QBrush> brushFor(const std::optional<QColor>& color, const std::optional<QImage>& image,
                                 bool scales) const;
  QRectF bounds() const { return QRectF(0, 0, width(), height()); }
  // From the view's y-up coordinates to Qt's y-down ones.
  QRectF toQt(const QRectF& rect) const;
  QPainterPath toQt(const QPainterPath& path) const;

  TOLMPreferenceController& prefs_;
  TOLMRunLoop& loop_;
  TOLMBorderlessWindow* window_ = nullptr;
  std::optional<TOLMTextAttributes> atr_;
  // The second-by-second redraw, or the one on the minute.
  TOLMOwnedTimer updateTimer_;
  TOLMWallClockTimer minuteTimer_;
  bool firstLaunch_ = true;
  bool inSetUp_ = false;
  TOLMObserverToken didFinishObserver_;

  Look look_;
  // Laid out for the current size, in Qt's coordinates.
  QRectF textRect_;
  std::optional<QPainterPath> interiorPath_;
  std::optional<QPainterPath> ringPath_;
  // The interior and the ring, filled.
  QImage shapes_;
};
