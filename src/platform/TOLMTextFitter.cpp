#include "platform/TOLMTextFitter.h"

#include <QFontMetricsF>
#include <algorithm>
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
  const auto fits = [&](int n) {
    font.setPixelSize(n);
    const QFontMetricsF metrics(font);
    return metrics.horizontalAdvance(text) <= size.width() && metrics.height() <= size.height();
  };
  // A text's extent grows with its size, so the largest size that fits is
  // found by doubling past it and halving back: a dozen or so sizes measured
  // (each a font engine to load) instead of every size up to a large clock's.
  int n = 0;
  if (fits(1)) {
    int fitting = 1;
    int tooLarge = 2;
    while (tooLarge <= kLargestSize && fits(tooLarge)) {
      fitting = tooLarge;
      tooLarge *= 2;
    }
    tooLarge = std::min(tooLarge, kLargestSize + 1);
    while (tooLarge - fitting > 1) {
      const int middle = fitting + (tooLarge - fitting) / 2;
      (fits(middle) ? fitting : tooLarge) = middle;
    }
    n = fitting;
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
