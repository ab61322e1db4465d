/*
 * Lays out the stopwatch window around a given view and wires its buttons to it. The layout
 * reparents the view and both buttons into this window.
 */
#include "timers/TOLMCountdownTimerWindow.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "timers/TOLMCountdownTimerView.h"

TOLMCountdownTimerWindow::TOLMCountdownTimerWindow(TOLMCountdownTimerView* view, QWidget* parent)
    : QWidget(parent, Qt::Window),
      view_(view),
      startStop_(new QPushButton(QStringLiteral("Start"))),
      reset_(new QPushButton(QStringLiteral("Reset"))) {
  setWindowTitle(QStringLiteral("Stopwatch"));
  view_->setMinimumSize(240, 80);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(reset_);
  buttons->addWidget(startStop_);
  startStop_->setDefault(true);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(view_, 1);
  layout->addLayout(buttons);
  resize(420, 160);
  // The view has its real size before the first set-up fits the digits to it.
  layout->activate();

  // Start/Stop comes before Reset in the tab order, although Reset is placed to its left.
  setTabOrder(startStop_, reset_);

  // Connected last, once the buttons sit in the window. The view keeps them as outlets so it can
  // relabel and enable them.
  view_->setStartStop(startStop_);
  view_->setReset(reset_);
}

TOLMCountdownTimerWindow::~TOLMCountdownTimerWindow() = default;
