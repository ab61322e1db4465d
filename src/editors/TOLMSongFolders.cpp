#include "editors/TOLMSongFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <utility>

#include "preferences/TOLMSystemSounds.h"

namespace {

bool isFolder(const QString& path) { return !path.isEmpty() && QFileInfo(path).isDir(); }

}  // namespace

TOLMSongFolders::TOLMSongFolders(QString musicFolder, QString soundsFolder, QString themeFolder)
    : musicFolder_(std::move(musicFolder)), soundsFolder_(std::move(soundsFolder)), themeFolder_(std::move(themeFolder)) {}

TOLMSongFolders TOLMSongFolders::standard() {
  return {QStandardPaths::writableLocation(QStandardPaths::MusicLocation), TOLMSystemSounds::applicationSoundsFolder(),
          TOLMSystemSounds::desktopThemeFolder()};
}

QString TOLMSongFolders::startFolderFor(const QString& fieldValue) const {
  const QString value = fieldValue.trimmed();
  if (!value.isEmpty()) {
    if (isFolder(value)) return QFileInfo(value).absoluteFilePath();
    // A file, or a path that has gone: the nearest folder that is still there.
    QString parent = QFileInfo(value).absolutePath();
    while (!isFolder(parent)) {
      const QString up = QFileInfo(parent).absolutePath();
      if (up == parent) break;
      parent = up;
    }
    if (isFolder(parent) && parent != QDir::rootPath()) return parent;
  }
  // A fresh music folder is often empty; the application's sounds are a
  // better place to start than nothing.
  if (isFolder(musicFolder_) && !QDir(musicFolder_).isEmpty()) return musicFolder_;
  if (isFolder(soundsFolder_)) return soundsFolder_;
  return isFolder(musicFolder_) ? musicFolder_ : QDir::homePath();
}

QStringList TOLMSongFolders::places() const {
  QStringList places;
  for (const QString& folder : {soundsFolder_, themeFolder_, musicFolder_}) {
    if (isFolder(folder)) places << folder;
  }
  return places;
}
