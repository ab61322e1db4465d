/*
 * A standalone window holding only a text browser, which fills it edge to edge.
 */
#include "shell/TOLMHelpWindow.h"

#include <QKeyEvent>
#include <QTextBrowser>
#include <QVBoxLayout>

// The Qt::Window flag keeps it a separate top-level window even when it has a parent.
TOLMHelpWindow::TOLMHelpWindow(QWidget* parent) : QWidget(parent, Qt::Window), helpView_(new QTextBrowser(this)) {
  setObjectName(QStringLiteral("helpWindow"));
  setWindowTitle(QStringLiteral("Vekkaro Help"));
  helpView_->setObjectName(QStringLiteral("helpView"));
  // Links open in the desktop's browser instead of replacing the help text.
  helpView_->setOpenExternalLinks(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(helpView_);
  resize(560, 640);
}

void TOLMHelpWindow::keyPressEvent(QKeyEvent* event) {
  // The browser passes on the keys it does not use, Escape among them.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}
