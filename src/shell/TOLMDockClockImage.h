#pragma once

#include <QColor>
#include <QImage>
#include <QString>

class TOLMDate;

// The tray icon's clock: the hour and minute drawn over a background image on
// a 128 x 128 canvas.
class TOLMDockClockImage {
 public:
  static constexpr int kSide = 128;

  // The hour and minute without leading zero or AM/PM (7:05, or 19:05 in
  // military form).
  static QString timeText(const TOLMDate& date, bool military);
  // background: drawn scaled to the canvas (a null image leaves it clear).
  static QImage imageForDate(const TOLMDate& date, const QImage& background, bool military, const QString& fontName,
                             const QColor& color);
};
