/*
 * Runs the ready-made commands window and turns a press on one of its kind buttons into a command
 * line appended to the commands list. Each button's text is matched against kKindTitles, and the
 * index it gives selects a Kind. buildKind asks for the files it needs through the replaceable
 * open-panel runner and then builds the line with TOLMCommandLines. A successful build appends the
 * line, reloads the commands table, tells commandAdded_, and ends the modal run with 1. A
 * cancelled panel ends nothing, so the window stays open.
 */
#include "editors/TOLMCustomScriptBuilder.h"

#include <QAbstractButton>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QStandardPaths>

#include "editors/TOLMCustomScriptWindow.h"
#include "editors/TOLMEditorTable.h"
#include "editors/TOLMScriptDataSource.h"

namespace {

// These values are indexes into TOLMCustomScriptWindow::kKindTitles, so both must stay in the same
// order.
enum Kind { OpenApp, OpenItem, OpenItemInApp, Backup, EmptyTrash, Logout };

// Where desktop entries live, the user's own first.
QStringList applicationFolders() {
  QStringList folders;
  for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation)) {
    // Locations that do not exist on this system are left out of the panel's sidebar.
    if (QFileInfo(folder).isDir()) folders << folder;
  }
  return folders;
}

}  // namespace

// The window is created here as a child of parent, and it is reused for every run.
TOLMCustomScriptBuilder::TOLMCustomScriptBuilder(QWidget* parent, TOLMScriptDataSource& scripts,
                                                 QTableView* scriptsTable)
    : parent_(parent), scripts_(scripts), scriptsTable_(scriptsTable), customScripts_(new TOLMCustomScriptWindow(parent)) {
  TOLMCustomScriptWindow* window = customScripts_;
  for (QPushButton* button : window->kindButtons) {
    // The button itself is passed as the sender, so makeCustomScript can read its text.
    QObject::connect(button, &QPushButton::clicked, window, [this, button] { makeCustomScript(button); });
  }
  QObject::connect(window->cancelButton, &QPushButton::clicked, window, [this] { cancelCustomScript(); });
}

TOLMCustomScriptBuilder::~TOLMCustomScriptBuilder() {
  // customScripts_ is a QPointer and turns null if parent_ has already destroyed the window, so
  // the window is never deleted twice.
  if (customScripts_) delete customScripts_.data();
}

void TOLMCustomScriptBuilder::customScript(QObject*) {
  // 1 is the code makeCustomScriptWithTitle passes to done() after appending. Cancel and closing
  // the window give 0, which leaves the table as it is.
  if (customScripts_->exec() == 1) TOLMEditorTable::reloadData(scriptsTable_);
}

void TOLMCustomScriptBuilder::makeCustomScript(QObject* sender) {
  const auto* button = qobject_cast<const QAbstractButton*>(sender);
  if (!button) return;
  // A mnemonic's marker is not part of the title.
  QString title = button->text();
  // For example, "&Logout" becomes "Logout", which matches kKindTitles again.
  title.remove(QLatin1Char('&'));
  makeCustomScriptWithTitle(title);
}

bool TOLMCustomScriptBuilder::makeCustomScriptWithTitle(const QString& title) {
  const auto& titles = TOLMCustomScriptWindow::kKindTitles;
  for (int kind = 0; kind < static_cast<int>(titles.size()); ++kind) {
    // Titles are compared exactly, so the button texts must stay untranslated for the lookup to
    // find a kind.
    if (title != QLatin1String(titles[static_cast<std::size_t>(kind)])) continue;
    const auto line = buildKind(kind);
    // A cancelled panel, or a backup of the root, returns false without calling done(), so the
    // user can pick again.
    if (!line) return false;
    append(*line);
    customScripts_->done(1);
    return true;
  }
  return false;
}

void TOLMCustomScriptBuilder::cancelCustomScript(QObject*) { customScripts_->done(0); }

// Unlike the kinds, this panel stands on parent_ and does not end the builder window's run.
void TOLMCustomScriptBuilder::chooseAScript(QObject*) {
  TOLMOpenPanel::Request request;
  request.fileTypes = TOLMCommandLines::scriptFileTypes();
  request.title = QObject::tr("Choose a script to run");
  const auto path = choose(parent_, request);
  if (!path) return;
  const auto line = TOLMCommandLines::runScript(*path, interpreters_);
  // A file whose extension names no interpreter is dropped without notice.
  if (!line) return;
  append(*line);
}

std::optional<QString> TOLMCustomScriptBuilder::buildKind(int kind) const {
  switch (kind) {
    case OpenApp: {
      const auto app = chooseApplication();
      if (!app) return std::nullopt;
      return TOLMCommandLines::openApplication(*app);
    }
    case OpenItem: {
      const auto item = chooseFileOrFolder(QObject::tr("Choose a file to open"));
      if (!item) return std::nullopt;
      return TOLMCommandLines::openItem(*item, QFileInfo(*item).isDir());
    }
    // The folder test is made before the application panel opens, on the item as it was chosen.
    case OpenItemInApp: {
      const auto item = chooseFileOrFolder(QObject::tr("Choose a file to open"));
      if (!item) return std::nullopt;
      const bool isDirectory = QFileInfo(*item).isDir();
      const auto app = chooseApplication();
      if (!app) return std::nullopt;
      return TOLMCommandLines::openItemInApplication(*item, isDirectory, *app);
    }
    // Two panels run in turn, the source first and then a folder for the archive; cancelling
    // either one ends the build with no command.
    case Backup: {
      const auto source = chooseFileOrFolder(QObject::tr("Choose a file or folder to backup"));
      if (!source) return std::nullopt;
      TOLMOpenPanel::Request request;
      request.chooseDirectories = true;
      request.title = QObject::tr("Choose a location to backup to");
      const auto destination = choose(customScripts_, request);
      if (!destination) return std::nullopt;
      return TOLMCommandLines::backup(*source, *destination);
    }
    case EmptyTrash:
      return TOLMCommandLines::emptyTrash();
    case Logout:
      return TOLMCommandLines::logout();
    default:
      return std::nullopt;
  }
}

std::optional<QString> TOLMCustomScriptBuilder::choose(QWidget* parent, const TOLMOpenPanel::Request& request) const {
  // Without a runner every panel counts as cancelled, so every kind that needs a choice builds
  // nothing.
  if (!openPanel_) return std::nullopt;
  return openPanel_(parent, request);
}

std::optional<QString> TOLMCustomScriptBuilder::chooseApplication() const {
  TOLMOpenPanel::Request request;
  request.fileTypes = {QStringLiteral("desktop")};
  request.title = QObject::tr("Choose an application to open");
  request.places = applicationFolders();
  // The system's applications: the user's own folder is usually nearly empty.
  if (!request.places.isEmpty()) request.directory = request.places.back();
  return choose(customScripts_, request);
}

std::optional<QString> TOLMCustomScriptBuilder::chooseFileOrFolder(const QString& title) const {
  TOLMOpenPanel::Request request;
  request.chooseFilesAndDirectories = true;
  request.title = title;
  request.directory = QDir::homePath();
  return choose(customScripts_, request);
}

void TOLMCustomScriptBuilder::append(const QString& line) {
  // The line is stored as a std::string in the working list that the table shows, so the table is
  // reloaded right after.
  scripts_.scriptsArray().push_back(line.toStdString());
  TOLMEditorTable::reloadData(scriptsTable_);
  if (commandAdded_) commandAdded_();
}
