// The shipped files are found beside a build, in an installation's share
// folder, or in the source tree, in that order.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/TOLMApplicationFiles.h"

namespace {

TEST(ApplicationFilesTest, TheFirstFolderHoldingTheEntryWins) {
  QTemporaryDir root;
  const QString bin = root.filePath("usr/bin");
  const QString share = root.filePath("usr/share/vekkaro");
  QDir().mkpath(bin);
  QDir().mkpath(share + "/sounds");
  QFile(share + "/Usage.html").open(QIODevice::WriteOnly);
  const QStringList folders = TOLMApplicationFiles::searchFolders(bin);
  ASSERT_GE(folders.size(), 2);
  EXPECT_EQ(QDir(folders[1]).canonicalPath(), QDir(share).canonicalPath());

  // Installed: from share.
  EXPECT_EQ(TOLMApplicationFiles::findIn(folders, "sounds"), QDir(share + "/sounds").canonicalPath());
  EXPECT_EQ(TOLMApplicationFiles::findIn(folders, "Usage.html"), QFileInfo(share + "/Usage.html").canonicalFilePath());
  // A build's own copy beside the executable comes first.
  QDir().mkpath(bin + "/sounds");
  EXPECT_EQ(TOLMApplicationFiles::findIn(folders, "sounds"), QDir(bin + "/sounds").canonicalPath());
  EXPECT_TRUE(TOLMApplicationFiles::findIn({bin, share}, "nothing-here").isEmpty());
}

}  // namespace
