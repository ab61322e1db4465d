/*
 * Runs the simple alarm sheet for the alarm window. makeNewAlarmForRequestor or
 * editAlarm_requestor loads an alarm into the sheet's widgets and opens the sheet window-modal.
 * The buttons route to saveAlarm, cancelAlarm and the three choosers, and every way the sheet
 * closes reaches sheetDidEnd, which reports to the requestor once. The alarm being edited is held
 * in currentAlarm_, shared with the caller, and getAlarmData writes the widgets back into that
 * same object. findProblem is the one check behind Save, problemWithSheet and the choosers, so all
 * three agree on what blocks saving.
 */
#include "editors/TOLMSimpleAlarmCreator.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <climits>
#include <cstdint>
#include <utility>

#include "alarms/TOLMAlarm.h"
#include "alarms/TOLMAlarmSheetRequestor.h"
#include "dates/TOLMDate.h"
#include "editors/TOLMSimpleAlarmSheet.h"

namespace {

// The leading whole number of the text, 0 when it does not begin with one.
std::int32_t intValue(const QString& text) {
  // Blanks at either end are dropped first, so " 42" reads as 42; anything after the digits is
  // ignored, so "15 min" gives 15 and "abc" gives 0.
  const QString trimmed = text.trimmed();
  qsizetype i = 0;
  bool negative = false;
  if (i < trimmed.size() && (trimmed[i] == QLatin1Char('-') || trimmed[i] == QLatin1Char('+'))) {
    negative = trimmed[i] == QLatin1Char('-');
    ++i;
  }
  long long value = 0;
  // Only ASCII digits count: isDigit alone would also accept other scripts' digits, which
  // subtracting '0' cannot turn into their values.
  for (; i < trimmed.size() && trimmed[i].isDigit() && trimmed[i].unicode() < 128; ++i) {
    value = value * 10 + (trimmed[i].unicode() - '0');
    // The long long cannot overflow before this test, since it stops one digit past INT_MAX. A
    // negative number is capped at 2147483648 so that negating it at the end gives INT_MIN:
    // "-99999999999" gives INT_MIN and "99999999999" gives INT_MAX.
    if (value > INT_MAX) {
      value = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
      break;
    }
  }
  return static_cast<std::int32_t>(negative ? -value : value);
}

// None for an empty field, the zero date for text that is not a time.
std::optional<TOLMDate> timeForText(const QString& text) {
  // Blank text comes back as no time at all, apart from text that is present but unreadable, so
  // findProblem can give the two cases different messages.
  const std::string trimmed = text.trimmed().toStdString();
  if (trimmed.empty()) return std::nullopt;
  return dateForString(trimmed);
}

bool isZeroDate(const TOLMDate& date) {
  // Every date the parser reads has a month; only the "unreadable" answer has none.
  return date.year() == 0 && date.month() == 0 && date.day() == 0;
}

}  // namespace

TOLMSimpleAlarmCreator::TOLMSimpleAlarmCreator(QWidget* window)
    : window_(window), sheet_(new TOLMSimpleAlarmSheet(window)) {
  TOLMSimpleAlarmSheet* sheet = sheet_;
  // Each connection has the sheet as its context, so it is dropped together with the sheet and no
  // lambda calls into this object from a destroyed sheet.
  QObject::connect(sheet->saveButton, &QPushButton::clicked, sheet, [this] { saveAlarm(); });
  QObject::connect(sheet->cancelButton, &QPushButton::clicked, sheet, [this] { cancelAlarm(); });
  QObject::connect(sheet->chooseFileButton, &QPushButton::clicked, sheet, [this] { findSingleMusicFile(); });
  QObject::connect(sheet->chooseFolderButton, &QPushButton::clicked, sheet, [this] { findMusicFolder(); });
  QObject::connect(sheet->chooseXMLButton, &QPushButton::clicked, sheet, [this] { findXMLFile(); });
  // Escape and the close box end the sheet too; every ending goes through here.
  QObject::connect(sheet, &QDialog::finished, sheet, [this](int result) { sheetDidEnd(result); });
}

TOLMSimpleAlarmCreator::~TOLMSimpleAlarmCreator() {
  // sheet_ is a QPointer and becomes null if the window has already deleted its child, so only a
  // sheet that is still alive is deleted here. requestor_ is cleared first so that, should
  // sheetDidEnd run while the sheet is torn down, no requestor is told.
  if (sheet_) {
    requestor_ = nullptr;
    delete sheet_.data();
  }
}

void TOLMSimpleAlarmCreator::makeNewAlarmForRequestor(TOLMAlarmSheetRequestor* requestor) {
  // While a sheet is open, a second request only brings it forward; its requestor is not recorded
  // and never gets an answer.
  if (sheet_->isVisible()) {
    sheet_->raise();
    return;
  }
  // A new alarm goes in as a fresh record with a null context, so the requestor can tell a new
  // alarm from an edit.
  setUpSheetWithAlarmData(std::make_shared<TOLMAlarm>());
  beginSheet(requestor, nullptr);
}

void TOLMSimpleAlarmCreator::editAlarm_requestor(const std::shared_ptr<TOLMAlarm>& alarm,
                                                 TOLMAlarmSheetRequestor* requestor) {
  // A null alarm opens nothing, and the requestor is never called.
  if (!alarm) return;
  if (sheet_->isVisible()) {
    sheet_->raise();
    return;
  }
  setUpSheetWithAlarmData(alarm);
  beginSheet(requestor, alarm);
}

void TOLMSimpleAlarmCreator::beginSheet(TOLMAlarmSheetRequestor* requestor, std::shared_ptr<TOLMAlarm> context) {
  requestor_ = requestor;
  context_ = std::move(context);
  // Clears any refusal left over from the last time the sheet was shown.
  sheet_->showProblem(QString());
  // open() does not block: the answer arrives later through the finished signal and sheetDidEnd.
  sheet_->open();
  sheet_->timeOfDay->setFocus();
}

void TOLMSimpleAlarmCreator::sheetDidEnd(int returnCode) {
  // Both members are cleared before the requestor is called, so a requestor that opens the sheet
  // again from inside this call keeps the requestor and context that beginSheet then stores.
  // Accepted maps to 1 and every other result, Escape included, maps to 0.
  TOLMAlarmSheetRequestor* requestor = std::exchange(requestor_, nullptr);
  std::shared_ptr<TOLMAlarm> context = std::exchange(context_, nullptr);
  if (requestor) {
    requestor->alarmSheetDidEnd_returnCode_contextInfo(sheet_, returnCode == QDialog::Accepted ? 1 : 0, context);
  }
}

void TOLMSimpleAlarmCreator::saveAlarm(QObject*) {
  // On a problem the sheet stays open and focus moves to the field named by findProblem. A line
  // edit also has its text selected, so typing replaces it; the weekday case names a checkbox,
  // which only gets focus.
  if (const auto problem = findProblem()) {
    sheet_->showProblem(problem->text);
    problem->field->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(problem->field)) edit->selectAll();
    return;
  }
  // The message is hidden before done(), which emits finished and so runs sheetDidEnd straight
  // away.
  sheet_->showProblem(QString());
  sheet_->done(QDialog::Accepted);
}

// Rejected reaches the requestor as 0 through sheetDidEnd.
void TOLMSimpleAlarmCreator::cancelAlarm(QObject*) { sheet_->done(QDialog::Rejected); }

std::optional<QString> TOLMSimpleAlarmCreator::problemWithSheet() const {
  const auto problem = findProblem();
  if (!problem) return std::nullopt;
  return problem->text;
}

// The sheet would save an alarm that never rings, or a time it cannot read.
std::optional<TOLMSimpleAlarmCreator::Problem> TOLMSimpleAlarmCreator::findProblem() const {
  const TOLMSimpleAlarmSheet& sheet = *sheet_;
  // The checks run in field order (time, then weekdays, then music), and only the first one that
  // fails is reported.
  const QString text = sheet.timeOfDay->text();
  const auto time = timeForText(text);
  if (!time) return Problem{QObject::tr("Enter the time of day the alarm rings, for example 07:00:00."), sheet.timeOfDay};
  if (isZeroDate(*time)) {
    return Problem{QObject::tr("\"%1\" is not a time of day. Enter one such as 07:00:00.").arg(text.trimmed()),
                   sheet.timeOfDay};
  }

  bool anyDay = false;
  // An alarm with no weekday ticked passes only when the advanced editor gave it another schedule.
  for (const QCheckBox* day : sheet.days) anyDay = anyDay || day->isChecked();
  if (!anyDay && !hasScheduleBesidesWeekdays()) {
    return Problem{QObject::tr("Choose at least one day of the week: with no day chosen the alarm never rings."),
                   sheet.days[0]};
  }

  // Only the last source ticked is saved; the others are turned off.
  for (int row = 3; row >= 0; --row) {
    // The rows are walked from the last one up, and the first ticked row decides. If it has a
    // location the walk ends, leaving any ticked rows above it unchecked; if its location is
    // blank, that row is reported. With rows 0 and 2 ticked and only row 2 filled, no problem is
    // found.
    if (!sheet.musicSelector[row]->isChecked()) continue;
    if (!sheet.musicSelection[row]->text().trimmed().isEmpty()) break;
    const QString missing[4] = {
        QObject::tr("Choose the song file to play, or untick \"Song file\"."),
        QObject::tr("Choose the folder of songs to play, or untick \"Random song from folder\"."),
        QObject::tr("Enter the URL to play, or untick \"URL\"."),
        QObject::tr("Choose the music library XML file, or untick \"Music library XML\".")};
    // missing is indexed by the same row as musicSelector and musicSelection, so its four texts
    // must stay in row order.
    return Problem{missing[row], sheet.musicSelection[row]};
  }
  return std::nullopt;
}

// Specific dates or a periodic rule made in the advanced editor, which the
// simple sheet keeps: such an alarm rings without weekdays.
bool TOLMSimpleAlarmCreator::hasScheduleBesidesWeekdays() const {
  // A sheet loaded with no alarm has no other schedule, so it needs a weekday.
  if (!currentAlarm_) return false;
  const TOLMAlarm& alarm = *currentAlarm_;
  // Specific dates count only when they are enabled and the list holds at least one; either
  // periodic switch counts on its own.
  const bool specific = alarm.specificFireEnabled() && !alarm.specificFireDates().empty();
  const bool periodic = alarm.multipleFireEnabled() || alarm.singleFireEnabled();
  return specific || periodic;
}

void TOLMSimpleAlarmCreator::setUpSheetWithAlarmData(const std::shared_ptr<TOLMAlarm>& alarm) {
  // currentAlarm_ is replaced even by null, which makes getAlarmData return null; the widgets then
  // keep whatever the previous alarm left in them.
  currentAlarm_ = alarm;
  if (!alarm) return;
  TOLMSimpleAlarmSheet& sheet = *sheet_;
  sheet.alarmIsEnabled->setChecked(alarm->alarmIsEnabled());
  // A stored day counts as ticked when it is non-zero.
  for (int i = 0; i < 7; ++i) sheet.days[i]->setChecked(alarm->days()[i] != 0);
  const auto& times = alarm->setTimes();
  // Only the first stored time is shown. An alarm with no time shows 08:00:00, which Save would
  // then store as its time.
  sheet.timeOfDay->setText(times.empty() ? QStringLiteral("08:00:00") : QString::fromStdString(times.front().timeString()));
  sheet.name->setText(QString::fromStdString(alarm->alarmName()));
  sheet.message->setText(QString::fromStdString(alarm->alarmMessage()));
  // Set all four states as stored; a file may hold more than one on.
  const bool sources[4] = {alarm->manualSongIsEnabled(), alarm->randomSongIsEnabled(), alarm->urlSongIsEnabled(),
                           alarm->xmlSongIsEnabled()};
  for (int i = 0; i < 4; ++i) {
    // Blocking the toggled signal stops the sheet's one-source rule from unticking the other rows
    // as each one is set.
    const QSignalBlocker quiet(sheet.musicSelector[i]);
    sheet.musicSelector[i]->setChecked(sources[i]);
  }
  sheet.musicSelection[0]->setText(QString::fromStdString(alarm->manualSongLocation()));
  sheet.musicSelection[1]->setText(QString::fromStdString(alarm->randomSongLocation()));
  sheet.musicSelection[2]->setText(QString::fromStdString(alarm->urlSongLocation()));
  sheet.musicSelection[3]->setText(QString::fromStdString(alarm->xmlSongLocation()));
  sheet.alarmExpirationTime->setText(QString::number(alarm->minutesTillMusicExpires()));
  sheet.showProblem(QString());
}

std::shared_ptr<TOLMAlarm> TOLMSimpleAlarmCreator::getAlarmData() {
  if (!currentAlarm_) return nullptr;
  TOLMSimpleAlarmSheet& sheet = *sheet_;
  TOLMAlarm& alarm = *currentAlarm_;

  // Built in the 0/1 form the record stores, Sunday first like the sheet's days.
  std::int32_t days[7];
  for (int i = 0; i < 7; ++i) days[i] = sheet.days[i]->isChecked() ? 1 : 0;
  std::int32_t months[12];
  // The simple sheet has no month choice, so every month is set to 1, and setMonths below is given
  // that whole list.
  for (auto& month : months) month = 1;

  alarm.setAlarmIsEnabled(sheet.alarmIsEnabled->isChecked());
  alarm.setAlarmName(sheet.name->text().toStdString());
  alarm.setAlarmMessage(sheet.message->text().toStdString());
  // Text that does not begin with a number stores 0 minutes.
  alarm.setMinutesTillMusicExpires(intValue(sheet.alarmExpirationTime->text()));
  // In row order: when several are on, the last one wins.
  alarm.setManualSongEnabled(sheet.musicSelector[0]->isChecked());
  alarm.setRandomSongEnabled(sheet.musicSelector[1]->isChecked());
  alarm.setUrlSongEnabled(sheet.musicSelector[2]->isChecked());
  alarm.setXMLSongEnabled(sheet.musicSelector[3]->isChecked());
  // All four locations are written whether or not their source is ticked, so a path typed into an
  // unticked row is kept.
  alarm.setManualSongLocation(sheet.musicSelection[0]->text().toStdString());
  alarm.setRandomSongLocation(sheet.musicSelection[1]->text().toStdString());
  alarm.setUrlSongLocation(sheet.musicSelection[2]->text().toStdString());
  alarm.setXMLSongLocation(sheet.musicSelection[3]->text().toStdString());
  alarm.setMonths(months);
  alarm.setDays(days);
  // Save refuses a time it cannot read; should one get here anyway, the
  // alarm keeps the times it had rather than ringing at midnight.
  const auto time = timeForText(sheet.timeOfDay->text());
  // An empty time field also leaves the stored times as they were; a readable time replaces them
  // all with that one time.
  if (time && !isZeroDate(*time)) alarm.setSetTimes({*time});
  return currentAlarm_;
}

void TOLMSimpleAlarmCreator::choose(TOLMOpenPanel::Request request, int cell) {
  // With no runner set, the Choose buttons do nothing.
  if (!openPanel_) return;
  // The panel opens near whatever the row already names, by the rules of TOLMSongFolders.
  request.directory = songFolders_.startFolderFor(sheet_->musicSelection[cell]->text());
  request.places = songFolders_.places();
  const auto chosen = openPanel_(sheet_, request);
  // An empty optional from the runner leaves the row and its tick unchanged.
  if (!chosen) return;
  sheet_->musicSelection[cell]->setText(*chosen);
  // Choosing a song is asking for it: a chosen file left unticked saved the alarm silent.
  sheet_->musicSelector[cell]->setChecked(true);
  // A refusal on show may just have been put right.
  if (!sheet_->problem->isHidden()) {
    // The check runs again only while a message is on show, so choosing a file never raises a new
    // refusal by itself; a cleared problem hides the label.
    const auto problem = findProblem();
    sheet_->showProblem(problem ? problem->text : QString());
  }
}

void TOLMSimpleAlarmCreator::findSingleMusicFile(QObject*) {
  TOLMOpenPanel::Request request;
  request.fileTypes = TOLMOpenPanel::musicFileTypes();
  request.title = QObject::tr("Choose a song");
  choose(std::move(request), 0);
}

void TOLMSimpleAlarmCreator::findMusicFolder(QObject*) {
  TOLMOpenPanel::Request request;
  request.chooseDirectories = true;
  request.title = QObject::tr("Choose a folder of songs");
  choose(std::move(request), 1);
}

void TOLMSimpleAlarmCreator::findXMLFile(QObject*) {
  TOLMOpenPanel::Request request;
  request.fileTypes = {QStringLiteral("xml")};
  request.title = QObject::tr("Choose a music library file");
  // Row 3 is the library XML; row 2, the URL, has no chooser.
  choose(std::move(request), 3);
}
