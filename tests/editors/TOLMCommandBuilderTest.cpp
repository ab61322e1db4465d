/*
 * Tests the builder that turns a chosen kind of command into one shell line appended to the script
 * list. For each kind, it asks a scripted file panel for paths, and the test checks the line, the
 * panel requests and how the window closes. The base fixture wires the script data source to a
 * table model and view and hands the builder the panel's runner, so each test queues answers with
 * panel.answer and then reads panel.requests. The derived fixture puts recording scripts for gio,
 * tar, loginctl, perl and python3 first on PATH and runs each built line through /bin/sh -c. It
 * checks that every chosen path arrives as exactly one argument and that no file appears anywhere.
 * A last test runs the real tar on the built line.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMetaObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "editors/TOLMCommandLines.h"
#include "editors/TOLMCustomScriptBuilder.h"
#include "editors/TOLMCustomScriptWindow.h"
#include "editors/TOLMEditorTestSupport.h"
#include "editors/TOLMScriptDataSource.h"
#include "platform/TOLMTableDataSourceModel.h"

namespace {

// Creates the parent folders first, so callers can name files deep inside a fresh tree; returns
// false if mkpath or open fails, or if fewer bytes were written than given. The executable flag
// adds owner execute bits after the file is closed.
bool makeFile(const QString& path, const QByteArray& content = {}, bool executable = false) {
  if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size()) return false;
  file.close();
  if (executable) file.setPermissions(file.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
  return true;
}

// Every entry below the folder, for telling whether a command made anything.
QStringList treeOf(const QString& folder) {
  QStringList entries;
  QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) entries << it.next();
  // Sorting makes two listings comparable regardless of the order the iterator walked the tree.
  entries.sort();
  return entries;
}

class CommandBuilderTest : public ::testing::Test {
 protected:
  // The model needs its data source before the view takes the model; the builder takes the panel's
  // runner so every file choice comes from the answers queued with panel.answer.
  CommandBuilderTest() {
    model.setDataSource(&scripts);
    table.setModel(&model);
    builder.setOpenPanel(panel.runner());
  }

  // Joins with "/" without cleaning, so path("Spare/Documents.tgz") yields a nested path under the
  // temporary root.
  QString path(const QString& relative) const { return root.path() + "/" + relative; }
  std::vector<std::string> commands() { return scripts.scriptsArray(); }

  QTemporaryDir root;
  QWidget sheet;
  TOLMScriptDataSource scripts;
  TOLMTableDataSourceModel model{{QStringLiteral("0")}, {QStringLiteral("Command")}};
  QTableView table;
  // Members are built in declaration order, so sheet, scripts and table already exist when the
  // builder is handed them.
  TOLMCustomScriptBuilder builder{&sheet, scripts, &table};
  ScriptedPanel panel;
};

// What one panel request is expected to carry, compared field by field against panel.requests in
// the order the builder asked.
struct Ask {
  QString title;
  bool filesAndFolders;
  bool foldersOnly;
  QStringList types;
};

TEST_F(CommandBuilderTest, EachKindBuildsItsLineFromTheChosenPaths) {
  ASSERT_TRUE(QDir().mkpath(path("Wake Up Songs")));
  ASSERT_TRUE(QDir().mkpath(path("Documents")));
  ASSERT_TRUE(QDir().mkpath(path("Spare")));
  for (const char* file : {"note.txt", "list.txt", "Sound Player.desktop", "Editor.desktop"}) {
    ASSERT_TRUE(makeFile(path(file)));
  }
  const Ask app{"Choose an application to open", false, false, {"desktop"}};
  const Ask item{"Choose a file to open", true, false, {}};
  const struct {
    const char* title;
    std::vector<QString> chosen;
    QString line;
    std::vector<Ask> asks;
  } cases[] = {
      {"Open App", {path("Sound Player.desktop")}, "gio launch '" + path("Sound Player.desktop") + "'", {app}},
      {"Open File/Folder", {path("Wake Up Songs")}, "gio open '" + path("Wake Up Songs") + "'/*", {item}},
      {"Open File/Folder", {path("note.txt")}, "gio open '" + path("note.txt") + "'", {item}},
      {"Open File/Folder in App",
       {path("list.txt"), path("Editor.desktop")},
       "gio launch '" + path("Editor.desktop") + "' '" + path("list.txt") + "'",
       {item, app}},
      {"Backup file/folder (tgz)",
       {path("Documents"), path("Spare")},
       "tar -czf '" + path("Spare/Documents.tgz") + "' -C '" + root.path() + "' 'Documents'",
       {{"Choose a file or folder to backup", true, false, {}}, {"Choose a location to backup to", false, true, {}}}},
      {"Empty Trash", {}, "gio trash --empty", {}},
      {"Logout", {}, "loginctl terminate-session \"$XDG_SESSION_ID\"", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line.toStdString());
    // Each case starts with one existing line, so the check proves the new line is appended after
    // it rather than replacing the list.
    scripts.setScriptsArray({"echo before"});
    panel.requests.clear();
    for (const QString& chosen : c.chosen) panel.answer(chosen);
    builder.customScripts().show();

    EXPECT_TRUE(builder.makeCustomScriptWithTitle(c.title));
    EXPECT_EQ(commands(), (std::vector<std::string>{"echo before", c.line.toStdString()}));
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_FALSE(builder.customScripts().isVisible());
    // The window must be hidden and accepted with result 1 once a line is added.
    EXPECT_EQ(builder.customScripts().result(), 1);
    ASSERT_EQ(panel.requests.size(), c.asks.size());
    for (std::size_t i = 0; i < c.asks.size(); ++i) {
      EXPECT_EQ(panel.requests[i].title, c.asks[i].title);
      EXPECT_EQ(panel.requests[i].chooseFilesAndDirectories, c.asks[i].filesAndFolders);
      EXPECT_EQ(panel.requests[i].chooseDirectories, c.asks[i].foldersOnly);
      EXPECT_EQ(panel.requests[i].fileTypes, c.asks[i].types);
    }
  }
}

// The extension picks the interpreter and a file with none runs under /bin/sh. Names ending in
// .scpt, or with .scpt only in the middle, add no line. The panel offers an empty type so files
// without an extension can be picked.
TEST_F(CommandBuilderTest, AScriptRunsWithTheInterpreterItsExtensionNames) {
  const struct {
    QString chosen;
    std::optional<QString> line;
  } cases[] = {
      {"/home/me/wake.pl", "'/usr/bin/perl' '/home/me/wake.pl'"},
      {"/home/me/bin/wakeup", "'/bin/sh' '/home/me/bin/wakeup'"},
      {"/home/me/wake.sh", "'/bin/sh' '/home/me/wake.sh'"},
      {"/home/me/wake.py", "'/usr/bin/python3' '/home/me/wake.py'"},
      {"/home/me/my.scpt.bak", std::nullopt},
      {"/home/me/wake.scpt", std::nullopt},
  };
  builder.customScripts().show();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chosen.toStdString());
    scripts.setScriptsArray({});
    panel.requests.clear();
    panel.answer(c.chosen);
    builder.chooseAScript();
    ASSERT_EQ(panel.requests.size(), 1u);
    EXPECT_EQ(panel.requests[0].fileTypes, (QStringList{"sh", "pl", "py", ""}));
    EXPECT_FALSE(panel.requests[0].chooseDirectories);
    if (c.line) {
      EXPECT_EQ(commands(), std::vector<std::string>{c.line->toStdString()});
    } else {
      EXPECT_TRUE(commands().empty());
    }
    // Choosing a script never ends the builder's run.
    EXPECT_TRUE(builder.customScripts().isVisible());
  }
  // A cancelled panel (no path) adds nothing.
  panel.answer(std::nullopt);
  builder.chooseAScript();
  EXPECT_TRUE(commands().empty());
}

// Cancelling at any step of a multi-step kind must add nothing, even after earlier steps were
// answered. Choosing "/" as the backup source fails because it has no last name component to
// archive under, and an unrecognised title fails without asking the panel.
TEST_F(CommandBuilderTest, ACancelledPanelOrAnUnknownTitleAddsNothingAndLeavesTheWindowOpen) {
  ASSERT_TRUE(QDir().mkpath(path("Documents")));
  ASSERT_TRUE(makeFile(path("list.txt")));
  const struct {
    const char* title;
    std::vector<std::optional<QString>> answers;
  } cases[] = {
      {"Open App", {std::nullopt}},
      {"Open File/Folder", {std::nullopt}},
      {"Open File/Folder in App", {path("list.txt"), std::nullopt}},
      {"Backup file/folder (tgz)", {std::nullopt}},
      {"Backup file/folder (tgz)", {path("Documents"), std::nullopt}},
      {"Backup file/folder (tgz)", {QString("/"), path("Documents")}},  // the root has no name to archive under
      {"Open Everything", {}},
  };
  builder.customScripts().show();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    for (const auto& answer : c.answers) panel.answer(answer);
    EXPECT_FALSE(builder.makeCustomScriptWithTitle(c.title));
    EXPECT_TRUE(commands().empty());
    EXPECT_TRUE(builder.customScripts().isVisible());
  }
}

TEST_F(CommandBuilderTest, TheModalRunEndsWithACommandOrWithCancel) {
  scripts.setScriptsArray({});
  TOLMCustomScriptWindow& window = builder.customScripts();
  // The index depends on the button order, so the assertion on the text guards against a reorder
  // silently testing another kind.
  QPushButton* emptyTrash = window.kindButtons[4];
  ASSERT_EQ(emptyTrash->text(), "Empty Trash");

  // Clicked from inside the modal run, once it is going.
  QMetaObject::invokeMethod(emptyTrash, &QPushButton::click, Qt::QueuedConnection);
  builder.customScript();
  EXPECT_EQ(commands(), std::vector<std::string>{"gio trash --empty"});
  EXPECT_EQ(model.rowCount(), 1);

  QMetaObject::invokeMethod(window.cancelButton, &QPushButton::click, Qt::QueuedConnection);
  builder.customScript();
  EXPECT_EQ(commands(), std::vector<std::string>{"gio trash --empty"});
  EXPECT_FALSE(window.isVisible());
}

// ---- the built lines run by the real shell

// Stand-ins record their name and arguments, each ended by a NUL byte.
const char* const kRecorder =
    "#!/bin/sh\n"
    "{ printf '%s\\0' \"${0##*/}\"; for a in \"$@\"; do printf '%s\\0' \"$a\"; done; } >> \"$VEKKARO_RECORD\"\n";

class HostileNamesTest : public CommandBuilderTest {
 protected:
  HostileNamesTest() {
    // Each recording script appends its own name and arguments to the file named by
    // VEKKARO_RECORD.
    for (const char* tool : {"gio", "tar", "loginctl", "perl", "python3"}) {
      EXPECT_TRUE(makeFile(path("bin/") + tool, kRecorder, true));
    }
    EXPECT_TRUE(QDir().mkpath(path("sandbox")));
    // Script lines use absolute interpreter paths, like '/usr/bin/perl', so PATH alone would not
    // redirect them; the builder is pointed at the recording copies instead.
    TOLMCommandLines::Interpreters interpreters;
    interpreters.perl = path("bin/perl");
    interpreters.python = path("bin/python3");
    builder.setInterpreters(interpreters);
  }

  // Runs the line as an alarm's command is run (/bin/sh -c) in an empty
  // folder, with the stand-ins first on PATH; what was recorded, split at NULs.
  QStringList run(const QString& line, const std::optional<QString>& sessionId = std::nullopt) {
    // Removing the old record makes a line that runs nothing return "<nothing recorded>" instead
    // of an earlier case's words.
    QFile::remove(path("record"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("PATH", path("bin") + ":/usr/bin:/bin");
    environment.insert("VEKKARO_RECORD", path("record"));
    environment.insert("LC_ALL", "C");
    // Cleared so the Logout line's "$XDG_SESSION_ID" expands only to the id passed in, or to
    // nothing.
    environment.remove("XDG_SESSION_ID");
    if (sessionId) environment.insert("XDG_SESSION_ID", *sessionId);
    QProcess shell;
    shell.setProcessEnvironment(environment);
    shell.setWorkingDirectory(path("sandbox"));
    shell.setProcessChannelMode(QProcess::ForwardedChannels);
    shell.start("/bin/sh", {"-c", line});
    EXPECT_TRUE(shell.waitForFinished(10000));
    QFile record(path("record"));
    if (!record.open(QIODevice::ReadOnly)) return {"<nothing recorded>"};
    QStringList words = QString::fromUtf8(record.readAll()).split(QChar('\0'));
    // Every word ends with a NUL, so splitting "gio\0open\0x\0" yields gio, open, x and a trailing
    // empty string, which is dropped.
    if (!words.isEmpty() && words.back().isEmpty()) words.removeLast();
    return words;
  }

  // The one line the kind appended, with the panel answering the paths given.
  QString build(const char* title, const std::vector<QString>& chosen) {
    scripts.setScriptsArray({});
    for (const QString& answer : chosen) panel.answer(answer);
    builder.makeCustomScriptWithTitle(title);
    EXPECT_EQ(scripts.scriptsArray().size(), 1u);
    return scripts.scriptsArray().empty() ? QString() : QString::fromStdString(scripts.scriptsArray().front());
  }
  QString buildScript(const QString& chosen) {
    scripts.setScriptsArray({});
    panel.answer(chosen);
    builder.chooseAScript();
    EXPECT_EQ(scripts.scriptsArray().size(), 1u);
    return scripts.scriptsArray().empty() ? QString() : QString::fromStdString(scripts.scriptsArray().front());
  }
};

// Names mixing whitespace, quotes, command substitution, separators, globs, a newline, leading
// dashes, non-ASCII text, variables and redirections, each of which would split, run or rewrite a
// badly quoted command.
const QString kHostileNames[] = {
    "two  spaces\tand a tab",
    "it's",
    "say \"hi\"",
    "$(touch x)",
    "`touch y`",
    "a;touch z",
    "a & touch w",
    "a | tee v",
    "star *",
    "line\nbreak",
    "-rf",
    "--help",
    QString::fromUtf8("h\u00e4lsning \u2713 \u65e5\u672c"),
    "$HOME ~ and ${PATH}",
    "back\\slash \\'",
    "> out < in",
};

TEST_F(HostileNamesTest, EveryChosenPathReachesTheCommandAsExactlyOneArgumentAndNothingElseRuns) {
  for (const QString& name : kHostileNames) {
    SCOPED_TRACE(("name: [" + name + "]").toStdString());
    const QString items = path("items");
    QDir(items).removeRecursively();
    const QString file = items + "/file/" + name;
    const QString folder = items + "/folder/" + name;
    const QString app = items + "/apps/" + name + ".desktop";
    const QString destination = items + "/dest/" + name;
    ASSERT_TRUE(makeFile(file));
    ASSERT_TRUE(makeFile(folder + "/second item"));
    ASSERT_TRUE(makeFile(folder + "/-first"));
    ASSERT_TRUE(makeFile(app));
    ASSERT_TRUE(QDir().mkpath(destination));
    // tar receives a dash-led name as ./name so it is not read as an option: "-rf" becomes
    // "./-rf".
    const QString member = name.startsWith('-') ? "./" + name : name;
    const QStringList folderItems = {folder + "/-first", folder + "/second item"};
    const QStringList before = treeOf(items);

    const struct {
      const char* what;
      QString line;
      QStringList received;
    } cases[] = {
        {"open app", build("Open App", {app}), {"gio", "launch", app}},
        {"open file", build("Open File/Folder", {file}), {"gio", "open", file}},
        {"open folder", build("Open File/Folder", {folder}), QStringList{"gio", "open"} + folderItems},
        {"open file in app", build("Open File/Folder in App", {file, app}), {"gio", "launch", app, file}},
        {"open folder in app", build("Open File/Folder in App", {folder, app}),
         QStringList{"gio", "launch", app} + folderItems},
        {"back up file", build("Backup file/folder (tgz)", {file, destination}),
         {"tar", "-czf", destination + "/" + name + ".tgz", "-C", items + "/file", member}},
        {"back up folder", build("Backup file/folder (tgz)", {folder, destination}),
         {"tar", "-czf", destination + "/" + name + ".tgz", "-C", items + "/folder", member}},
        {"perl script", buildScript(items + "/file/" + name + ".pl"), {"perl", items + "/file/" + name + ".pl"}},
        {"python script", buildScript(items + "/file/" + name + ".py"), {"python3", items + "/file/" + name + ".py"}},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.what);
      EXPECT_EQ(run(c.line), c.received) << c.line.toStdString();
      // The sandbox is the shell's working folder, so anything injected such as touch or a
      // redirection would leave a file there or change the item tree.
      EXPECT_EQ(treeOf(path("sandbox")), QStringList{});
      EXPECT_EQ(treeOf(items), before);
    }

    // Shell scripts run by the real /bin/sh, which must be handed the very file.
    for (const QString& script : {items + "/scripts/" + name + ".sh", items + "/bare/" + name}) {
      SCOPED_TRACE(script.toStdString());
      // The script writes $0 and $#, proving /bin/sh was handed the exact path and no extra
      // arguments.
      ASSERT_TRUE(makeFile(script, "printf '%s\\0' \"$0\" \"$#\" > \"$VEKKARO_RECORD\"\n"));
      EXPECT_EQ(run(buildScript(script)), (QStringList{script, "0"}));
      EXPECT_EQ(treeOf(path("sandbox")), QStringList{});
    }

    // The session is looked up when the command runs, and its id is one word too.
    EXPECT_EQ(run(build("Logout", {}), name), (QStringList{"loginctl", "terminate-session", name}));
  }
  // With no session id the quoted expansion still yields exactly one empty argument.
  EXPECT_EQ(run(build("Logout", {})), (QStringList{"loginctl", "terminate-session", ""}));
  EXPECT_EQ(run(build("Empty Trash", {})), (QStringList{"gio", "trash", "--empty"}));
}

// Runs the system tar without the recording scripts to check that the -C and ./ handling produces
// a usable archive.
TEST_F(HostileNamesTest, TheRealTarArchivesTheChosenItemUnderItsOwnName) {
  for (const QString& name : {QString("-rf"), QString("it's $(touch x) *")}) {
    SCOPED_TRACE(name.toStdString());
    const QString source = path("src/") + name;
    const QString destination = path("dest/") + name;
    ASSERT_TRUE(makeFile(source + "/inside.txt", "kept"));
    ASSERT_TRUE(QDir().mkpath(destination));
    const QString line = build("Backup file/folder (tgz)", {source, destination});

    QProcess shell;
    shell.setWorkingDirectory(path("sandbox"));
    shell.start("/bin/sh", {"-c", line});
    ASSERT_TRUE(shell.waitForFinished(10000));
    EXPECT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().toStdString();
    EXPECT_EQ(treeOf(path("sandbox")), QStringList{});

    const QString archive = destination + "/" + name + ".tgz";
    ASSERT_TRUE(QFileInfo(archive).isFile());
    QProcess list;
    list.start("tar", {"-tzf", archive});
    ASSERT_TRUE(list.waitForFinished(10000));
    // Listing the archive shows members stored under the item's own name, with "./" kept for a
    // dash-led name, as in "./-rf/inside.txt".
    QStringList members = QString::fromUtf8(list.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    members.sort();
    const QString member = name.startsWith('-') ? "./" + name : name;
    EXPECT_EQ(members, (QStringList{member + "/", member + "/inside.txt"}));
  }
}

}  // namespace
