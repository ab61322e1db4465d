#pragma once

#include <QSizeF>
#include <QString>
#include <cstddef>

#include "platform/TOLMTextAttributes.h"

// Chooses the largest whole font size (in pixels) at which a text fits a box
// (its advance within the width, its line height within the height); when
// even size 1 does not fit, the font keeps its default size. Results are remembered per text, box and font name,
// so a display that redraws every second never measures again; only a new
// box (a resize) or a new font name does.
class TOLMTextFitter {
 public:
  // bestAttributesForString:size:fontName:
  static TOLMTextAttributes bestAttributesForString_size_fontName(const QString& text, QSizeF size,
                                                                 const QString& fontName);
  // How many fits were measured rather than remembered (for tests).
  static std::size_t measuredFitCount();
};
