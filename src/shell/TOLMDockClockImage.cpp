/*
 * Renders the hour and minute as a square icon. The time text is formatted first, then fitted to
 * the square by the text fitter, then painted over an optional background on a transparent canvas.
 */
#include "shell/TOLMDockClockImage.h"

#include <QPainter>

#include "dates/TOLMDate.h"
#include "platform/TOLMTextFitter.h"

QString TOLMDockClockImage::timeText(const TOLMDate& date, bool military) {
  // The 2 passed below is the length of this array.
  static constexpr int kHourAndMinute[2] = {3, 4};
  return QString::fromStdString(
      date.stringValueWithComponents_ofLength_inMilitary_withLeadingZeros_withWordVales_withSeparators(
          kHourAndMinute, 2, military, false, false, true));
}

QImage TOLMDockClockImage::imageForDate(const TOLMDate& date, const QImage& background, bool military,
                                        const QString& fontName, const QColor& color) {
  const QString text = timeText(date, military);
  // The fitter chooses the font for the whole square, and the colour it returns is replaced by the
  // caller's.
  TOLMTextAttributes attributes =
      TOLMTextFitter::bestAttributesForString_size_fontName(text, QSizeF(kSide, kSide), fontName);
  attributes.foregroundColor = color;
  // The measured size of the text is used to centre it vertically.
  const QSizeF textSize = attributes.sizeOfString(text);

  QImage canvas(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
  // Starting transparent lets the parts that neither the background nor the text cover show
  // through.
  canvas.fill(Qt::transparent);
  QPainter painter(&canvas);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  if (!background.isNull()) painter.drawImage(QRectF(0, 0, kSide, kSide), background);
  // Vertically centred, starting at the left edge.
  const QRectF textRect(0, (kSide - textSize.height()) / 2, textSize.width(), textSize.height());
  painter.setFont(attributes.font);
  painter.setPen(attributes.foregroundColor);
  painter.drawText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
  painter.end();
  return canvas;
}
