/*
 * Builds the event manager window's widgets and lays them out: the event table, the list buttons,
 * and the rule group with its pop-ups, boxes, date fields and Apply. The table runs on a
 * data-source model whose column identifiers "0" to "4" are the same strings the event data source
 * tests. A guarded selection model replaces the view's default one. No signal is connected here;
 * the accessors hand each widget to the controller, which wires them and fills the boxes.
 */
#include "events/TOLMRepetitiveEventWindow.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include "events/TOLMGuardedSelectionModel.h"
#include "events/TOLMRuleBox.h"
#include "platform/TOLMTableDataSourceModel.h"

// The Qt::Window flag makes this a top-level window even when it has a parent.
TOLMRepetitiveEventWindow::TOLMRepetitiveEventWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("eventManagerWindow"));
  setWindowTitle(tr("Event Manager"));
  auto* layout = new QVBoxLayout(this);

  // Identifiers and header titles pair up by position, so "2" is shown as Time. Only the
  // identifiers reach the data source.
  model_ = new TOLMTableDataSourceModel(
      {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")},
      {tr("Name"), tr("Message"), tr("Time"), tr("Show Message"), tr("Beep")}, this);
  allEvents_ = new QTableView(this);
  allEvents_->setObjectName(QStringLiteral("allEvents"));
  allEvents_->setModel(model_);
  // This must come after setModel, because setModel installs a fresh selection model of its own
  // that would replace this one.
  selection_ = new TOLMGuardedSelectionModel(model_, allEvents_);
  allEvents_->setSelectionModel(selection_);
  // Whole rows, one at a time, so the first selected row that the data source reads is the only
  // one.
  allEvents_->setSelectionBehavior(QAbstractItemView::SelectRows);
  allEvents_->setSelectionMode(QAbstractItemView::SingleSelection);
  // A click on an unselected row only selects it. Editing starts on a double click, the edit key,
  // or a click on a row that is already selected.
  allEvents_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                              QAbstractItemView::SelectedClicked);
  allEvents_->verticalHeader()->hide();
  QHeaderView* header = allEvents_->horizontalHeader();
  // Name keeps a user-resizable width that starts at 160. Message takes the spare width, and time
  // and the two flags fit their contents.
  header->setSectionResizeMode(0, QHeaderView::Interactive);
  header->setSectionResizeMode(1, QHeaderView::Stretch);
  header->setSectionResizeMode(2, QHeaderView::ResizeToContents);
  header->setSectionResizeMode(3, QHeaderView::ResizeToContents);
  header->setSectionResizeMode(4, QHeaderView::ResizeToContents);
  allEvents_->setColumnWidth(0, 160);
  // Tab leaves the table instead of walking its cells, so the tab chain below starts at the table
  // and moves on to Add.
  allEvents_->setTabKeyNavigation(false);
  // Stretch factors 2 here and 3 for the rule group share extra height between them in the ratio
  // 2:3.
  layout->addWidget(allEvents_, 2);

  auto* listButtons = new QHBoxLayout();
  addButton_ = new QPushButton(tr("&Add"), this);
  removeButton_ = new QPushButton(tr("&Remove"), this);
  clearButton_ = new QPushButton(tr("C&lear"), this);
  premadeButton_ = new QPushButton(tr("Pre&made Events..."), this);
  addButton_->setObjectName(QStringLiteral("addButton"));
  removeButton_->setObjectName(QStringLiteral("removeButton"));
  clearButton_->setObjectName(QStringLiteral("clearButton"));
  premadeButton_->setObjectName(QStringLiteral("premadeButton"));
  listButtons->addWidget(addButton_);
  listButtons->addWidget(removeButton_);
  listButtons->addWidget(clearButton_);
  listButtons->addStretch(1);
  listButtons->addWidget(premadeButton_);
  layout->addLayout(listButtons);

  auto* rule = new QGroupBox(tr("Occurs on"), this);
  auto* ruleLayout = new QGridLayout(rule);
  firstButton_ = new QComboBox(rule);
  // Items are addressed by index in setItemEnabled and itemIsEnabled, so the order of these lists
  // fixes those indices.
  firstButton_->addItems({tr("Days of Week"), tr("Days of Month"), tr("Days of Year")});
  secondButton_ = new QComboBox(rule);
  secondButton_->addItems({tr("Weeks of Month"), tr("Weeks of Year"), tr("Months")});
  thirdButton_ = new QComboBox(rule);
  thirdButton_->addItems({tr("Months")});
  firstButton_->setObjectName(QStringLiteral("firstButton"));
  secondButton_->setObjectName(QStringLiteral("secondButton"));
  thirdButton_->setObjectName(QStringLiteral("thirdButton"));
  firstBox_ = new TOLMRuleBox(rule);
  secondBox_ = new TOLMRuleBox(rule);
  thirdBox_ = new TOLMRuleBox(rule);
  firstBox_->setObjectName(QStringLiteral("firstBox"));
  secondBox_->setObjectName(QStringLiteral("secondBox"));
  thirdBox_->setObjectName(QStringLiteral("thirdBox"));
  ruleLayout->addWidget(firstButton_, 0, 0);
  ruleLayout->addWidget(secondButton_, 0, 1);
  ruleLayout->addWidget(thirdButton_, 0, 2);
  ruleLayout->addWidget(firstBox_, 1, 0);
  ruleLayout->addWidget(secondBox_, 1, 1);
  ruleLayout->addWidget(thirdBox_, 1, 2);
  // Gives the three boxes at least 200 pixels of height, since they show tall grids that scroll.
  ruleLayout->setRowMinimumHeight(1, 200);

  auto* years = new QFormLayout();
  firstYear_ = new QLineEdit(rule);
  lastYear_ = new QLineEdit(rule);
  yearIncrememnt_ = new QLineEdit(rule);
  firstYear_->setObjectName(QStringLiteral("firstYear"));
  lastYear_->setObjectName(QStringLiteral("lastYear"));
  yearIncrememnt_->setObjectName(QStringLiteral("yearIncrememnt"));
  // Placeholders only hint at the expected forms; nothing here checks what is typed.
  firstYear_->setPlaceholderText(tr("month/day/year"));
  lastYear_->setPlaceholderText(tr("month/day/year"));
  yearIncrememnt_->setPlaceholderText(tr("every year"));
  years->addRow(tr("&First active date:"), firstYear_);
  years->addRow(tr("La&st active date:"), lastYear_);
  years->addRow(tr("&Every how many years:"), yearIncrememnt_);
  // The date fields span columns 0 and 1 of row 2, leaving column 2 for Apply in its bottom-right
  // corner.
  ruleLayout->addLayout(years, 2, 0, 1, 2);
  applyButton_ = new QPushButton(tr("A&pply"), rule);
  applyButton_->setObjectName(QStringLiteral("applyButton"));
  ruleLayout->addWidget(applyButton_, 2, 2, Qt::AlignRight | Qt::AlignBottom);
  layout->addWidget(rule, 3);

  // Focus moves through the table, the list buttons, the pop-ups left to right, the three fields
  // and then Apply. The boxes are not in the chain.
  setTabOrder(allEvents_, addButton_);
  setTabOrder(addButton_, removeButton_);
  setTabOrder(removeButton_, clearButton_);
  setTabOrder(clearButton_, premadeButton_);
  setTabOrder(premadeButton_, firstButton_);
  setTabOrder(firstButton_, secondButton_);
  setTabOrder(secondButton_, thirdButton_);
  setTabOrder(thirdButton_, firstYear_);
  setTabOrder(firstYear_, lastYear_);
  setTabOrder(lastYear_, yearIncrememnt_);
  setTabOrder(yearIncrememnt_, applyButton_);
  resize(640, 620);
}

void TOLMRepetitiveEventWindow::setItemEnabled(QComboBox* popUp, int item, bool enabled) {
  // A combo box's own model is a QStandardItemModel. If it has been replaced by another kind of
  // model, or the index has no item, the call does nothing.
  auto* items = qobject_cast<QStandardItemModel*>(popUp->model());
  if (!items || !items->item(item)) return;
  items->item(item)->setEnabled(enabled);
}

bool TOLMRepetitiveEventWindow::itemIsEnabled(const QComboBox* popUp, int item) {
  const auto* items = qobject_cast<const QStandardItemModel*>(popUp->model());
  // Those same cases report the item as disabled.
  return items && items->item(item) && items->item(item)->isEnabled();
}
