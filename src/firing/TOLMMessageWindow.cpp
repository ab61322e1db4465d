/*
 * Builds the alarm message window's widgets and layout and hands them out through accessors; it
 * holds no alarm logic of its own. A read-only plain-text log fills the top, a snooze status line
 * under it stays hidden until it has text, and a bottom row holds read-only volume and speed
 * fields followed by Clear, Snooze and Stop. Each widget gets an object name, by which findChild
 * can look it up.
 */
#include "firing/TOLMMessageWindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// Display only: with no focus policy it takes neither Tab nor click focus, and it is capped at 60
// pixels and right-aligned to show a short number.
QLineEdit* readOnlyField(const QString& name) {
  auto* field = new QLineEdit;
  field->setObjectName(name);
  field->setReadOnly(true);
  field->setFocusPolicy(Qt::NoFocus);
  field->setAlignment(Qt::AlignRight);
  field->setMaximumWidth(60);
  return field;
}

}  // namespace

TOLMMessageWindow::TOLMMessageWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("alarmMessagesWindow"));
  setWindowTitle(QStringLiteral("Alarm Messages"));
  resize(420, 260);

  alarmMessages_ = new QTextEdit;
  alarmMessages_->setObjectName(QStringLiteral("alarmMessages"));
  alarmMessages_->setReadOnly(true);
  alarmMessages_->setAcceptRichText(false);

  snoozeStatus_ = new QLabel;
  snoozeStatus_->setObjectName(QStringLiteral("snoozeStatus"));
  snoozeStatus_->setWordWrap(true);
  snoozeStatus_->hide();

  volPercent_ = readOnlyField(QStringLiteral("volPercent"));
  speedPercent_ = readOnlyField(QStringLiteral("speedPercent"));

  snooze_ = new QPushButton(QStringLiteral("&Snooze"));
  snooze_->setObjectName(QStringLiteral("snooze"));
  stop_ = new QPushButton(QStringLiteral("S&top"));
  stop_->setObjectName(QStringLiteral("killAlarms"));
  clear_ = new QPushButton(QStringLiteral("&Clear"));
  clear_->setObjectName(QStringLiteral("clearLog"));
  snooze_->setDefault(true);

  auto* controls = new QHBoxLayout;
  controls->addWidget(new QLabel(QStringLiteral("Volume:")));
  controls->addWidget(volPercent_);
  controls->addWidget(new QLabel(QStringLiteral("%")));
  controls->addSpacing(12);
  controls->addWidget(new QLabel(QStringLiteral("Speed:")));
  controls->addWidget(speedPercent_);
  controls->addStretch(1);
  controls->addWidget(clear_);
  controls->addWidget(snooze_);
  controls->addWidget(stop_);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(alarmMessages_, 1);
  layout->addWidget(snoozeStatus_);
  layout->addLayout(controls);

  // Tab goes from the log through the buttons as they stand.
  setTabOrder(alarmMessages_, clear_);
  setTabOrder(clear_, snooze_);
  setTabOrder(snooze_, stop_);
}

void TOLMMessageWindow::makeKeyAndOrderFront() {
  // A minimized window is restored first, since show() alone would leave it minimized; raise and
  // activateWindow then bring it forward with the keyboard focus.
  if (isMinimized()) showNormal();
  show();
  raise();
  activateWindow();
}

void TOLMMessageWindow::setSnoozeStatus(const QString& text) {
  snoozeStatus_->setText(text);
  // Hiding the empty label also frees its space in the layout, so the log grows into it.
  snoozeStatus_->setVisible(!text.isEmpty());
}

QString TOLMMessageWindow::snoozeStatus() const { return snoozeStatus_->text(); }
