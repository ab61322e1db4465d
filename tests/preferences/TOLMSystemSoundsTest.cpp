/*
 * Checks how sound names are listed and found across the application's own folder and a desktop
 * theme folder. names() should list the application's own sounds first, then only the theme sounds
 * it does not already have. pathForName() should map each listed name to its file, preferring the
 * application's own.
 */
#include "preferences/TOLMSystemSounds.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <optional>

#include "preferences/TOLMPreferenceController.h"

namespace {

// Creates an empty file; the sounds are judged by file name only, never by their content.
bool touch(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly);
}

TEST(SystemSoundsTest, TheThemeFollowsTheApplicationsOwnSoundsAndEveryNameFindsItsFile) {
  QTemporaryDir own, theme;
  // Glassaiff has no extension and notes.txt is not a sound: one is expected under its full name,
  // the other not at all.
  for (const char* name : {"Temple.aiff", "Glassaiff", "bell.aiff", "notes.txt"}) ASSERT_TRUE(touch(own.filePath(name)));
  for (const char* name : {"alarm-clock-elapsed.oga", "bell.oga", "complete.ogg", "Temple.oga", "index.theme"}) {
    ASSERT_TRUE(touch(theme.filePath(name)));
  }
  const TOLMSystemSounds sounds(own.path(), theme.path());

  // Own names come in code-point order (uppercase before lowercase), then theme-only names;
  // index.theme stays out.
  EXPECT_EQ(sounds.names(), (QStringList{"Glassaiff", "Temple", "bell", "alarm-clock-elapsed", "complete"}));
  const struct {
    const char* name;
    std::optional<QString> path;
  } cases[] = {
      {"Temple", own.filePath("Temple.aiff")},  // the application's own wins over the theme's
      {"bell", own.filePath("bell.aiff")},
      {"Glassaiff", own.filePath("Glassaiff")},
      {"alarm-clock-elapsed", theme.filePath("alarm-clock-elapsed.oga")},
      {"complete", theme.filePath("complete.ogg")},
      {"index", std::nullopt},
      {"notes", std::nullopt},
      {"Basso", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(sounds.pathForName(c.name), c.path);
  }

  // A theme folder that does not exist leaves just the application's own sounds.
  const TOLMSystemSounds withoutTheme(own.path(), theme.filePath("missing"));
  EXPECT_EQ(withoutTheme.names(), (QStringList{"Glassaiff", "Temple", "bell"}));
  EXPECT_EQ(withoutTheme.pathForName("alarm-clock-elapsed"), std::nullopt);
}

// The installed folders: the program's own sounds and the desktop's theme
// (installed by scripts/install-deps.sh).
TEST(SystemSoundsTest, ThePreferencesListTheInstalledSoundsOwnFirst) {
  QStringList names = TOLMPreferenceController::allSystemSounds();
  const TOLMSystemSounds sounds = TOLMSystemSounds::standard();
  ASSERT_TRUE(names.contains("Temple"));
  ASSERT_TRUE(names.contains("alarm-clock-elapsed"));
  EXPECT_LT(names.indexOf("Temple"), names.indexOf("alarm-clock-elapsed"));
  // removeDuplicates() returns how many it dropped, so zero means no name is listed twice.
  EXPECT_EQ(names.removeDuplicates(), 0);
  EXPECT_EQ(QFileInfo(*sounds.pathForName("Temple")).fileName(), "Temple.aiff");
  EXPECT_EQ(sounds.pathForName("alarm-clock-elapsed"), "/usr/share/sounds/freedesktop/stereo/alarm-clock-elapsed.oga");
}

}  // namespace
