#pragma once

#include <QString>
#include <QStringList>

// Where the editors' song, folder and library choosers open, and the folders
// they offer beside the file list.
class TOLMSongFolders {
 public:
  TOLMSongFolders(QString musicFolder, QString soundsFolder, QString themeFolder);
  // The user's music folder, the application's sounds and the desktop's sound theme.
  static TOLMSongFolders standard();

  // The folder a chooser opens in: the one holding what the field names
  // (the folder itself when it names one); for an empty field the user's
  // music folder when it holds anything, otherwise the application's sounds.
  QString startFolderFor(const QString& fieldValue) const;
  // The folders among the three that exist, sounds first.
  QStringList places() const;

 private:
  QString musicFolder_;
  QString soundsFolder_;
  QString themeFolder_;
};
