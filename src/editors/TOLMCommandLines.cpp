#include "editors/TOLMCommandLines.h"

#include <QFileInfo>
#include <QStringList>

#include "editors/TOLMShellQuoting.h"

namespace {

QString itemWords(const QString& path, bool isDirectory) {
  const QString quoted = TOLMShellQuoting::quotedPath(path);
  return isDirectory ? quoted + QStringLiteral("/*") : quoted;
}

// The path without trailing slashes ("/" stays "/").
QString withoutTrailingSlashes(QString path) {
  while (path.size() > 1 && path.endsWith(QLatin1Char('/'))) path.chop(1);
  return path;
}

}  // namespace

// desktopFile is quoted but not checked here; gio reports a bad entry when the command runs.
QString TOLMCommandLines::openApplication(const QString& desktopFile) {
  return QStringLiteral("gio launch ") + TOLMShellQuoting::quotedPath(desktopFile);
}

QString TOLMCommandLines::openItem(const QString& path, bool isDirectory) {
  return QStringLiteral("gio open ") + itemWords(path, isDirectory);
}

QString TOLMCommandLines::openItemInApplication(const QString& path, bool isDirectory, const QString& desktopFile) {
  return QStringLiteral("gio launch ") + TOLMShellQuoting::quotedPath(desktopFile) + QLatin1Char(' ') +
         itemWords(path, isDirectory);
}

// Trailing slashes are dropped first, so "/home/u/Docs/" gives slash 7, name "Docs" and parent
// "/home/u". The root "/" leaves an empty name, so there is no command.
std::optional<QString> TOLMCommandLines::backup(const QString& source, const QString& destinationFolder) {
  const QString trimmed = withoutTrailingSlashes(source);
  const qsizetype slash = trimmed.lastIndexOf(QLatin1Char('/'));
  const QString name = trimmed.mid(slash + 1);
  // A name of "." or ".." would make tar archive the parent folder under a misleading name, so
  // these are refused like the root.
  if (name.isEmpty() || name == QStringLiteral(".") || name == QStringLiteral("..")) return std::nullopt;
  // A bare name such as "file" has no slash (-1), so tar runs from the current folder "."; "/etc"
  // has its slash at 0, which leaves an empty parent that becomes "/".
  QString parent = slash < 0 ? QStringLiteral(".") : trimmed.left(slash);
  if (parent.isEmpty()) parent = QStringLiteral("/");
  QString destination = withoutTrailingSlashes(destinationFolder);
  // Clearing "/" keeps the archive from being "//name.tgz": a destination of "/" gives
  // "/name.tgz", and "/backups/" gives "/backups/Docs.tgz".
  if (destination == QStringLiteral("/")) destination.clear();
  const QString archive = destination + QLatin1Char('/') + name + QStringLiteral(".tgz");
  // "-C parent" makes tar store the entry under its bare name, not under its full path.
  return QStringLiteral("tar -czf %1 -C %2 %3")
      .arg(TOLMShellQuoting::quotedPath(archive), TOLMShellQuoting::quotedPath(parent),
           TOLMShellQuoting::quotedPath(name));
}

QString TOLMCommandLines::emptyTrash() { return QStringLiteral("gio trash --empty"); }

QString TOLMCommandLines::logout() {
  // An empty id (no XDG_SESSION_ID in the program's environment) makes
  // loginctl end the session the command itself runs in.
  return QStringLiteral("loginctl terminate-session \"$XDG_SESSION_ID\"");
}

// The extension tests are case-sensitive, so "x.SH" has the suffix "SH", matches nothing and gets
// no command; "notes.txt" gets none either, while "run" is run by the shell.
std::optional<QString> TOLMCommandLines::runScript(const QString& path, const Interpreters& interpreters) {
  const QString name = QFileInfo(path).fileName();
  QString interpreter;
  if (name.endsWith(QStringLiteral(".sh"))) {
    interpreter = interpreters.shell;
  } else if (name.endsWith(QStringLiteral(".pl"))) {
    interpreter = interpreters.perl;
  } else if (name.endsWith(QStringLiteral(".py"))) {
    interpreter = interpreters.python;
  } else if (QFileInfo(path).suffix().isEmpty()) {
    interpreter = interpreters.shell;
  } else {
    return std::nullopt;
  }
  return TOLMShellQuoting::quotedPath(interpreter) + QLatin1Char(' ') + TOLMShellQuoting::quotedPath(path);
}

// The empty string stands for files without an extension, to match runScript's last case.
QStringList TOLMCommandLines::scriptFileTypes() {
  return {QStringLiteral("sh"), QStringLiteral("pl"), QStringLiteral("py"), QString()};
}
