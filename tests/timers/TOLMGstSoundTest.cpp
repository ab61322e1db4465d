#include "platform/TOLMGstSound.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "preferences/TOLMPreferenceController.h"

namespace {

// The real player, once: a sound of the application plays to its end and
// frees its pipeline; a file that is no sound ends at once.
TEST(GstSoundTest, PlaysASoundFileToItsEnd) {
  auto sound = TOLMGstSound::soundWithPath(TOLMPreferenceController::systemSoundsDirectory() + "/Temple.aiff");
  ASSERT_TRUE(sound);
  sound->play();
  EXPECT_TRUE(sound->isPlaying());
  sound->play();  // still playing: not restarted
  EXPECT_TRUE(sound->isPlaying());
  EXPECT_TRUE(QTest::qWaitFor([&] { return !sound->isPlaying(); }, 15000));
  sound->play();  // and again from the start
  EXPECT_TRUE(sound->isPlaying());
  sound.reset();  // stopped while playing, without waiting
}

TEST(GstSoundTest, MissingOrUnplayableFilesGiveSilence) {
  EXPECT_FALSE(TOLMGstSound::soundWithPath("/nonexistent/Temple.aiff"));
  EXPECT_FALSE(TOLMGstSound::soundWithPath(""));
  QTemporaryDir dir;
  QFile text(dir.filePath("notes.aiff"));
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.write("not a sound at all\n");
  text.close();
  auto sound = TOLMGstSound::soundWithPath(text.fileName());
  ASSERT_TRUE(sound);
  sound->play();
  EXPECT_TRUE(QTest::qWaitFor([&] { return !sound->isPlaying(); }, 10000));
}

}  // namespace
