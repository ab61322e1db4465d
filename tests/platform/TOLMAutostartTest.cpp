// Starting at login: the entry in the autostart folder is the state.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <sys/stat.h>

#include "platform/TOLMAutostart.h"
#include "support/TOLMEnvironmentScope.h"

namespace {

// A file that cannot be opened, such as a missing entry, reads as an empty string.
QString readAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The parent folders are made first, so an entry can be written where the autostart folder does
// not exist yet.
void write(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

class AutostartTest : public ::testing::Test {
 protected:
  // dir is declared before autostart, so entry() sees a valid temporary folder when autostart's
  // initializer runs.
  QTemporaryDir dir;
  QString entry() const { return dir.filePath("config/autostart/vekkaro.desktop"); }
  TOLMAutostart autostart{entry().toStdString(), "/usr/bin/vekkaro"};
};

TEST_F(AutostartTest, TurningItOnWritesTheEntryAndOffRemovesIt) {
  EXPECT_FALSE(autostart.isEnabled());
  ASSERT_TRUE(autostart.setEnabled(true));  // makes the missing folders
  EXPECT_TRUE(autostart.isEnabled());
  const QString text = readAll(entry());
  EXPECT_TRUE(text.startsWith("[Desktop Entry]\n"));
  EXPECT_TRUE(text.contains("\nExec=/usr/bin/vekkaro\n"));
  EXPECT_TRUE(text.contains("\nType=Application\n"));

  ASSERT_TRUE(autostart.setEnabled(false));
  EXPECT_FALSE(QFile::exists(entry()));
  EXPECT_FALSE(autostart.isEnabled());
  EXPECT_TRUE(autostart.setEnabled(false)) << "an entry already gone is no failure";
}

TEST_F(AutostartTest, WhatIsOnDiskDecidesWhoeverChangedIt) {
  write(entry(), "[Desktop Entry]\nType=Application\nName=Vekkaro\nExec=vekkaro\n");
  EXPECT_TRUE(autostart.isEnabled()) << "an entry made by hand";
  // The desktop's own session settings switch an entry off in place.
  write(entry(), "[Desktop Entry]\nType=Application\nExec=vekkaro\nHidden=true\n");
  // Hidden=true and X-GNOME-Autostart-enabled=false each count as off, even though the file is
  // present.
  EXPECT_FALSE(autostart.isEnabled());
  write(entry(), "[Desktop Entry]\nExec=vekkaro\nX-GNOME-Autostart-enabled=false\n");
  EXPECT_FALSE(autostart.isEnabled());
  // Only the entry's own group counts.
  write(entry(), "[Desktop Entry]\nExec=vekkaro\n[Desktop Action x]\nHidden=true\n");
  EXPECT_TRUE(autostart.isEnabled());
  // Turning it on replaces an entry that was switched off.
  write(entry(), "[Desktop Entry]\nExec=vekkaro\nHidden=true\n");
  ASSERT_TRUE(autostart.setEnabled(true));
  EXPECT_TRUE(autostart.isEnabled());
  QFile::remove(entry());
  EXPECT_FALSE(autostart.isEnabled()) << "an entry removed by hand";
}

TEST_F(AutostartTest, AFailureIsReportedAndChangesNothing) {
  // The autostart "folder" is a file.
  write(dir.filePath("config/autostart"), "not a folder");
  // A file stands where the autostart folder should be, so the folder cannot be made; enabling
  // fails, its message names autostart, and no entry appears.
  const TOLMStatus on = autostart.setEnabled(true);
  ASSERT_FALSE(on);
  EXPECT_NE(on.error().find("autostart"), std::string::npos) << on.error();
  EXPECT_FALSE(autostart.isEnabled());

  // An entry that cannot be removed (its folder is read-only) stays on.
  QFile::remove(dir.filePath("config/autostart"));
  ASSERT_TRUE(autostart.setEnabled(true));
  if (::geteuid() != 0) {  // root may remove it anyway
    ::chmod(dir.filePath("config/autostart").toLocal8Bit().constData(), 0500);
    // Mode 0500 lets the folder be read but not changed, so removing the entry fails and it stays
    // enabled; the mode is set back to 0700 afterwards so that QTemporaryDir can delete the tree.
    EXPECT_FALSE(autostart.setEnabled(false));
    EXPECT_TRUE(autostart.isEnabled());
    ::chmod(dir.filePath("config/autostart").toLocal8Bit().constData(), 0700);
  }
}

TEST(AutostartPathTest, FollowsXdgConfigHomeWhenItIsAnAbsolutePath) {
  TOLMEnvironmentScope home("HOME", std::string("/home/someone"));
  struct Case {
    std::optional<std::string> configHome;
    std::string entry;
  };
  // Unset, empty and relative values of XDG_CONFIG_HOME all fall back to HOME/.config; only the
  // absolute value is used.
  const Case cases[] = {
      {std::nullopt, "/home/someone/.config/autostart/vekkaro.desktop"},
      {std::string(""), "/home/someone/.config/autostart/vekkaro.desktop"},
      {std::string("relative/config"), "/home/someone/.config/autostart/vekkaro.desktop"},
      {std::string("/elsewhere/cfg"), "/elsewhere/cfg/autostart/vekkaro.desktop"},
  };
  for (const Case& c : cases) {
    // The scope lasts one iteration, so each case sets the variable afresh; a nullopt value stands
    // for unset, as the printed label shows.
    TOLMEnvironmentScope config("XDG_CONFIG_HOME", c.configHome);
    EXPECT_EQ(TOLMAutostart::standardEntryPath(), c.entry) << c.configHome.value_or("(unset)");
  }
}

TEST(AutostartExecTest, TheProgramPathIsOneArgumentOfTheExecKey) {
  struct Case {
    const char* program;
    const char* exec;
  };
  // These follow the Desktop Entry rules: a path with a space, quote, apostrophe, dollar or
  // backslash is put in double quotes, inside which dollar, double quote and backslash get a
  // backslash, and string escaping then doubles every backslash; % is doubled whether quoted or
  // not. So $ becomes \\$ in the file, which the C++ literal writes with four backslashes.
  const Case cases[] = {
      {"/usr/bin/vekkaro", "/usr/bin/vekkaro"},
      {"/home/a b/vekkaro", "\"/home/a b/vekkaro\""},
      {"/opt/50%/vekkaro", "/opt/50%%/vekkaro"},
      {"/tmp/$HOME/vekkaro", "\"/tmp/\\\\$HOME/vekkaro\""},
      {"/tmp/it's/vekkaro", "\"/tmp/it's/vekkaro\""},
      {"/tmp/say \"hi\"/vekkaro", "\"/tmp/say \\\\\"hi\\\\\"/vekkaro\""},
      {"/tmp/back\\slash/vekkaro", "\"/tmp/back\\\\\\\\slash/vekkaro\""},
  };
  for (const Case& c : cases) EXPECT_EQ(TOLMAutostart::execArgument(c.program), c.exec) << c.program;
}

// The desktop's own validator accepts the entries written, even for awkward paths.
TEST(AutostartExecTest, EntriesPassDesktopFileValidate) {
  // Without the validator the test fails rather than being skipped.
  const QString validator = QStandardPaths::findExecutable("desktop-file-validate");
  ASSERT_FALSE(validator.isEmpty()) << "desktop-file-validate (desktop-file-utils) is not installed";
  QTemporaryDir dir;
  int n = 0;
  // The second path packs a space, an apostrophe, double quotes, a percent sign, a dollar and a
  // backtick into one program path.
  for (const char* program : {"/usr/bin/vekkaro", "/home/a b/it's \"50%\" $x/vek`karo"}) {
    // Each entry gets its own folder that does not exist yet, so setEnabled also has to make the
    // folders here.
    const QString path = dir.filePath(QStringLiteral("e%1/vekkaro.desktop").arg(n++));
    TOLMAutostart entry(path.toStdString(), program);
    ASSERT_TRUE(entry.setEnabled(true));
    QProcess check;
    // Merged channels put the validator's messages into readAll for the failure text.
    check.setProcessChannelMode(QProcess::MergedChannels);
    check.start(validator, {path});
    ASSERT_TRUE(check.waitForFinished(30000));
    EXPECT_EQ(check.exitCode(), 0) << program << ": " << check.readAll().toStdString();
  }
}

}  // namespace
