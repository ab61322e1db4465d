/*
 * Maps doubles onto QSlider's integer positions by multiplying by stepsPerUnit and rounding, and
 * back by dividing. Every value setter goes through positionFor, and every change, however made,
 * reaches sliderChange, which refreshes the optional value label.
 */
#include "preferences/TOLMFloatSlider.h"

#include <QLabel>
#include <algorithm>
#include <cmath>
#include <limits>

TOLMFloatSlider::TOLMFloatSlider(double low, double high, int stepsPerUnit, QWidget* parent)
    : QSlider(Qt::Horizontal, parent), stepsPerUnit_(std::max(stepsPerUnit, 1)) {
  // With low 0.5, high 2 and 100 steps per unit, the positions run from 50 to 200, and the page
  // step below is 15.
  setRange(positionFor(low), positionFor(high));
  setSingleStep(1);
  setPageStep(std::max(1, (maximum() - minimum()) / 10));
  connect(this, &QSlider::valueChanged, this, [this] { emit floatValueChanged(floatValue()); });
}

int TOLMFloatSlider::positionFor(double value) const {
  // NaN and infinities give the current minimum; in the constructor that is still QSlider's
  // default of 0.
  if (!std::isfinite(value)) return minimum();
  const double position = std::round(value * stepsPerUnit_);
  constexpr double kLimit = std::numeric_limits<int>::max() / 2;
  return static_cast<int>(std::clamp(position, -kLimit, kLimit));
}

double TOLMFloatSlider::minValue() const { return static_cast<double>(minimum()) / stepsPerUnit_; }
double TOLMFloatSlider::maxValue() const { return static_cast<double>(maximum()) / stepsPerUnit_; }
void TOLMFloatSlider::setMinValue(double low) { setMinimum(positionFor(low)); }
void TOLMFloatSlider::setMaxValue(double high) { setMaximum(positionFor(high)); }

double TOLMFloatSlider::floatValue() const { return static_cast<double>(value()) / stepsPerUnit_; }
void TOLMFloatSlider::setFloatValue(double value) { setValue(positionFor(value)); }
// Truncates toward zero: 2.7 gives 2 and -1.7 gives -1.
int TOLMFloatSlider::intValue() const { return static_cast<int>(std::trunc(floatValue())); }
void TOLMFloatSlider::setIntValue(int value) { setFloatValue(value); }

void TOLMFloatSlider::setValueLabel(QLabel* label, Formatter format) {
  valueLabel_ = label;
  format_ = std::move(format);
  showValue();
}

// QSlider calls this even while signals are blocked, so the label follows changes that
// valueChanged would not report.
void TOLMFloatSlider::sliderChange(SliderChange change) {
  QSlider::sliderChange(change);
  showValue();
}

void TOLMFloatSlider::showValue() {
  if (valueLabel_ && format_) valueLabel_->setText(format_(floatValue()));
}
