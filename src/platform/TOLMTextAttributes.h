#pragma once

#include <QColor>
#include <QFont>
#include <QSizeF>
#include <QString>
#include <Qt>

// What a text is drawn with: a font, centred alignment and, once a caller adds
// it, a foreground colour. The line height is measured once, when the font is
// chosen, so drawing a new text each second measures nothing.
struct TOLMTextAttributes {
  QFont font;
  Qt::Alignment alignment = Qt::AlignHCenter;
  QColor foregroundColor = Qt::black;
  // Height of one line in this font (ascent plus descent), in pixels.
  double lineHeight = 0.0;

  // sizeWithAttributes: the advance width and the line height of a text.
  QSizeF sizeOfString(const QString& text) const;
};
