/*
 * Measures a text's advance width and line height in the attributes' font.
 */
#include "platform/TOLMTextAttributes.h"

#include <QFontMetricsF>

QSizeF TOLMTextAttributes::sizeOfString(const QString& text) const {
  const QFontMetricsF metrics(font);
  return {metrics.horizontalAdvance(text), metrics.height()};
}
