#pragma once

#include <QPointer>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

#include "alarms/TOLMAlarmEditor.h"
#include "editors/TOLMAdvancedAlarmSheet.h"
#include "editors/TOLMCommandLines.h"
#include "editors/TOLMOpenPanel.h"
#include "editors/TOLMScriptDataSource.h"
#include "editors/TOLMSetDataSource.h"
#include "editors/TOLMSongFolders.h"
#include "editors/TOLMSpecificDataSource.h"

class QObject;
class QWidget;
class TOLMAlarm;
class TOLMAlarmSheetRequestor;
class TOLMBeep;
class TOLMCellMatrix;
class TOLMCustomScriptBuilder;

// The advanced alarm editor: every field of an alarm in one sheet. It never
// changes the record it is given: the sheet is filled from it, and Save hands
// the requestor a new record built from the sheet.
class TOLMAdvancedAlarmCreator : public TOLMAlarmEditor {
 public:
  // window: the alarm window, which the sheet is modal on.
  explicit TOLMAdvancedAlarmCreator(QWidget* window);
  ~TOLMAdvancedAlarmCreator() override;
  TOLMAdvancedAlarmCreator(const TOLMAdvancedAlarmCreator&) = delete;
  TOLMAdvancedAlarmCreator& operator=(const TOLMAdvancedAlarmCreator&) = delete;

  void makeNewAlarmForRequestor(TOLMAlarmSheetRequestor* requestor) override;
  void editAlarm_requestor(const std::shared_ptr<TOLMAlarm>& alarm, TOLMAlarmSheetRequestor* requestor) override;
  // A new record holding what the sheet shows.
  std::shared_ptr<TOLMAlarm> getAlarmData() override;

  void setUpSheetWithAlarmData(const TOLMAlarm& alarm);
  // Ends the sheet with code 1, unless a date field cannot be read: then it
  // names the field and stays open.
  void saveAlarm(QObject* sender = nullptr);
  void cancelAlarm(QObject* sender = nullptr);

  void findSingleMusicFile(QObject* sender = nullptr);
  void findMusicFolder(QObject* sender = nullptr);
  void findXMLFile(QObject* sender = nullptr);

  void addSpecificDate(QObject* sender = nullptr);
  void removeSpecificDate(QObject* sender = nullptr);
  void addSetTime(QObject* sender = nullptr);
  void removeSetTime(QObject* sender = nullptr);

  // The commands list and the command builder.
  void customScript(QObject* sender = nullptr);
  void makeCustomScript(QObject* sender);
  void cancelCustomScript(QObject* sender = nullptr);
  void chooseAScript(QObject* sender = nullptr);
  void addCommand(QObject* sender = nullptr);
  void removeScript(QObject* sender = nullptr);

  // Sets every cell from the array, in the matrix's cell order (column-major).
  static void selectRowsInMatrix_forArray(TOLMCellMatrix& matrix, const std::int32_t* array);

  // What keeps Save from ending the sheet, if anything.
  std::optional<QString> problemWithSheet() const;

  TOLMAdvancedAlarmSheet& sheet() const { return *sheet_; }
  QWidget* window() const { return window_; }
  TOLMSpecificDataSource& specificDataSource() { return specificDataSource_; }
  TOLMSetDataSource& setDataSource() { return setDataSource_; }
  TOLMScriptDataSource& scriptDataSource() { return scriptDataSource_; }
  TOLMCustomScriptBuilder& customScriptBuilder() const { return *builder_; }

  // Stand-ins for tests: the open panel (also the builder's), the folders the
  // song choosers open in, the beep of a refused table edit, the interpreters.
  void setOpenPanel(TOLMOpenPanel::Runner runner);
  void setSongFolders(TOLMSongFolders folders) { songFolders_ = std::move(folders); }
  void setBeep(TOLMBeep* beep);
  void setInterpreters(TOLMCommandLines::Interpreters interpreters);

 private:
  void setUpAlarmEditor();
  void beginSheet(TOLMAlarmSheetRequestor* requestor, std::shared_ptr<TOLMAlarm> context);
  void sheetDidEnd(int returnCode);
  struct Problem {
    QString text;
    QWidget* field;  // where the user puts it right
  };
  std::optional<Problem> findProblem() const;
  void choose(TOLMOpenPanel::Request request, int cell);

  QWidget* window_;
  QPointer<TOLMAdvancedAlarmSheet> sheet_;  // a child of window_
  TOLMSpecificDataSource specificDataSource_;
  TOLMSetDataSource setDataSource_;
  TOLMScriptDataSource scriptDataSource_;
  std::unique_ptr<TOLMCustomScriptBuilder> builder_;
  std::unique_ptr<TOLMBeep> systemBeep_;
  TOLMAlarmSheetRequestor* requestor_ = nullptr;
  std::shared_ptr<TOLMAlarm> context_;
  TOLMOpenPanel::Runner openPanel_ = &TOLMOpenPanel::runModalForTypes;
  TOLMSongFolders songFolders_ = TOLMSongFolders::standard();
};

// Writes the state of every cell (0 or 1) into buffer, in the matrix's cell
// order; buffer holds one integer per cell. Returns buffer.
std::int32_t* zeroOneArrayForMatrix(const TOLMCellMatrix& matrix, std::int32_t* buffer);
