#pragma once

// Walks a window's Tab chain the way the keyboard does: Tab pressed on the
// widget that has the focus, until the focus comes back to where it started.

#include <QApplication>
#include <QList>
#include <QTest>
#include <QWidget>

inline QList<QWidget*> tabChainFrom(QWidget* first, int limit = 64) {
  QWidget* window = first->window();
  window->show();
  window->raise();
  window->activateWindow();
  if (!QTest::qWaitForWindowActive(window)) return {};
  first->setFocus(Qt::TabFocusReason);
  QList<QWidget*> chain;
  for (QWidget* current = QApplication::focusWidget(); current && chain.size() < limit;) {
    chain << current;
    QTest::keyClick(current, Qt::Key_Tab);
    current = QApplication::focusWidget();
    if (current == first) break;
  }
  return chain;
}
