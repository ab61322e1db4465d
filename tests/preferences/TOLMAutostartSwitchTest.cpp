// The panel's "Start Vekkaro when I log in": the box shows the entry file,
// a click writes or removes it, a failure is told and the box tells the truth.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include "preferences/TOLMAutostartSwitch.h"
#include "preferences/TOLMPreferencePanel.h"

namespace {

class AutostartSwitchTest : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  TOLMPreferencePanel panel;
  QCheckBox& box = *panel.startAtLoginBox();
  QLabel& problem = *panel.startAtLoginProblem();

  QString entry() const { return dir.filePath("config/autostart/vekkaro.desktop"); }
  TOLMAutostart autostartAt(const QString& path) { return TOLMAutostart(path.toStdString(), "/usr/bin/vekkaro"); }
  void makeEntryByHand() {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(entry()).path()));
    QFile file(entry());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Desktop Entry]\nType=Application\nName=Vekkaro\nExec=vekkaro\n");
  }
  void showOnItsPage() {
    panel.pages()->setCurrentIndex(panel.pageOf(&box));
    panel.show();
    QApplication::processEvents();
  }
};

TEST_F(AutostartSwitchTest, AClickWritesOrRemovesTheEntryAndTheBoxFollowsChangesMadeOutside) {
  TOLMAutostartSwitch binder(box, problem, panel, autostartAt(entry()));
  EXPECT_EQ(panel.pages()->tabText(panel.pageOf(&box)), "At Launch");
  EXPECT_EQ(box.text().remove('&'), "Start Vekkaro when I log in");
  showOnItsPage();
  EXPECT_FALSE(box.isChecked());

  box.click();
  EXPECT_TRUE(box.isChecked());
  EXPECT_TRUE(QFile::exists(entry()));
  box.click();
  EXPECT_FALSE(box.isChecked());
  EXPECT_FALSE(QFile::exists(entry()));
  EXPECT_TRUE(problem.isHidden());

  // Made, then removed, by hand or by the desktop's settings while the
  // window was away: the box shows it when the window is shown again.
  panel.hide();
  makeEntryByHand();
  showOnItsPage();
  EXPECT_TRUE(box.isChecked());
  panel.hide();
  ASSERT_TRUE(QFile::remove(entry()));
  showOnItsPage();
  EXPECT_FALSE(box.isChecked());
}

TEST_F(AutostartSwitchTest, AnEntryThatCannotBeWrittenIsToldAndTheBoxStaysOff) {
  // The autostart "folder" is a plain file, so the entry cannot be made.
  const QString blocker = dir.filePath("config");
  QFile file(blocker);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  TOLMAutostartSwitch binder(box, problem, panel, autostartAt(entry()));
  showOnItsPage();

  box.click();
  EXPECT_FALSE(box.isChecked());
  EXPECT_FALSE(problem.isHidden());
  EXPECT_TRUE(problem.text().startsWith("Vekkaro could not turn on starting at login: ")) << problem.text().toStdString();
  EXPECT_TRUE(QFileInfo(blocker).isFile());  // nothing of the user's replaced
}

}  // namespace
