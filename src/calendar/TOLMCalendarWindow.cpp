/*
 * Provides the titled top-level calendar window. It holds one content view in a margin-free layout
 * and paints its own background colour, with the colour's alpha, beneath that view.
 */
#include "calendar/TOLMCalendarWindow.h"

#include <QPainter>
#include <QVBoxLayout>

#include "calendar/TOLMContentViewSwap.h"

TOLMCalendarWindow::TOLMCalendarWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("calendarWindow"));
  setWindowTitle(tr("Calendar"));
  // Translucency lets the alpha of the colour painted below reach the screen.
  setAttribute(Qt::WA_TranslucentBackground);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  resize(301, 246);
}

void TOLMCalendarWindow::setContentView(QWidget* view) { TOLMSwapContentView(*this, contentView_, view); }

void TOLMCalendarWindow::makeKeyAndOrderFront() {
  show();
  raise();
  activateWindow();
}

void TOLMCalendarWindow::setBackgroundColor(const QColor& color) {
  color_ = color;
  update();
}

void TOLMCalendarWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  // Source mode stores the colour's alpha as it is, so a partly transparent colour is not blended
  // with stale pixels.
  painter.fillRect(rect(), color_);
}
