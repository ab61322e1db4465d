#pragma once

#include <QColor>
#include <QList>
#include <QWidget>
#include <optional>

class QLabel;
class QToolButton;
class TOLMCalendarMatrix;
class TOLMPreferenceController;

// The calendar's content view, which sits in the ordinary window or in the
// desktop window: the caption with the buttons that step the month and the
// year and open the jump window, the weekday labels (Sunday first) and the
// month grid. In the desktop window it paints the calendar's background
// colour; in the ordinary window the window's own background shows.
class TOLMCalendarView : public QWidget {
  Q_OBJECT
 public:
  // Lays out the grid with its caption, labels and buttons, and hands the
  // grid its caption and labels.
  TOLMCalendarView(TOLMPreferenceController& prefs, TOLMCalendarMatrix* matrix, QWidget* parent = nullptr);
  ~TOLMCalendarView() override;

  // setBackgroundColor: what drawRect paints in the desktop window.
  void setBackgroundColor(const QColor& color);
  const std::optional<QColor>& backgroundColor() const { return color_; }
  // The desktop calendar may be moved and resized.
  bool isDraggable() const;

  TOLMCalendarMatrix* matrix() const { return matrix_; }
  QLabel* caption() const { return caption_; }
  const QList<QLabel*>& weekdayLabels() const { return weekdayLabels_; }
  QToolButton* decrementYearButton() const { return decrementYear_; }
  QToolButton* decrementMonthButton() const { return decrementMonth_; }
  QToolButton* incrementMonthButton() const { return incrementMonth_; }
  QToolButton* incrementYearButton() const { return incrementYear_; }
  QToolButton* jumpButton() const { return jump_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TOLMPreferenceController& prefs_;
  TOLMCalendarMatrix* matrix_;
  std::optional<QColor> color_;
  QLabel* caption_;
  QList<QLabel*> weekdayLabels_;
  QToolButton* decrementYear_;
  QToolButton* decrementMonth_;
  QToolButton* incrementMonth_;
  QToolButton* incrementYear_;
  QToolButton* jump_;
};
