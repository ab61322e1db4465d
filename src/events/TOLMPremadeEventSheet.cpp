/*
 * Builds the premade events dialog: a one-column, read-only table over a table data-source model,
 * with Cancel and Add right-aligned beneath it. It only lays out widgets; the accessors hand them
 * to a controller, which connects their signals and supplies the model's data.
 */
#include "events/TOLMPremadeEventSheet.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "platform/TOLMTableDataSourceModel.h"

TOLMPremadeEventSheet::TOLMPremadeEventSheet(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("premadeEventSheet"));
  setWindowTitle(tr("Premade Events"));
  setWindowModality(Qt::WindowModal);
  auto* layout = new QVBoxLayout(this);

  // One column, whose identifier is "0" and whose header is the translated "Event".
  model_ = new TOLMTableDataSourceModel({QStringLiteral("0")}, {tr("Event")}, this);
  events_ = new QTableView(this);
  events_->setObjectName(QStringLiteral("premadeEvents"));
  events_->setModel(model_);
  // Whole-row single selection means at most one row is chosen, which is the row a controller
  // reads back.
  events_->setSelectionBehavior(QAbstractItemView::SelectRows);
  events_->setSelectionMode(QAbstractItemView::SingleSelection);
  events_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  events_->verticalHeader()->hide();
  events_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  events_->setTabKeyNavigation(false);
  layout->addWidget(events_);

  auto* buttons = new QHBoxLayout();
  cancelButton_ = new QPushButton(tr("Cancel"), this);
  addButton_ = new QPushButton(tr("Add"), this);
  cancelButton_->setObjectName(QStringLiteral("cancelButton"));
  addButton_->setObjectName(QStringLiteral("addButton"));
  // As the default button, Add is pressed by Enter.
  addButton_->setDefault(true);
  buttons->addStretch(1);
  buttons->addWidget(cancelButton_);
  buttons->addWidget(addButton_);
  layout->addLayout(buttons);
  setTabOrder(events_, cancelButton_);
  setTabOrder(cancelButton_, addButton_);
  resize(280, 220);
}
