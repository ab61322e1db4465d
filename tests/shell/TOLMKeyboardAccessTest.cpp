// Keyboard access to the windows: Tab order, menu mnemonics, Escape.

#include <gtest/gtest.h>

#include <QAction>
#include <QKeySequence>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSet>
#include <QTableView>
#include <QTest>
#include <QTextBrowser>
#include <QTextEdit>

#include "alarms/TOLMAlarmsWindow.h"
#include "firing/TOLMMessageWindow.h"
#include "platform/TOLMTableDataSource.h"
#include "platform/TOLMTableDataSourceModel.h"
#include "shell/TOLMHelpWindow.h"
#include "shell/TOLMMainMenu.h"
#include "support/TOLMTabChain.h"

namespace {

// QKeySequence::mnemonic turns a '&'-marked text into Alt plus the marked letter, so its result
// compares equal to the sequence built here.
QKeySequence alt(Qt::Key key) { return QKeySequence(Qt::AltModifier | key); }

// Cell values are the column identifier followed by the row number, for example "name1". Three
// rows are enough for selectRow(0) to have something to select.
class ThreeRows : public TOLMTableDataSource {
 public:
  int numberOfRowsInTableView() const override { return 3; }
  QVariant tableView_objectValueForTableColumn_row(const QString& identifier, int row) const override {
    return identifier + QString::number(row);
  }
};

// Besides the titles, this checks that every item of the application, window, help and tray menus
// carries a mnemonic. A letter may repeat across menus but not within one.
TEST(KeyboardAccessTest, TheMenuBarOpensWithAltAndTheTitlesReadAsBefore) {
  QMainWindow window;
  TOLMMainMenu menu;
  menu.installIn(window.menuBar());
  menu.setApplicationMenuTitle("Vekkaro");
  menu.addWindow("Alarms", new QWidget(&window));
  menu.addWindow("Messages", new QWidget(&window));
  menu.addWindow("Another Alarm Window", new QWidget(&window));

  EXPECT_EQ(menu.applicationMenuTitle(), "Vekkaro");
  const struct {
    QMenu* menu;
    QKeySequence key;
  } titles[] = {{menu.applicationMenu(), alt(Qt::Key_V)}, {menu.windowMenu(), alt(Qt::Key_W)}, {menu.helpMenu(), alt(Qt::Key_H)}};
  for (const auto& t : titles) {
    SCOPED_TRACE(t.menu->title().toStdString());
    EXPECT_EQ(QKeySequence::mnemonic(t.menu->title()), t.key);
  }
  EXPECT_EQ(menu.windowMenu()->title().remove('&'), "Window");
  EXPECT_EQ(menu.helpMenu()->title().remove('&'), "Help");

  // Each item of a menu has a letter of its own.
  for (QMenu* m : {menu.applicationMenu(), menu.windowMenu(), menu.helpMenu(), menu.trayMenu()}) {
    // The set is fresh for each menu, so only collisions inside the same menu fail.
    QSet<QKeySequence> keys;
    for (QAction* action : m->actions()) {
      // Separators have no text and so no mnemonic. Without this skip they would fail the
      // empty-key check.
      if (action->isSeparator()) continue;
      SCOPED_TRACE(action->text().toStdString());
      const QKeySequence key = QKeySequence::mnemonic(action->text());
      // An empty sequence means the text has no '&' marker, so the item cannot be reached by a
      // letter.
      EXPECT_FALSE(key.isEmpty());
      EXPECT_FALSE(keys.contains(key));
      keys.insert(key);
    }
  }

  window.show();
  window.activateWindow();
  // Key clicks go to the active window. Without waiting for activation, the Alt+W press could be
  // lost and the visibility wait below would time out.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  QTest::keyClick(&window, Qt::Key_W, Qt::AltModifier);
  EXPECT_TRUE(QTest::qWaitFor([&] { return menu.windowMenu()->isVisible(); }, 2000));
  // Closes the popup so it does not stay open past the end of the test.
  menu.windowMenu()->close();
}

TEST(KeyboardAccessTest, EscapeClosesTheHelpWindow) {
  TOLMHelpWindow help;
  help.helpView()->setHtml("<h1>Usage</h1><p>Text.</p>");
  help.show();
  help.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&help));
  // Escape is sent to the view itself, where a user's focus would be, so the window must close on
  // a key that one of its children received.
  help.helpView()->setFocus();
  QTest::keyClick(help.helpView(), Qt::Key_Escape);
  EXPECT_FALSE(help.isVisible());
}

TEST(KeyboardAccessTest, TabGoesFromTheAlarmTableThroughTheButtons) {
  TOLMAlarmsWindow window;
  ThreeRows rows;
  window.tableModel()->setDataSource(&rows);
  // The model takes up the three rows only on reload. Before the reload, row 0 would not exist to
  // be selected.
  window.tableModel()->reloadData();
  window.selectRow(0);
  EXPECT_EQ(tabChainFrom(window.alarmsTable()),
            (QList<QWidget*>{window.alarmsTable(), window.newButton(), window.editButton(), window.cloneButton(),
                             window.removeButton()}));
}

TEST(KeyboardAccessTest, TabGoesFromTheMessageLogThroughTheButtonsWhichHaveLetters) {
  TOLMMessageWindow window;
  EXPECT_EQ(tabChainFrom(window.alarmMessages()),
            (QList<QWidget*>{window.alarmMessages(), window.clearButton(), window.snoozeButton(), window.stopButton()}));
  // Each button's shown text once the '&' is removed, and its Alt letter. Stop uses T because
  // Snooze already takes S in this window.
  const struct {
    QPushButton* button;
    const char* shown;
    QKeySequence key;
  } buttons[] = {{window.snoozeButton(), "Snooze", alt(Qt::Key_S)},
                 {window.stopButton(), "Stop", alt(Qt::Key_T)},
                 {window.clearButton(), "Clear", alt(Qt::Key_C)}};
  for (const auto& b : buttons) {
    SCOPED_TRACE(b.shown);
    EXPECT_EQ(b.button->text().remove('&'), b.shown);
    EXPECT_EQ(QKeySequence::mnemonic(b.button->text()), b.key);
  }
}

}  // namespace
