#pragma once

#include <QLoggingCategory>
#include <QString>
#include <QStringList>

Q_DECLARE_LOGGING_CATEGORY(vekkaroFiles)

// Where the files the program ships with (its sounds, its help document, its
// icon) are found, wherever it runs from: next to the executable (a build
// tree), in ../share/vekkaro beside the executable's folder (an installed
// program, /usr/bin -> /usr/share/vekkaro), then in the source tree the
// program was built from (a build whose files were not copied). The last
// place is left out of packaged builds, so an installed program never reads
// a build machine's tree.
class TOLMApplicationFiles {
 public:
  // The folders searched, in order, for the executable in executableFolder.
  static QStringList searchFolders(const QString& executableFolder);
  // The first existing entry named relativePath (a file or a folder), as a
  // canonical path; empty when none exists.
  static QString find(const QString& relativePath);
  static QString findIn(const QStringList& folders, const QString& relativePath);
  // Whether the executable runs from an installation (its share folder holds
  // the program's files), so the desktop's icon theme knows its icon.
  static bool isInstalled();
  // The desktop entry's name without ".desktop" (the AppStream id).
  static QString desktopEntryName();
  // Logs, under "vekkaro.files", where each shipped file was found.
  static void logWhereFilesAre();
};
