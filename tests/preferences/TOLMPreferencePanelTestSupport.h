#pragma once

// What the preferences panel's tests share: a set-up step recorder, and the
// ways a user changes each kind of control.

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <string>
#include <vector>

#include "platform/TOLMCellMatrix.h"
#include "preferences/TOLMColorWell.h"
#include "preferences/TOLMImageWell.h"
#include "preferences/TOLMPreferenceSetUp.h"

// Stands in the set-up list for the components: records each step by name.
class TOLMRecordingSetUp : public TOLMPreferenceSetUp {
 public:
  void setUpController() override { steps.push_back("setUpController"); }
  void setUpClock() override { steps.push_back("setUpClock"); }
  void setUpCalendar() override { steps.push_back("setUpCalendar"); }
  void setUpMatrix() override { steps.push_back("setUpMatrix"); }
  void applyPrefChanges() override { steps.push_back("applyPrefChanges"); }
  void setUpMessages() override { steps.push_back("setUpMessages"); }
  void setUpKitchen() override { steps.push_back("setUpKitchen"); }
  void setUpStopWatch() override { steps.push_back("setUpStopWatch"); }

  std::vector<std::string> steps;
};

namespace TOLMUserActions {

// The colour dialog answers with this colour, as if the user picked it there.
inline void chooseColor(TOLMColorWell* well, const QColor& color) {
  well->setChooser([color](const QColor&, QWidget*, const QString&) { return color; });
  well->click();
}

// Drags data over the well and drops it there.
inline bool drop(QWidget* target, QMimeData* data) {
  const QPoint middle = target->rect().center();
  QDragEnterEvent enter(middle, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
  enter.ignore();
  QApplication::sendEvent(target, &enter);
  if (!enter.isAccepted()) return false;
  QDropEvent dropped(QPointF(middle), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
  dropped.ignore();
  QApplication::sendEvent(target, &dropped);
  return dropped.isAccepted();
}

inline bool dropImage(TOLMImageWell* well, const QImage& image) {
  QMimeData data;
  data.setImageData(image);
  return drop(well, &data);
}

// The item after the selected one, or before it when it is the last.
inline void pickAnotherItem(QComboBox* popUp) {
  QTest::keyClick(popUp, popUp->currentIndex() + 1 < popUp->count() ? Qt::Key_Down : Qt::Key_Up);
}

// Types over the field's text and presses Return.
inline void typeAndReturn(QComboBox* box, const QString& text) {
  box->lineEdit()->selectAll();
  QTest::keyClick(box->lineEdit(), Qt::Key_Backspace);
  QTest::keyClicks(box->lineEdit(), text);
  QTest::keyClick(box->lineEdit(), Qt::Key_Return);
}

inline void clickCell(TOLMCellMatrix* matrix, int row) { matrix->cellAtRow_column(row, 0)->click(); }

}  // namespace TOLMUserActions
