#pragma once

#include <QPointer>
#include <QString>
#include <functional>

#include "editors/TOLMCommandLines.h"
#include "editors/TOLMCustomScriptWindow.h"
#include "editors/TOLMOpenPanel.h"

class QObject;
class QTableView;
class QWidget;
class TOLMScriptDataSource;

// Builds ready-made command lines from the user's choices and appends them to
// the advanced editor's commands list: the modal builder window with its six
// kinds, and the script chooser, which turns a script file into the line that
// runs it with its interpreter.
class TOLMCustomScriptBuilder {
 public:
  // parent: the sheet the builder window and the panels stand on.
  TOLMCustomScriptBuilder(QWidget* parent, TOLMScriptDataSource& scripts, QTableView* scriptsTable);
  ~TOLMCustomScriptBuilder();
  TOLMCustomScriptBuilder(const TOLMCustomScriptBuilder&) = delete;
  TOLMCustomScriptBuilder& operator=(const TOLMCustomScriptBuilder&) = delete;

  // Runs the builder window modally; the commands table is refreshed when a
  // command was added.
  void customScript(QObject* sender = nullptr);
  // Builds the kind named by the sender's title (its button text). On success
  // the command is appended and the modal run ends with 1; a cancelled panel
  // or an unknown title leaves the window open.
  void makeCustomScript(QObject* sender);
  // The same by title; true when a command was appended.
  bool makeCustomScriptWithTitle(const QString& title);
  void cancelCustomScript(QObject* sender = nullptr);
  // Asks for a script file and appends the line that runs it; the builder
  // window's run is not ended.
  void chooseAScript(QObject* sender = nullptr);

  TOLMCustomScriptWindow& customScripts() const { return *customScripts_; }
  void setOpenPanel(TOLMOpenPanel::Runner runner) { openPanel_ = std::move(runner); }
  void setInterpreters(TOLMCommandLines::Interpreters interpreters) { interpreters_ = std::move(interpreters); }
  // Told after every command the builder appends.
  void setCommandAdded(std::function<void()> commandAdded) { commandAdded_ = std::move(commandAdded); }

 private:
  std::optional<QString> choose(QWidget* parent, const TOLMOpenPanel::Request& request) const;
  std::optional<QString> chooseApplication() const;
  std::optional<QString> chooseFileOrFolder(const QString& title) const;
  std::optional<QString> buildKind(int kind) const;
  void append(const QString& line);

  QPointer<QWidget> parent_;
  TOLMScriptDataSource& scripts_;
  QTableView* scriptsTable_;
  QPointer<TOLMCustomScriptWindow> customScripts_;  // a child of parent_
  TOLMOpenPanel::Runner openPanel_ = &TOLMOpenPanel::runModalForTypes;
  TOLMCommandLines::Interpreters interpreters_;
  std::function<void()> commandAdded_;
};
