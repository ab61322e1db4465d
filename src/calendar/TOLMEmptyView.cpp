/*
 * Provides an empty widget whose paint clears its area to full transparency.
 */
#include "calendar/TOLMEmptyView.h"

#include <QPainter>

TOLMEmptyView::TOLMEmptyView(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("calendarPlaceHolder"));
}

void TOLMEmptyView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  // Source mode with a transparent colour clears the pixels rather than painting nothing over
  // them.
  painter.fillRect(rect(), Qt::transparent);
}
