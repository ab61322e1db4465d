/*
 * Runs the advanced alarm sheet from opening to result. The constructor wires each button to a
 * handler and gives the tables their data sources; makeNewAlarmForRequestor and
 * editAlarm_requestor fill the sheet from an alarm and open it, remembering the requestor and the
 * edited alarm. Save checks the three date fields with findProblem and only then accepts; every
 * way of closing the sheet reaches sheetDidEnd, which hands the result and that alarm back to the
 * requestor once. getAlarmData reads the sheet into a fresh alarm, and the choose helpers fill the
 * song locations through an open-panel runner.
 */
#include "editors/TOLMAdvancedAlarmCreator.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <algorithm>
#include <utility>

#include "alarms/TOLMAlarm.h"
#include "alarms/TOLMAlarmSheetRequestor.h"
#include "dates/TOLMDate.h"
#include "editors/TOLMAdvancedAlarmSheet.h"
#include "editors/TOLMCustomScriptBuilder.h"
#include "editors/TOLMEditorTable.h"
#include "editors/TOLMSheetFields.h"
#include "platform/TOLMCellMatrix.h"
#include "platform/TOLMTableDataSourceModel.h"
#include "shell/TOLMSystemBeep.h"

namespace {

QString text(const std::string& value) { return QString::fromStdString(value); }

// The page of the sheet's tabs that holds the widget.
void showPageOf(QTabWidget* tabs, QWidget* field) {
  // The first tab page that contains the field is shown; when no page contains it the current page
  // stays.
  for (int page = 0; page < tabs->count(); ++page) {
    if (tabs->widget(page)->isAncestorOf(field)) {
      tabs->setCurrentIndex(page);
      return;
    }
  }
}

}  // namespace

// sheet_ and systemBeep_ exist before the body runs, since setUpAlarmEditor uses both; builder_ is
// made afterwards and so is only usable once construction ends.
TOLMAdvancedAlarmCreator::TOLMAdvancedAlarmCreator(QWidget* window)
    : window_(window), sheet_(new TOLMAdvancedAlarmSheet(window)), systemBeep_(std::make_unique<TOLMSystemBeep>()) {
  setUpAlarmEditor();
  TOLMAdvancedAlarmSheet* sheet = sheet_;
  builder_ = std::make_unique<TOLMCustomScriptBuilder>(sheet, scriptDataSource_, sheet->scripts);
  // Adding a command is asking for it to run: a command left unlaunched was saved silent.
  builder_->setCommandAdded([sheet] { sheet->launchScripts->setChecked(true); });

  // The sheet is the connection's context object, so these connections go away when the sheet is
  // destroyed.
  const auto on = [sheet](QPushButton* button, auto action) {
    QObject::connect(button, &QPushButton::clicked, sheet, action);
  };
  on(sheet->saveButton, [this] { saveAlarm(); });
  on(sheet->cancelButton, [this] { cancelAlarm(); });
  on(sheet->chooseFileButton, [this] { findSingleMusicFile(); });
  on(sheet->chooseFolderButton, [this] { findMusicFolder(); });
  on(sheet->chooseXMLButton, [this] { findXMLFile(); });
  on(sheet->addSpecificDateButton, [this] { addSpecificDate(); });
  on(sheet->removeSpecificDateButton, [this] { removeSpecificDate(); });
  on(sheet->addSetTimeButton, [this] { addSetTime(); });
  on(sheet->removeSetTimeButton, [this] { removeSetTime(); });
  on(sheet->addCommandButton, [this] { addCommand(); });
  on(sheet->removeScriptButton, [this] { removeScript(); });
  on(sheet->customScriptButton, [this] { customScript(); });
  on(sheet->chooseAScriptButton, [this] { chooseAScript(); });
  // Escape and the close box end the sheet too; every ending goes through here.
  QObject::connect(sheet, &QDialog::finished, sheet, [this](int result) { sheetDidEnd(result); });
}

TOLMAdvancedAlarmCreator::~TOLMAdvancedAlarmCreator() {
  // The builder was built on the sheet and its scripts table, so it is released before the sheet
  // is deleted.
  builder_.reset();
  if (sheet_) {
    // Cleared first, so any sheetDidEnd reached while the sheet is torn down reports to no
    // requestor.
    requestor_ = nullptr;
    delete sheet_.data();
  }
}

// The editor has nothing to load at launch, so its tables get their data
// sources as soon as the sheet exists.
void TOLMAdvancedAlarmCreator::setUpAlarmEditor() {
  // The data sources are members of this object, so the models keep pointing into it for its whole
  // life.
  sheet_->setTimesModel->setDataSource(&setDataSource_);
  sheet_->scriptsModel->setDataSource(&scriptDataSource_);
  sheet_->specificFireDatesModel->setDataSource(&specificDataSource_);
  // The system beep is the default; setBeep can give both date tables another one later.
  setBeep(systemBeep_.get());
}

void TOLMAdvancedAlarmCreator::setOpenPanel(TOLMOpenPanel::Runner runner) {
  // A copy is kept for the music choosers and the original moves on to the script builder, so both
  // use the same panel.
  openPanel_ = runner;
  builder_->setOpenPanel(std::move(runner));
}

void TOLMAdvancedAlarmCreator::setBeep(TOLMBeep* beep) {
  specificDataSource_.setBeep(beep);
  setDataSource_.setBeep(beep);
}

void TOLMAdvancedAlarmCreator::setInterpreters(TOLMCommandLines::Interpreters interpreters) {
  builder_->setInterpreters(std::move(interpreters));
}

// ---- the sheet's life

void TOLMAdvancedAlarmCreator::makeNewAlarmForRequestor(TOLMAlarmSheetRequestor* requestor) {
  // An open sheet is only raised: the edit in progress is kept and this request, with its
  // requestor, is dropped.
  if (sheet_->isVisible()) {
    sheet_->raise();
    return;
  }
  setUpSheetWithAlarmData(TOLMAlarm());
  beginSheet(requestor, nullptr);
}

void TOLMAdvancedAlarmCreator::editAlarm_requestor(const std::shared_ptr<TOLMAlarm>& alarm,
                                                   TOLMAlarmSheetRequestor* requestor) {
  // A null alarm is ignored without raising or opening anything.
  if (!alarm) return;
  if (sheet_->isVisible()) {
    sheet_->raise();
    return;
  }
  setUpSheetWithAlarmData(*alarm);
  // The edited alarm travels as the context and comes back to the requestor in sheetDidEnd; a new
  // alarm has a null context.
  beginSheet(requestor, alarm);
}

void TOLMAdvancedAlarmCreator::beginSheet(TOLMAlarmSheetRequestor* requestor, std::shared_ptr<TOLMAlarm> context) {
  requestor_ = requestor;
  context_ = std::move(context);
  // A problem left from the previous session is cleared; open returns at once, and the result
  // arrives later through finished and sheetDidEnd.
  sheet_->showProblem(QString());
  sheet_->open();
  sheet_->alarmName->setFocus();
}

void TOLMAdvancedAlarmCreator::sheetDidEnd(int returnCode) {
  // Both are cleared before the callback, so a requestor that opens the sheet again from inside it
  // keeps its new state, and a second finished reports nothing.
  TOLMAlarmSheetRequestor* requestor = std::exchange(requestor_, nullptr);
  std::shared_ptr<TOLMAlarm> context = std::exchange(context_, nullptr);
  if (requestor) {
    // Only Accepted maps to 1; Cancel, Escape and the close box all give 0.
    requestor->alarmSheetDidEnd_returnCode_contextInfo(sheet_, returnCode == QDialog::Accepted ? 1 : 0, context);
  }
}

void TOLMAdvancedAlarmCreator::saveAlarm(QObject*) {
  // With a problem the sheet stays open: the message shows, the field's tab comes forward and a
  // line edit's text is selected so typing replaces it.
  if (const auto problem = findProblem()) {
    sheet_->showProblem(problem->text);
    showPageOf(sheet_->tabs, problem->field);
    problem->field->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(problem->field)) edit->selectAll();
    return;
  }
  sheet_->showProblem(QString());
  // done emits finished, which leads to sheetDidEnd with Accepted.
  sheet_->done(QDialog::Accepted);
}

void TOLMAdvancedAlarmCreator::cancelAlarm(QObject*) { sheet_->done(QDialog::Rejected); }

std::optional<QString> TOLMAdvancedAlarmCreator::problemWithSheet() const {
  const auto problem = findProblem();
  if (!problem) return std::nullopt;
  return problem->text;
}

// A date field the parser cannot read would be saved as the all-zero date, and
// the alarm would silently never fire (or fire at once). An empty field is no date.
std::optional<TOLMAdvancedAlarmCreator::Problem> TOLMAdvancedAlarmCreator::findProblem() const {
  // The fields are checked in this order and only the first bad one is reported; an empty field
  // (no value) and a readable date both pass.
  const TOLMAdvancedAlarmSheet& sheet = *sheet_;
  const struct {
    QLineEdit* field;
    QString name;
  } dateFields[] = {{sheet.fireAfterDate, QObject::tr("Fire only after")},
                    {sheet.fireBeforeDate, QObject::tr("Fire only before")},
                    {sheet.referenceDate, QObject::tr("Reference date")}};
  for (const auto& date : dateFields) {
    const auto value = TOLMSheetFields::dateForText(date.field->text());
    if (!value || !TOLMSheetFields::isUnreadable(*value)) continue;
    return Problem{QObject::tr("\"%1\" in %2 is not a date. Enter one such as 07/04/2026 7:30:00, or leave the "
                               "field empty for no date.")
                       .arg(date.field->text().trimmed(), date.name),
                   date.field};
  }
  return std::nullopt;
}

// ---- filling and reading the sheet

void TOLMAdvancedAlarmCreator::setUpSheetWithAlarmData(const TOLMAlarm& alarm) {
  TOLMAdvancedAlarmSheet& sheet = *sheet_;
  sheet.alarmEnabled->setChecked(alarm.alarmIsEnabled());
  sheet.alarmName->setText(text(alarm.alarmName()));
  sheet.alarmMessage->setText(text(alarm.alarmMessage()));

  // Dates are printed with convertToString, the same text dateForText reads back on save.
  sheet.fireAfterDate->setText(text(alarm.fireAfterDate().convertToString()));
  sheet.fireBeforeDate->setText(text(alarm.fireBeforeDate().convertToString()));
  sheet.fireAfterEnabled->setChecked(alarm.fireAfterIsEnabled());
  sheet.fireBeforeEnabled->setChecked(alarm.fireBeforeIsEnabled());

  sheet.specificEnabled->setChecked(alarm.specificFireEnabled());
  specificDataSource_.setSpecificDates(alarm.specificFireDates());

  sheet.musicExpiresAfterXMinutes->setText(QString::number(alarm.minutesTillMusicExpires()));
  sheet.secondsBetweenSongs->setText(QString::number(alarm.secondsBetweenSongs()));

  // As stored: a record from a file may hold more than one source on.
  const std::int32_t sources[4] = {alarm.manualSongIsEnabled(), alarm.randomSongIsEnabled(), alarm.urlSongIsEnabled(),
                                   alarm.xmlSongIsEnabled()};
  // All four states are set as the record holds them, even when more than one is on.
  sheet.songEnabler->setStates(sources, 4);
  sheet.songLocation[0]->setText(text(alarm.manualSongLocation()));
  sheet.songLocation[1]->setText(text(alarm.randomSongLocation()));
  sheet.songLocation[2]->setText(text(alarm.urlSongLocation()));
  sheet.songLocation[3]->setText(text(alarm.xmlSongLocation()));

  sheet.launchScripts->setChecked(alarm.launchingScriptsIsEnabled());
  scriptDataSource_.setScriptsArray(alarm.scriptsArray());

  sheet.setEnabled->setChecked(alarm.setIsEnabled());
  // selectRowsInMatrix_forArray reads as many entries as the matrix has cells, so each array must
  // hold at least that many.
  selectRowsInMatrix_forArray(*sheet.setMonths, alarm.months());
  selectRowsInMatrix_forArray(*sheet.setDays, alarm.days());
  setDataSource_.setSetDates(alarm.setTimes());

  // Row 0 is the multiple-fire rule and row 1 the single one; getAlarmData reads them back from
  // the same rows.
  sheet.fireEnabled->setState_atRow_column(alarm.multipleFireEnabled(), 0, 0);
  sheet.fireEnabled->setState_atRow_column(alarm.singleFireEnabled(), 1, 0);

  sheet.referenceDate->setText(text(alarm.referenceDate().convertToString()));

  const TOLMDate& interval = alarm.intervalDate();
  // The interval is kept as a date whose fields are counts: e.g. 0 years, 0 months, 1 day, 2 hours
  // is shown as 0, 0, 1, 2.
  sheet.intYears->setText(QString::number(interval.year()));
  sheet.intMonths->setText(QString::number(interval.month()));
  sheet.intDays->setText(QString::number(interval.day()));
  sheet.intHours->setText(QString::number(interval.hour()));
  sheet.intMinutes->setText(QString::number(interval.minute()));
  sheet.intSeconds->setText(QString::number(interval.second()));

  // Tables are reloaded for the new data and their selections cleared, and the sheet opens on its
  // first tab with no problem showing.
  TOLMEditorTable::reloadData(sheet.setTimes);
  TOLMEditorTable::reloadData(sheet.scripts);
  TOLMEditorTable::reloadData(sheet.specificFireDates);
  sheet.setTimes->clearSelection();
  sheet.scripts->clearSelection();
  sheet.specificFireDates->clearSelection();
  sheet.tabs->setCurrentIndex(0);
  sheet.showProblem(QString());
}

std::shared_ptr<TOLMAlarm> TOLMAdvancedAlarmCreator::getAlarmData() {
  // Each call builds a new alarm; nothing is written back into the alarm being edited.
  auto alarm = std::make_shared<TOLMAlarm>();
  TOLMAdvancedAlarmSheet& sheet = *sheet_;

  TOLMEditorTable::reloadData(sheet.setTimes);
  TOLMEditorTable::reloadData(sheet.scripts);
  TOLMEditorTable::reloadData(sheet.specificFireDates);

  alarm->setAlarmIsEnabled(sheet.alarmEnabled->isChecked());
  alarm->setAlarmName(sheet.alarmName->text().toStdString());
  alarm->setAlarmMessage(sheet.alarmMessage->text().toStdString());

  // The record cannot hold "no date": an empty field keeps the bound from
  // applying, which is what no date means to the fire times.
  const auto fireAfter = TOLMSheetFields::dateForText(sheet.fireAfterDate->text());
  const auto fireBefore = TOLMSheetFields::dateForText(sheet.fireBeforeDate->text());
  // Without a date the record keeps its default; e.g. a checked "Fire only after" with an empty
  // field is stored disabled.
  if (fireAfter) alarm->setFireAfterDate(*fireAfter);
  if (fireBefore) alarm->setFireBeforeDate(*fireBefore);
  alarm->setFireAfterEnabled(sheet.fireAfterEnabled->isChecked() && fireAfter.has_value());
  alarm->setFireBeforeEnabled(sheet.fireBeforeEnabled->isChecked() && fireBefore.has_value());

  alarm->setSpecificFireEnabled(sheet.specificEnabled->isChecked());
  alarm->setSpecificFireDates(specificDataSource_.specificDates());

  // Counts go through TOLMSheetFields::intValue, the same for all the number fields.
  alarm->setMinutesTillMusicExpires(TOLMSheetFields::intValue(sheet.musicExpiresAfterXMinutes->text()));
  alarm->setSecondsBetweenSongs(TOLMSheetFields::intValue(sheet.secondsBetweenSongs->text()));

  // In row order: when several are on, the last one wins.
  alarm->setManualSongEnabled(sheet.songEnabler->stateAtRow_column(0, 0));
  alarm->setRandomSongEnabled(sheet.songEnabler->stateAtRow_column(1, 0));
  alarm->setUrlSongEnabled(sheet.songEnabler->stateAtRow_column(2, 0));
  alarm->setXMLSongEnabled(sheet.songEnabler->stateAtRow_column(3, 0));
  alarm->setManualSongLocation(sheet.songLocation[0]->text().toStdString());
  alarm->setRandomSongLocation(sheet.songLocation[1]->text().toStdString());
  alarm->setUrlSongLocation(sheet.songLocation[2]->text().toStdString());
  alarm->setXMLSongLocation(sheet.songLocation[3]->text().toStdString());

  alarm->setShouldLaunchScripts(sheet.launchScripts->isChecked());
  alarm->setScriptsArray(scriptDataSource_.scriptsArray());

  alarm->setSetEnabled(sheet.setEnabled->isChecked());
  // The buffers are zeroed and sized 12 and 7; zeroOneArrayForMatrix copies every state, so each
  // matrix must have no more cells than its buffer.
  std::int32_t months[12] = {};
  std::int32_t days[7] = {};
  alarm->setMonths(zeroOneArrayForMatrix(*sheet.setMonths, months));
  alarm->setDays(zeroOneArrayForMatrix(*sheet.setDays, days));
  alarm->setSetTimes(setDataSource_.setDates());

  alarm->setMultipleFireEnabled(sheet.fireEnabled->stateAtRow_column(0, 0));
  alarm->setSingleFireEnabled(sheet.fireEnabled->stateAtRow_column(1, 0));

  // Without a reference date the periodic rule has no points.
  if (const auto reference = TOLMSheetFields::dateForText(sheet.referenceDate->text())) {
    alarm->setReferenceDate(*reference);
  } else {
    // Both periodic rules are switched off whatever their checkboxes say.
    alarm->setMultipleFireEnabled(false);
    alarm->setSingleFireEnabled(false);
  }

  // Years through seconds, in the order initWithIntArray takes and the sheet shows them.
  const std::int32_t interval[6] = {
      TOLMSheetFields::intValue(sheet.intYears->text()),   TOLMSheetFields::intValue(sheet.intMonths->text()),
      TOLMSheetFields::intValue(sheet.intDays->text()),    TOLMSheetFields::intValue(sheet.intHours->text()),
      TOLMSheetFields::intValue(sheet.intMinutes->text()), TOLMSheetFields::intValue(sheet.intSeconds->text())};
  alarm->setIntervalDate(TOLMDate::initWithIntArray(interval));
  return alarm;
}

void TOLMAdvancedAlarmCreator::selectRowsInMatrix_forArray(TOLMCellMatrix& matrix, const std::int32_t* array) {
  // The count comes from the matrix, not from the array.
  matrix.setStates(array, matrix.numberOfCells());
}

// Copies the matrix's states into the caller's buffer and returns that buffer, so the result can
// go straight into a setter.
std::int32_t* zeroOneArrayForMatrix(const TOLMCellMatrix& matrix, std::int32_t* buffer) {
  const std::vector<std::int32_t> states = matrix.states();
  std::copy(states.begin(), states.end(), buffer);
  return buffer;
}

// ---- music locations

void TOLMAdvancedAlarmCreator::choose(TOLMOpenPanel::Request request, int cell) {
  // With no runner set the buttons do nothing; a cancelled panel leaves the field and the selected
  // source as they were.
  if (!openPanel_) return;
  // The panel starts from the folder the field's current location points to, as songFolders_ works
  // it out.
  request.directory = songFolders_.startFolderFor(sheet_->songLocation[cell]->text());
  request.places = songFolders_.places();
  const auto chosen = openPanel_(sheet_, request);
  if (!chosen) return;
  sheet_->songLocation[cell]->setText(*chosen);
  // Choosing a song is asking for it, as in the simple editor.
  sheet_->songEnabler->selectCellAtRow_column(cell, 0);
}

void TOLMAdvancedAlarmCreator::findSingleMusicFile(QObject*) {
  TOLMOpenPanel::Request request;
  request.fileTypes = TOLMOpenPanel::musicFileTypes();
  request.title = QObject::tr("Choose a song");
  choose(std::move(request), 0);
}

void TOLMAdvancedAlarmCreator::findMusicFolder(QObject*) {
  TOLMOpenPanel::Request request;
  request.chooseDirectories = true;
  request.title = QObject::tr("Choose a folder of songs");
  // Cells follow songLocation's order: 0 file, 1 folder, 3 music library file; cell 2 has no
  // chooser here.
  choose(std::move(request), 1);
}

void TOLMAdvancedAlarmCreator::findXMLFile(QObject*) {
  TOLMOpenPanel::Request request;
  request.fileTypes = {QStringLiteral("xml")};
  request.title = QObject::tr("Choose a music library file");
  choose(std::move(request), 3);
}

// ---- the tables

void TOLMAdvancedAlarmCreator::addSpecificDate(QObject*) { specificDataSource_.addRow(sheet_->specificFireDates); }

void TOLMAdvancedAlarmCreator::removeSpecificDate(QObject*) {
  specificDataSource_.removeRow(sheet_->specificFireDates);
}

void TOLMAdvancedAlarmCreator::addSetTime(QObject*) { setDataSource_.addRow(sheet_->setTimes); }

void TOLMAdvancedAlarmCreator::removeSetTime(QObject*) { setDataSource_.removeRow(sheet_->setTimes); }

// The script actions are forwarded to the builder, which owns the custom-script panel.
void TOLMAdvancedAlarmCreator::customScript(QObject* sender) { builder_->customScript(sender); }

void TOLMAdvancedAlarmCreator::makeCustomScript(QObject* sender) { builder_->makeCustomScript(sender); }

void TOLMAdvancedAlarmCreator::cancelCustomScript(QObject* sender) { builder_->cancelCustomScript(sender); }

void TOLMAdvancedAlarmCreator::chooseAScript(QObject* sender) { builder_->chooseAScript(sender); }

void TOLMAdvancedAlarmCreator::addCommand(QObject*) {
  scriptDataSource_.addRow(sheet_->scripts);
  // The same rule as the builder's command-added callback: adding a command turns launching on.
  sheet_->launchScripts->setChecked(true);
}

void TOLMAdvancedAlarmCreator::removeScript(QObject*) { scriptDataSource_.removeRow(sheet_->scripts); }
