#include "platform/TOLMTextFitter.h"

#include <QFontMetricsF>
#include <map>
#include <tuple>

#include "platform/TOLMFontNames.h"

namespace {

// No box on a screen needs a larger font; it also ends the search for a box
// of unbounded size.
constexpr int kLargestSize = 4096;
// Enough for every display of the program and every size a resize passes
// through for a while; past it the memory starts afresh.
constexpr std::size_t kRemembered = 512;

using Key = std::tuple<QString, double, double, QString>;

struct Fit {
  QFont font;
  double lineHeight;
};

std::map<Key, Fit>& remembered() {
  static std::map<Key, Fit> fits;
  return fits;
}

std::size_t measured = 0;

Fit measure(const QString& text, QSizeF size, const QString& fontName) {
  ++measured;
  // Resolved once; only the size changes below.
  QFont font = TOLMFontNames::fontWithName(fontName, 0);
  const QFont defaultSized = font;
  int n = 1;
  for (;;) {
    font.setPixelSize(n);
    const QFontMetricsF metrics(font);
    if (metrics.horizontalAdvance(text) > size.width() || metrics.height() > size.height() || n > kLargestSize) {
      --n;
      break;
    }
    ++n;
  }
  if (n > 0) {
    font.setPixelSize(n);
  } else {
    font = defaultSized;  // not even size 1 fits
  }
  return {font, QFontMetricsF(font).height()};
}

}  // namespace

TOLMTextAttributes TOLMTextFitter::bestAttributesForString_size_fontName(const QString& text, QSizeF size,
                                                                         const QString& fontName) {
  // NaN would spoil the ordering of the memory; no box is smaller than empty.
  if (!(size.width() >= 0)) size.setWidth(0);
  if (!(size.height() >= 0)) size.setHeight(0);
  auto& fits = remembered();
  const Key key{text, size.width(), size.height(), fontName};
  auto it = fits.find(key);
  if (it == fits.end()) {
    if (fits.size() >= kRemembered) fits.clear();
    it = fits.emplace(key, measure(text, size, fontName)).first;
  }
  TOLMTextAttributes attributes;
  attributes.font = it->second.font;
  attributes.lineHeight = it->second.lineHeight;
  attributes.alignment = Qt::AlignHCenter;
  return attributes;
}

std::size_t TOLMTextFitter::measuredFitCount() { return measured; }
