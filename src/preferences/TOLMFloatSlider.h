#pragma once

#include <QSlider>
#include <QString>
#include <functional>

class QLabel;

// A horizontal slider over floats: QSlider counts whole positions, so a float
// is the position divided by stepsPerUnit (100 gives a resolution of 0.01).
// Values set are rounded to the nearest position and kept within the limits.
class TOLMFloatSlider : public QSlider {
  Q_OBJECT
 public:
  TOLMFloatSlider(double low, double high, int stepsPerUnit, QWidget* parent = nullptr);

  int stepsPerUnit() const { return stepsPerUnit_; }
  double minValue() const;
  double maxValue() const;
  void setMinValue(double low);
  void setMaxValue(double high);

  double floatValue() const;
  void setFloatValue(double value);
  // The float value truncated to a whole number.
  int intValue() const;
  void setIntValue(int value);

  // A label that shows the value, kept current however the value changes
  // (also while the slider's signals are blocked).
  using Formatter = std::function<QString(double value)>;
  void setValueLabel(QLabel* label, Formatter format);

 signals:
  // The value changed, by the user or by a call.
  void floatValueChanged(double value);

 protected:
  void sliderChange(SliderChange change) override;

 private:
  int positionFor(double value) const;
  void showValue();

  int stepsPerUnit_;
  QLabel* valueLabel_ = nullptr;
  Formatter format_;
};
