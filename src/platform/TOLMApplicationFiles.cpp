/*
 * Finds shipped files by trying, in order, the executable's folder, its ../share/vekkaro sibling
 * and, when the build defines one, the source resources folder; the first existing match wins.
 */
#include "platform/TOLMApplicationFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#ifndef VEKKARO_APP_ID
#define VEKKARO_APP_ID "vekkaro"
#endif
#ifndef VEKKARO_SOURCE_RESOURCES_DIR
#define VEKKARO_SOURCE_RESOURCES_DIR ""
#endif

Q_LOGGING_CATEGORY(vekkaroFiles, "vekkaro.files", QtInfoMsg)

namespace {
const char* const kShareFolder = "/../share/vekkaro";
}

QStringList TOLMApplicationFiles::searchFolders(const QString& executableFolder) {
  QStringList folders{executableFolder, executableFolder + QLatin1String(kShareFolder)};
  const QString source = QStringLiteral(VEKKARO_SOURCE_RESOURCES_DIR);
  if (!source.isEmpty()) folders << source;
  return folders;
}

// canonicalFilePath resolves the /../ and any links, so a lookup of sounds from /usr/bin is
// returned as /usr/share/vekkaro/sounds.
QString TOLMApplicationFiles::findIn(const QStringList& folders, const QString& relativePath) {
  for (const QString& folder : folders) {
    const QFileInfo candidate(QDir(folder).filePath(relativePath));
    if (candidate.exists()) return candidate.canonicalFilePath();
  }
  return {};
}

QString TOLMApplicationFiles::find(const QString& relativePath) {
  return findIn(searchFolders(QCoreApplication::applicationDirPath()), relativePath);
}

// Only tests that the share folder exists as a folder; its contents are not checked.
bool TOLMApplicationFiles::isInstalled() {
  return QFileInfo(QCoreApplication::applicationDirPath() + QLatin1String(kShareFolder)).isDir();
}

QString TOLMApplicationFiles::desktopEntryName() { return QStringLiteral(VEKKARO_APP_ID); }

void TOLMApplicationFiles::logWhereFilesAre() {
  // The category defaults to info level, so debug is off unless enabled, and then no lookup is
  // done at all.
  if (!vekkaroFiles().isDebugEnabled()) return;
  for (const char* entry : {"sounds", "Usage.html"}) {
    const QString path = find(QString::fromLatin1(entry));
    qCDebug(vekkaroFiles, "%s: %s", entry, path.isEmpty() ? "not found" : qUtf8Printable(path));
  }
}
