#pragma once

#include <QColor>
#include <QWidget>

// The ordinary, titled calendar window. It is translucent: its background
// colour (with the calendar's background opacity) is painted under its
// content, so with a compositor the desktop may show through.
class TOLMCalendarWindow : public QWidget {
  Q_OBJECT
 public:
  explicit TOLMCalendarWindow(QWidget* parent = nullptr);

  // setContentView: the view fills the window.
  void setContentView(QWidget* view);
  QWidget* contentView() const { return contentView_; }
  // makeKeyAndOrderFront:
  void makeKeyAndOrderFront();
  // setBackgroundColor:
  void setBackgroundColor(const QColor& color);
  const QColor& backgroundColor() const { return color_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QWidget* contentView_ = nullptr;
  QColor color_ = Qt::transparent;
};
