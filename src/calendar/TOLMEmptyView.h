#pragma once

#include <QWidget>

// The content of whichever calendar window does not hold the calendar: it
// draws nothing, so a translucent window stays clear.
class TOLMEmptyView : public QWidget {
  Q_OBJECT
 public:
  explicit TOLMEmptyView(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};
