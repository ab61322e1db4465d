#pragma once

#include <QString>
#include <optional>

// The ready-made command lines of the command builder, for /bin/sh. Every path
// is quoted as one word (TOLMShellQuoting); a folder's "/*" stays outside the
// quotes so the shell expands it into the folder's items.
class TOLMCommandLines {
 public:
  // The programs that run script files, by the script's extension.
  struct Interpreters {
    QString shell = QStringLiteral("/bin/sh");             // ".sh" or no extension
    QString perl = QStringLiteral("/usr/bin/perl");        // ".pl"
    QString python = QStringLiteral("/usr/bin/python3");  // ".py"
  };

  // Applications are desktop entries (".desktop" files).
  static QString openApplication(const QString& desktopFile);
  // A folder opens every item in it; anything else opens itself.
  static QString openItem(const QString& path, bool isDirectory);
  static QString openItemInApplication(const QString& path, bool isDirectory, const QString& desktopFile);
  // A compressed archive destination/NAME.tgz of source, NAME being the
  // source's last path component, stored under that name. None for a source
  // with no last component (the root folder).
  static std::optional<QString> backup(const QString& source, const QString& destinationFolder);
  static QString emptyTrash();
  // Ends the desktop session the program runs in. The session is looked up
  // when the command runs, not when it is built: an alarm made today must log
  // out the session of the day it rings.
  static QString logout();
  // None when the extension names no interpreter.
  static std::optional<QString> runScript(const QString& path, const Interpreters& interpreters);

  // The file types the script chooser offers ("" is a file without extension).
  static QStringList scriptFileTypes();
};
