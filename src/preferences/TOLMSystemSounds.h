#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The sounds offered wherever the program lets the user pick a system sound:
// the application's own sounds folder first, then the desktop's sound theme.
// A sound is stored by name; pathForName turns a name back into its file.
class TOLMSystemSounds {
 public:
  TOLMSystemSounds(QString applicationFolder, QString themeFolder);
  // The folders this program installs and reads.
  static TOLMSystemSounds standard();

  // The sounds folder shipped with the application: next to the executable,
  // in an installed share folder, or the source tree's when run from a build.
  static QString applicationSoundsFolder();
  // The freedesktop.org sound theme (Debian package sound-theme-freedesktop).
  static QString desktopThemeFolder();

  // The application folder's entries whose names end in "aiff", in listing
  // order, each without its extension; empty when the folder cannot be read.
  static QStringList applicationSoundsIn(const QString& folder);

  const QString& applicationFolder() const { return applicationFolder_; }
  const QString& themeFolder() const { return themeFolder_; }

  // The application's sounds, then the theme's not already listed.
  QStringList names() const;
  // The file a listed name stands for, the application's own first.
  std::optional<QString> pathForName(const QString& name) const;

 private:
  struct Entry {
    QString name;
    QString path;
  };
  static QList<Entry> applicationEntries(const QString& folder);
  static QList<Entry> themeEntries(const QString& folder);

  QString applicationFolder_;
  QString themeFolder_;
};
