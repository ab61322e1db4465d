/*
 * Builds the kitchen timer's window around a view the caller supplies. The view fills the top and
 * takes all extra height. A row beneath it holds a captioned stepper for hours, minutes and
 * seconds, then a stretch, then Reset and Start. The layout is activated and the tab order set
 * before the five controls are handed to the view, so the view already has its real size and its
 * neighbours in place when it receives them.
 */
#include "timers/TOLMKitchenTimerWindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "timers/TOLMKitchenTimerView.h"

namespace {

// Each stepper's range runs from 0 to the given maximum. The constructor passes 999 for hours and
// 59 for minutes and seconds, so a countdown can run to 999:59:59.
QSpinBox* stepper(int maximum) {
  auto* box = new QSpinBox;
  box->setRange(0, maximum);
  box->setAlignment(Qt::AlignRight);
  return box;
}

}  // namespace

TOLMKitchenTimerWindow::TOLMKitchenTimerWindow(TOLMKitchenTimerView* view, QWidget* parent)
    : QWidget(parent, Qt::Window),
      view_(view),
      hourInc_(stepper(999)),
      minInc_(stepper(59)),
      secInc_(stepper(59)),
      startStop_(new QPushButton(QStringLiteral("Start"))),
      reset_(new QPushButton(QStringLiteral("Reset"))) {
  setWindowTitle(QStringLiteral("Kitchen Timer"));
  view_->setMinimumSize(240, 80);

  auto* controls = new QHBoxLayout;
  // Each caption is made the buddy of its stepper, so keyboard focus moves from a caption to its
  // field.
  for (auto [label, box] : {std::pair{"Hours", hourInc_}, std::pair{"Minutes", minInc_}, std::pair{"Seconds", secInc_}}) {
    auto* caption = new QLabel(QString::fromLatin1(label));
    caption->setBuddy(box);
    controls->addWidget(caption);
    controls->addWidget(box);
  }
  controls->addStretch(1);
  controls->addWidget(reset_);
  controls->addWidget(startStop_);
  // Start is the default button, so pressing Return in the window starts or stops the countdown.
  startStop_->setDefault(true);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(view_, 1);
  layout->addLayout(controls);
  resize(420, 170);
  // The view has its real size before the first set-up fits the digits to it.
  layout->activate();

  // Keyboard order: the three fields, then Start, then Reset.
  setTabOrder(hourInc_, minInc_);
  setTabOrder(minInc_, secInc_);
  setTabOrder(secInc_, startStop_);
  setTabOrder(startStop_, reset_);

  // The header says each setter connects its control to its action, so the view drives these
  // widgets from here on while the window keeps its own pointers for its getters.
  view_->setHourInc(hourInc_);
  view_->setMinInc(minInc_);
  view_->setSecInc(secInc_);
  view_->setStartStop(startStop_);
  view_->setReset(reset_);
}

TOLMKitchenTimerWindow::~TOLMKitchenTimerWindow() = default;
