/*
 * Builds the simple alarm sheet's widgets and lays them out top to bottom: the enabled switch,
 * then name, message and time, the seven weekday boxes, the four music rows, the expiry field, the
 * autostart note, the hidden problem label and the buttons. The widgets are public members that
 * TOLMSimpleAlarmCreator reads and writes directly. The sheet itself only keeps the music sources
 * to one ticked row and shows or hides the problem text.
 */
#include "editors/TOLMSimpleAlarmSheet.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "editors/TOLMAutostartNote.h"

TOLMSimpleAlarmSheet::TOLMSimpleAlarmSheet(QWidget* window) : QDialog(window) {
  setObjectName(QStringLiteral("simpleAlarmSheet"));
  setWindowTitle(tr("Alarm"));
  // Window-modal: the sheet blocks only the alarm window, and with open() the caller's code goes
  // on running.
  setWindowModality(Qt::WindowModal);

  auto* layout = new QVBoxLayout(this);

  alarmIsEnabled = new QCheckBox(tr("Alarm &enabled"), this);
  layout->addWidget(alarmIsEnabled);

  auto* form = new QFormLayout();
  name = new QLineEdit(this);
  message = new QLineEdit(this);
  timeOfDay = new QLineEdit(this);
  timeOfDay->setPlaceholderText(QStringLiteral("07:00:00"));
  form->addRow(tr("&Name:"), name);
  form->addRow(tr("&Message:"), message);
  form->addRow(tr("&Time of day:"), timeOfDay);
  layout->addLayout(form);

  auto* dayRow = new QHBoxLayout();
  const char* dayTitles[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  for (int i = 0; i < 7; ++i) {
    // The index follows dayTitles, Sunday first, which matches the record's day order.
    days[i] = new QCheckBox(tr(dayTitles[i]), this);
    dayRow->addWidget(days[i]);
  }
  layout->addLayout(dayRow);

  auto* music = new QGroupBox(tr("Music"), this);
  auto* grid = new QGridLayout(music);
  const char* sourceTitles[4] = {"Song &file", "&Random song from folder", "&URL", "Music &library XML"};
  for (int i = 0; i < 4; ++i) {
    musicSelector[i] = new QCheckBox(tr(sourceTitles[i]), music);
    musicSelection[i] = new QLineEdit(music);
    grid->addWidget(musicSelector[i], i, 0);
    grid->addWidget(musicSelection[i], i, 1);
    // Turning one source on turns the others off, as the record does.
    connect(musicSelector[i], &QCheckBox::toggled, this, [this, i](bool on) {
      // Unticking the other rows fires their toggled(false), which returns here at once, so the
      // rule does not recurse; ticks set under a QSignalBlocker skip it entirely.
      if (!on) return;
      for (int other = 0; other < 4; ++other) {
        if (other != i) musicSelector[other]->setChecked(false);
      }
    });
  }
  chooseFileButton = new QPushButton(tr("Choose…"), music);
  chooseFolderButton = new QPushButton(tr("Choose…"), music);
  chooseXMLButton = new QPushButton(tr("Choose…"), music);
  grid->addWidget(chooseFileButton, 0, 2);
  grid->addWidget(chooseFolderButton, 1, 2);
  // The choosers sit in column 2 of rows 0, 1 and 3; row 2, the URL, is typed by hand.
  grid->addWidget(chooseXMLButton, 3, 2);
  grid->setColumnStretch(1, 1);
  layout->addWidget(music);

  auto* expiry = new QHBoxLayout();
  alarmExpirationTime = new QLineEdit(this);
  alarmExpirationTime->setMaximumWidth(80);
  auto* expiryLabel = new QLabel(tr("Music stops &after"), this);
  // The buddy makes the label's Alt+A shortcut move focus to the field.
  expiryLabel->setBuddy(alarmExpirationTime);
  expiry->addWidget(expiryLabel);
  expiry->addWidget(alarmExpirationTime);
  expiry->addWidget(new QLabel(tr("minutes"), this));
  expiry->addStretch(1);
  layout->addLayout(expiry);

  autostartNote = new TOLMAutostartNote(this);
  layout->addWidget(autostartNote);

  problem = new QLabel(this);
  problem->setObjectName(QStringLiteral("problem"));
  problem->setWordWrap(true);
  problem->setStyleSheet(QStringLiteral("color: #b00020;"));
  // Hidden until showProblem gets non-empty text, so an empty message takes up no room.
  problem->hide();
  layout->addWidget(problem);

  auto* buttons = new QHBoxLayout();
  cancelButton = new QPushButton(tr("Cancel"), this);
  saveButton = new QPushButton(tr("Save"), this);
  // As the default button, Save is triggered by Return in a line edit, which runs the checks in
  // saveAlarm.
  saveButton->setDefault(true);
  buttons->addStretch(1);
  buttons->addWidget(cancelButton);
  buttons->addWidget(saveButton);
  layout->addLayout(buttons);

  // Tab follows the layout: each source's switch, its location, its Choose button.
  QList<QWidget*> order{alarmIsEnabled, name, message, timeOfDay};
  for (QCheckBox* day : days) order << day;
  // The nullptr keeps the URL row lined up with the others while adding no button to the order.
  QPushButton* chooseButtons[4] = {chooseFileButton, chooseFolderButton, nullptr, chooseXMLButton};
  for (int i = 0; i < 4; ++i) {
    order << musicSelector[i] << musicSelection[i];
    if (chooseButtons[i]) order << chooseButtons[i];
  }
  order << alarmExpirationTime << cancelButton << saveButton;
  // setTabOrder links neighbours in pairs, so the chain runs from the enabled switch through to
  // Save.
  for (qsizetype i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
}

void TOLMSimpleAlarmSheet::showProblem(const QString& text) {
  problem->setText(text);
  problem->setVisible(!text.isEmpty());
}
