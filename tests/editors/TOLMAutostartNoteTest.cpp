// Where an alarm is set, the sheets say that alarms ring only while the
// program runs, as long as it does not start at login.
#include <gtest/gtest.h>

#include <QMainWindow>
#include <QTemporaryDir>
#include <functional>

#include "editors/TOLMAdvancedAlarmSheet.h"
#include "editors/TOLMAutostartNote.h"
#include "editors/TOLMSimpleAlarmSheet.h"
#include "platform/TOLMAutostart.h"
#include "support/TOLMEnvironmentScope.h"

namespace {

TEST(AutostartNoteTest, BothSheetsShowTheNoteOnlyWhileAutostartIsOff) {
  QTemporaryDir config;
  TOLMEnvironmentScope configHome("XDG_CONFIG_HOME", config.path().toStdString());
  QMainWindow window;
  TOLMSimpleAlarmSheet simple(&window);
  TOLMAdvancedAlarmSheet advanced(&window);
  const std::pair<const char*, QDialog*> sheets[] = {{"simple", &simple}, {"advanced", &advanced}};
  const TOLMAutostart autostart(TOLMAutostart::standardEntryPath(), "/usr/bin/vekkaro");
  for (const auto& [name, sheet] : sheets) {
    TOLMAutostartNote* note = sheet->findChild<TOLMAutostartNote*>();
    ASSERT_TRUE(note) << name;
    ASSERT_TRUE(autostart.setEnabled(false));
    sheet->show();
    EXPECT_TRUE(note->isVisible()) << name;
    EXPECT_EQ(note->text().toStdString(), TOLMAutostartNote::message);
    sheet->hide();
    // Turned on meanwhile (in the preferences, or by hand): looked at again when the sheet opens.
    ASSERT_TRUE(autostart.setEnabled(true));
    sheet->show();
    EXPECT_FALSE(note->isVisible()) << name;
    sheet->hide();
  }
}

}  // namespace
