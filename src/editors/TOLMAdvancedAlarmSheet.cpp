/*
 * Builds every widget of the advanced alarm sheet and stores each one in a public member, which
 * the editor later reads, fills and connects; this code connects no signals itself. The
 * constructor works page by page into a tab widget: alarm, dates, weekly, periodic, music and
 * commands. It then adds the autostart note, the hidden problem label and the Cancel and Save row
 * below the tabs. Widgets are owned through Qt parents, and the three list models are parented to
 * the sheet itself. After construction, only showProblem changes what the sheet shows.
 */
#include "editors/TOLMAdvancedAlarmSheet.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QAbstractButton>
#include <QList>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "editors/TOLMAutostartNote.h"
#include "platform/TOLMCellMatrix.h"
#include "platform/TOLMTableDataSourceModel.h"

namespace {

// Sample text shown in each empty date field (fire after, fire before and reference date); it is
// only a placeholder and never becomes the field's value.
const char* const kDatePlaceholder = "07/04/2026 7:30:00";

// A one-column list that the user edits in place.
QTableView* makeListTable(QWidget* parent, TOLMTableDataSourceModel* model, const QString& name) {
  // The table is parented to its page, while its model belongs to the sheet.
  auto* table = new QTableView(parent);
  table->setObjectName(name);
  table->setModel(model);
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->setSelectionMode(QAbstractItemView::SingleSelection);
  // Editing starts only on a double click, the platform edit key or a click on the row already
  // selected, so typing or moving the selection does not open an editor.
  table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                         QAbstractItemView::SelectedClicked);
  // Tab leaves the table for the next widget instead of stepping through cells, since each list
  // has a single column.
  table->setTabKeyNavigation(false);
  table->verticalHeader()->hide();
  table->horizontalHeader()->setStretchLastSection(true);
  return table;
}

// Only the width is capped. No validator is set, so any text can be typed, and parsing the number
// is left to the code that reads the field.
QLineEdit* numberField(QWidget* parent, int width = 56) {
  auto* field = new QLineEdit(parent);
  field->setMaximumWidth(width);
  return field;
}

QHBoxLayout* buttonRow(std::initializer_list<QPushButton*> buttons) {
  auto* row = new QHBoxLayout();
  for (QPushButton* button : buttons) {
    // With auto-default off, a focused page button does not take over Return, so Return keeps
    // going to Save, the sheet's default button.
    button->setAutoDefault(false);
    row->addWidget(button);
  }
  row->addStretch(1);
  return row;
}

}  // namespace

TOLMAdvancedAlarmSheet::TOLMAdvancedAlarmSheet(QWidget* window) : QDialog(window) {
  setObjectName(QStringLiteral("advancedAlarmSheet"));
  setWindowTitle(tr("Alarm"));
  // Window-modal: it blocks input to the alarm window it is a child of, not to the program's other
  // windows.
  setWindowModality(Qt::WindowModal);

  auto* layout = new QVBoxLayout(this);
  tabs = new QTabWidget(this);
  layout->addWidget(tabs);

  // ---- Alarm
  auto* alarmPage = new QWidget(tabs);
  auto* alarmLayout = new QVBoxLayout(alarmPage);
  alarmEnabled = new QCheckBox(tr("Alarm &enabled"), alarmPage);
  alarmLayout->addWidget(alarmEnabled);
  auto* names = new QFormLayout();
  alarmName = new QLineEdit(alarmPage);
  alarmMessage = new QLineEdit(alarmPage);
  names->addRow(tr("&Name:"), alarmName);
  names->addRow(tr("&Message:"), alarmMessage);
  alarmLayout->addLayout(names);
  auto* fireWindow = new QGroupBox(tr("Fire window"), alarmPage);
  auto* windowGrid = new QGridLayout(fireWindow);
  fireAfterEnabled = new QCheckBox(tr("Fire only &after"), fireWindow);
  fireAfterDate = new QLineEdit(fireWindow);
  fireAfterDate->setPlaceholderText(QString::fromLatin1(kDatePlaceholder));
  fireBeforeEnabled = new QCheckBox(tr("Fire only &before"), fireWindow);
  fireBeforeDate = new QLineEdit(fireWindow);
  fireBeforeDate->setPlaceholderText(QString::fromLatin1(kDatePlaceholder));
  windowGrid->addWidget(fireAfterEnabled, 0, 0);
  windowGrid->addWidget(fireAfterDate, 0, 1);
  windowGrid->addWidget(fireBeforeEnabled, 1, 0);
  windowGrid->addWidget(fireBeforeDate, 1, 1);
  windowGrid->setColumnStretch(1, 1);
  alarmLayout->addWidget(fireWindow);
  alarmLayout->addStretch(1);
  tabs->addTab(alarmPage, tr("Alarm"));

  // ---- Dates
  auto* datesPage = new QWidget(tabs);
  auto* datesLayout = new QVBoxLayout(datesPage);
  specificEnabled = new QCheckBox(tr("Fire on these &dates"), datesPage);
  datesLayout->addWidget(specificEnabled);
  specificFireDatesModel =
      new TOLMTableDataSourceModel({QStringLiteral("0")}, {tr("Date and time")}, this);
  specificFireDates = makeListTable(datesPage, specificFireDatesModel, QStringLiteral("specificFireDates"));
  datesLayout->addWidget(specificFireDates);
  addSpecificDateButton = new QPushButton(tr("&Add"), datesPage);
  removeSpecificDateButton = new QPushButton(tr("&Remove"), datesPage);
  datesLayout->addLayout(buttonRow({addSpecificDateButton, removeSpecificDateButton}));
  tabs->addTab(datesPage, tr("Dates"));

  // ---- Weekly
  auto* weeklyPage = new QWidget(tabs);
  auto* weeklyLayout = new QVBoxLayout(weeklyPage);
  setEnabled = new QCheckBox(tr("Fire in these &months, on these days, at these times"), weeklyPage);
  weeklyLayout->addWidget(setEnabled);
  auto* weeklyRow = new QHBoxLayout();
  auto* monthsBox = new QGroupBox(tr("Months"), weeklyPage);
  auto* monthsLayout = new QVBoxLayout(monthsBox);
  // Six rows by two columns. Because the cell order is column-major, January to June fill the
  // first column and July to December the second.
  setMonths = new TOLMCellMatrix(6, 2,
                                 {tr("January"), tr("February"), tr("March"), tr("April"), tr("May"), tr("June"),
                                  tr("July"), tr("August"), tr("September"), tr("October"), tr("November"),
                                  tr("December")},
                                 TOLMCellMatrix::Mode::Switches, monthsBox);
  setMonths->setObjectName(QStringLiteral("setMonths"));
  monthsLayout->addWidget(setMonths);
  monthsLayout->addStretch(1);
  auto* daysBox = new QGroupBox(tr("Days"), weeklyPage);
  auto* daysLayout = new QVBoxLayout(daysBox);
  // One column of seven switches, with Sunday in cell 0 and Saturday in cell 6.
  setDays = new TOLMCellMatrix(7, 1,
                               {tr("Sunday"), tr("Monday"), tr("Tuesday"), tr("Wednesday"), tr("Thursday"),
                                tr("Friday"), tr("Saturday")},
                               TOLMCellMatrix::Mode::Switches, daysBox);
  setDays->setObjectName(QStringLiteral("setDays"));
  daysLayout->addWidget(setDays);
  daysLayout->addStretch(1);
  auto* timesBox = new QGroupBox(tr("Times"), weeklyPage);
  auto* timesLayout = new QVBoxLayout(timesBox);
  setTimesModel = new TOLMTableDataSourceModel({QStringLiteral("0")}, {tr("Time of day")}, this);
  setTimes = makeListTable(timesBox, setTimesModel, QStringLiteral("setTimes"));
  timesLayout->addWidget(setTimes);
  addSetTimeButton = new QPushButton(tr("&Add"), timesBox);
  removeSetTimeButton = new QPushButton(tr("&Remove"), timesBox);
  timesLayout->addLayout(buttonRow({addSetTimeButton, removeSetTimeButton}));
  weeklyRow->addWidget(monthsBox);
  weeklyRow->addWidget(daysBox);
  weeklyRow->addWidget(timesBox, 1);
  weeklyLayout->addLayout(weeklyRow);
  tabs->addTab(weeklyPage, tr("Weekly"));

  // ---- Periodic
  auto* periodicPage = new QWidget(tabs);
  auto* periodicLayout = new QVBoxLayout(periodicPage);
  // Row 0 turns on repeating and row 1 a single firing, each one interval after the reference
  // date.
  fireEnabled = new TOLMCellMatrix(2, 1,
                                   {tr("&Repeat every interval from the reference date"),
                                    tr("Fire &once, one interval after the reference date")},
                                   TOLMCellMatrix::Mode::Switches, periodicPage);
  fireEnabled->setObjectName(QStringLiteral("fireEnabled"));
  periodicLayout->addWidget(fireEnabled);
  auto* reference = new QFormLayout();
  referenceDate = new QLineEdit(periodicPage);
  referenceDate->setPlaceholderText(QString::fromLatin1(kDatePlaceholder));
  reference->addRow(tr("Reference &date:"), referenceDate);
  periodicLayout->addLayout(reference);
  auto* intervalBox = new QGroupBox(tr("Interval"), periodicPage);
  auto* intervalGrid = new QGridLayout(intervalBox);
  // Pointers to the six members let one loop create, label and place each field. Index i is both
  // the unit and the grid column, from Years in column 0 to Seconds in column 5.
  QLineEdit** intervalFields[6] = {&intYears, &intMonths, &intDays, &intHours, &intMinutes, &intSeconds};
  const QString intervalTitles[6] = {tr("Years"), tr("Months"), tr("Days"), tr("Hours"), tr("Minutes"), tr("Seconds")};
  for (int i = 0; i < 6; ++i) {
    *intervalFields[i] = numberField(intervalBox);
    auto* title = new QLabel(intervalTitles[i], intervalBox);
    title->setBuddy(*intervalFields[i]);
    intervalGrid->addWidget(title, 0, i);
    intervalGrid->addWidget(*intervalFields[i], 1, i);
  }
  // Column 6 is empty and takes all spare width, so the six fields stay packed on the left at
  // their capped width.
  intervalGrid->setColumnStretch(6, 1);
  periodicLayout->addWidget(intervalBox);
  periodicLayout->addStretch(1);
  tabs->addTab(periodicPage, tr("Periodic"));

  // ---- Music
  auto* musicPage = new QWidget(tabs);
  auto* musicLayout = new QVBoxLayout(musicPage);
  auto* sources = new QGroupBox(tr("Play"), musicPage);
  auto* sourcesGrid = new QGridLayout(sources);
  // One row per source, in the same order as songLocation and chooseButtons, so matrix row i,
  // location field i and button i all describe one source.
  songEnabler = new TOLMCellMatrix(4, 1,
                                   {tr("Song &file"), tr("&Random song from folder"), tr("&URL"),
                                    tr("Music &library XML")},
                                   TOLMCellMatrix::Mode::AtMostOne, sources);
  songEnabler->setObjectName(QStringLiteral("songEnabler"));
  chooseFileButton = new QPushButton(tr("Choose…"), sources);
  chooseFolderButton = new QPushButton(tr("Choose…"), sources);
  chooseXMLButton = new QPushButton(tr("Choose…"), sources);
  // The URL row (index 2) has no Choose button, so it gets no widget in grid column 2 and no stop
  // for a button in the tab order below.
  QPushButton* chooseButtons[4] = {chooseFileButton, chooseFolderButton, nullptr, chooseXMLButton};
  // The matrix spans grid rows 0 to 3 in column 0, beside the four location fields.
  sourcesGrid->addWidget(songEnabler, 0, 0, 4, 1);
  int rowHeight = chooseFileButton->sizeHint().height();
  for (int i = 0; i < 4; ++i) {
    songLocation[i] = new QLineEdit(sources);
    // rowHeight ends as the tallest of the button and the four fields; for example, a 30-pixel
    // button and 26-pixel fields give 30.
    rowHeight = std::max(rowHeight, songLocation[i]->sizeHint().height());
    sourcesGrid->addWidget(songLocation[i], i, 1);
    if (chooseButtons[i]) {
      chooseButtons[i]->setAutoDefault(false);
      sourcesGrid->addWidget(chooseButtons[i], i, 2);
    }
  }
  // The switches line up with their fields.
  songEnabler->setRowMinimumHeight(rowHeight);
  for (int i = 0; i < 4; ++i) sourcesGrid->setRowMinimumHeight(i, rowHeight);
  sourcesGrid->setColumnStretch(1, 1);
  musicLayout->addWidget(sources);
  auto* timing = new QFormLayout();
  // These two fields are wider than the interval fields: 80 against the default 56.
  musicExpiresAfterXMinutes = numberField(musicPage, 80);
  secondsBetweenSongs = numberField(musicPage, 80);
  timing->addRow(tr("Music stops after (&minutes):"), musicExpiresAfterXMinutes);
  timing->addRow(tr("&Pause between songs (seconds):"), secondsBetweenSongs);
  musicLayout->addLayout(timing);
  musicLayout->addStretch(1);
  tabs->addTab(musicPage, tr("Music"));

  // ---- Commands
  auto* commandsPage = new QWidget(tabs);
  auto* commandsLayout = new QVBoxLayout(commandsPage);
  launchScripts = new QCheckBox(tr("&Launch these commands when the alarm fires"), commandsPage);
  commandsLayout->addWidget(launchScripts);
  scriptsModel = new TOLMTableDataSourceModel({QStringLiteral("0")}, {tr("Command")}, this);
  scripts = makeListTable(commandsPage, scriptsModel, QStringLiteral("scripts"));
  commandsLayout->addWidget(scripts);
  // Each page's buttons have letters of their own; a hidden page's letters do nothing.
  addCommandButton = new QPushButton(tr("&Add"), commandsPage);
  removeScriptButton = new QPushButton(tr("&Remove"), commandsPage);
  customScriptButton = new QPushButton(tr("R&eady-Made…"), commandsPage);
  chooseAScriptButton = new QPushButton(tr("&Script File…"), commandsPage);
  commandsLayout->addLayout(buttonRow({addCommandButton, removeScriptButton, customScriptButton, chooseAScriptButton}));
  tabs->addTab(commandsPage, tr("Commands"));

  // ---- Below the pages
  autostartNote = new TOLMAutostartNote(this);
  layout->addWidget(autostartNote);

  // The label stays hidden until showProblem gets a non-empty text.
  problem = new QLabel(this);
  problem->setObjectName(QStringLiteral("problem"));
  problem->setWordWrap(true);
  problem->setStyleSheet(QStringLiteral("color: #b00020;"));
  problem->hide();
  layout->addWidget(problem);

  auto* buttons = new QHBoxLayout();
  cancelButton = new QPushButton(tr("Cancel"), this);
  saveButton = new QPushButton(tr("Save"), this);
  // Save is the default button: Return anywhere in the sheet presses it, unless the focused widget
  // handles the key itself.
  saveButton->setDefault(true);
  buttons->addStretch(1);
  buttons->addWidget(cancelButton);
  buttons->addWidget(saveButton);
  layout->addLayout(buttons);

  // On the music page Tab goes along each source's row: its switch, its location, its Choose button.
  QList<QWidget*> musicOrder;
  // Each source adds its switch cell and its field, plus its button when it has one. Since the URL
  // row has no button, the list ends up with 4 + 4 + 3 + 2 = 13 widgets.
  for (int i = 0; i < 4; ++i) {
    musicOrder << songEnabler->cellAtRow_column(i, 0) << songLocation[i];
    if (chooseButtons[i]) musicOrder << chooseButtons[i];
  }
  musicOrder << musicExpiresAfterXMinutes << secondsBetweenSongs;
  // Chaining each pair in turn sets the whole order: 13 widgets give 12 setTabOrder calls, from
  // the first switch to the pause field.
  for (qsizetype i = 1; i < musicOrder.size(); ++i) setTabOrder(musicOrder[i - 1], musicOrder[i]);

  resize(680, 480);
}

void TOLMAdvancedAlarmSheet::showProblem(const QString& text) {
  problem->setText(text);
  // Visibility follows the text, so a message stays on screen until the next call replaces it or
  // clears it with an empty string.
  problem->setVisible(!text.isEmpty());
}
