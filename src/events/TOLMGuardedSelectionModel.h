#pragma once

#include <QItemSelectionModel>
#include <functional>

// A table's selection model that asks before the selection moves, while the
// old selection still stands (selectionShouldChangeInTableView:): the event
// manager writes its rule editor into the event being left.
class TOLMGuardedSelectionModel : public QItemSelectionModel {
  Q_OBJECT
 public:
  using ShouldChange = std::function<bool()>;

  explicit TOLMGuardedSelectionModel(QAbstractItemModel* model, QObject* parent = nullptr)
      : QItemSelectionModel(model, parent) {}

  // Asked before every change of the selection; false keeps the selection.
  void setShouldChange(ShouldChange shouldChange) { shouldChange_ = std::move(shouldChange); }

  using QItemSelectionModel::select;
  void select(const QItemSelection& selection, QItemSelectionModel::SelectionFlags command) override;

 private:
  ShouldChange shouldChange_;
};
