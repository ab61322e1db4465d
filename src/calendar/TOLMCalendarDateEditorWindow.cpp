/*
 * Builds the date inspector's widgets in one vertical stack and keeps pointers to them for the
 * accessors. Every widget and both table models are parented to the window, so Qt deletes them
 * with it. The two models get column identifiers "0" onward with translated headings. The times
 * model's identifiers are the ones the time-entry data source answers to.
 */
#include "calendar/TOLMCalendarDateEditorWindow.h"

#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "platform/TOLMTableDataSourceModel.h"

namespace {

// Both tables select whole rows one at a time, hide row numbers, and let Tab move focus out of the
// table instead of between cells.
QTableView* makeTable(QWidget* parent, TOLMTableDataSourceModel* model, const QString& name) {
  auto* table = new QTableView(parent);
  table->setObjectName(name);
  table->setModel(model);
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->setSelectionMode(QAbstractItemView::SingleSelection);
  table->verticalHeader()->hide();
  table->setTabKeyNavigation(false);
  return table;
}

}  // namespace

// Qt::Window makes this a separate top-level window even when a parent is given.
TOLMCalendarDateEditorWindow::TOLMCalendarDateEditorWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("dateInspectorWindow"));
  setWindowTitle(tr("Date Inspector"));
  auto* layout = new QVBoxLayout(this);

  dateBeingEdited_ = new QLabel(this);
  dateBeingEdited_->setObjectName(QStringLiteral("dateBeingEdited"));
  QFont heading = dateBeingEdited_->font();
  heading.setBold(true);
  // The heading is bold and scaled by 1.3, so a 10-point default becomes 13 points.
  heading.setPointSizeF(heading.pointSizeF() * 1.3);
  dateBeingEdited_->setFont(heading);
  dateBeingEdited_->setAlignment(Qt::AlignCenter);
  layout->addWidget(dateBeingEdited_);

  timesModel_ = new TOLMTableDataSourceModel(
      {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")},
      {tr("Time"), tr("Message"), tr("Show Message"), tr("Beep")}, this);
  dateTimes_ = makeTable(this, timesModel_, QStringLiteral("dateTimes"));
  // Time entries open an editor on double-click, the platform edit key, or a click on an already
  // selected cell.
  dateTimes_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                              QAbstractItemView::SelectedClicked);
  QHeaderView* header = dateTimes_->horizontalHeader();
  // The message column takes the spare width, the two flag columns fit their contents, and the
  // time column starts at 90 pixels but can be resized.
  header->setSectionResizeMode(0, QHeaderView::Interactive);
  header->setSectionResizeMode(1, QHeaderView::Stretch);
  header->setSectionResizeMode(2, QHeaderView::ResizeToContents);
  header->setSectionResizeMode(3, QHeaderView::ResizeToContents);
  dateTimes_->setColumnWidth(0, 90);
  // Stretch factors 3, 2 and 2 share extra height among times, notes and events, so the times
  // table gets 3/7 of it.
  layout->addWidget(dateTimes_, 3);

  auto* timeButtons = new QHBoxLayout();
  addTime_ = new QPushButton(tr("&Add Time"), this);
  removeTime_ = new QPushButton(tr("&Remove Time"), this);
  addTime_->setObjectName(QStringLiteral("addTime"));
  removeTime_->setObjectName(QStringLiteral("removeTime"));
  timeButtons->addWidget(addTime_);
  timeButtons->addWidget(removeTime_);
  timeButtons->addStretch(1);
  layout->addLayout(timeButtons);

  auto* notesLabel = new QLabel(tr("&Notes:"), this);
  miscInformation_ = new QPlainTextEdit(this);
  miscInformation_->setObjectName(QStringLiteral("miscInformation"));
  // Tab leaves the notes field instead of inserting a tab character, which keeps the tab order
  // below usable. The buddy lets the Notes label's mnemonic focus it.
  miscInformation_->setTabChangesFocus(true);
  notesLabel->setBuddy(miscInformation_);
  layout->addWidget(notesLabel);
  layout->addWidget(miscInformation_, 2);

  auto* eventsLabel = new QLabel(tr("Events:"), this);
  eventsModel_ = new TOLMTableDataSourceModel(
      {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")},
      {tr("Name"), tr("Message"), tr("Time"), tr("Show Message"), tr("Beep")}, this);
  eventsView_ = makeTable(this, eventsModel_, QStringLiteral("eventsView"));
  // The events table is display-only.
  eventsView_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  QHeaderView* eventsHeader = eventsView_->horizontalHeader();
  eventsHeader->setSectionResizeMode(0, QHeaderView::Interactive);
  eventsHeader->setSectionResizeMode(1, QHeaderView::Stretch);
  for (int column = 2; column < 5; ++column) eventsHeader->setSectionResizeMode(column, QHeaderView::ResizeToContents);
  eventsView_->setColumnWidth(0, 120);
  layout->addWidget(eventsLabel);
  layout->addWidget(eventsView_, 2);

  auto* dayButtons = new QHBoxLayout();
  clearData_ = new QPushButton(tr("C&lear"), this);
  applyData_ = new QPushButton(tr("A&pply"), this);
  clearData_->setObjectName(QStringLiteral("clearData"));
  applyData_->setObjectName(QStringLiteral("applyData"));
  dayButtons->addWidget(clearData_);
  dayButtons->addStretch(1);
  dayButtons->addWidget(applyData_);
  layout->addLayout(dayButtons);

  // Focus runs from the times table through its buttons, the notes and the events table to Clear
  // and Apply.
  setTabOrder(dateTimes_, addTime_);
  setTabOrder(addTime_, removeTime_);
  setTabOrder(removeTime_, miscInformation_);
  setTabOrder(miscInformation_, eventsView_);
  setTabOrder(eventsView_, clearData_);
  setTabOrder(clearData_, applyData_);
  resize(460, 560);
}
