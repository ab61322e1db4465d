/*
 * Replaces a window's single content view. It removes the old view only if that view is still a
 * child of this window.
 */
#include "calendar/TOLMContentViewSwap.h"

#include <QLayout>
#include <QWidget>

void TOLMSwapContentView(QWidget& window, QWidget*& current, QWidget* view) {
  if (view == current) return;
  // If current has already moved into another window, it is left alone there.
  if (current && current->parentWidget() == &window) {
    window.layout()->removeWidget(current);
    current->setParent(nullptr);
  }
  current = view;
  if (view) {
    window.layout()->addWidget(view);
    // Shown explicitly, because a widget taken from another parent may still be hidden.
    view->show();
  }
}
