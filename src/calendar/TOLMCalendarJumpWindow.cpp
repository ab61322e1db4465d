/*
 * Builds a small dialog for picking a month and a year. The month is a combo box filled from
 * monthForNumber for 1 through 12, so item index 0 is month 1, and the year is free text. Cancel
 * and Jump buttons sit beneath them.
 */
#include "calendar/TOLMCalendarJumpWindow.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "dates/TOLMDate.h"

TOLMCalendarJumpWindow::TOLMCalendarJumpWindow(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("jumpWindow"));
  setWindowTitle(tr("Jump to Month"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout();
  monthJump_ = new QComboBox(this);
  monthJump_->setObjectName(QStringLiteral("monthJump"));
  for (int month = 1; month <= 12; ++month) monthJump_->addItem(QString::fromStdString(monthForNumber(month)));
  yearJump_ = new QLineEdit(this);
  yearJump_->setObjectName(QStringLiteral("yearJump"));
  form->addRow(tr("&Month:"), monthJump_);
  form->addRow(tr("&Year:"), yearJump_);
  layout->addLayout(form);
  auto* buttons = new QHBoxLayout();
  cancelButton_ = new QPushButton(QStringLiteral("Cancel"), this);
  jumpButton_ = new QPushButton(QStringLiteral("Jump"), this);
  cancelButton_->setAutoDefault(false);
  // Jump is the default button, so Enter in the year field presses it. Turning off Cancel's
  // auto-default keeps it from taking that role when it has focus.
  jumpButton_->setDefault(true);
  buttons->addStretch(1);
  buttons->addWidget(cancelButton_);
  buttons->addWidget(jumpButton_);
  layout->addLayout(buttons);
}
