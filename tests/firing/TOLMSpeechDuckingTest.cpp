// A spoken message holds the music low while it lasts, on top of the volume
// the preferences and the ramps set, and a speech failure found later reaches
// the log.
#include "firing/TOLMFiringQueueFixture.h"

namespace {

class SpeechOverMusic : public TOLMFiringQueueFixture {
 protected:
  std::shared_ptr<TOLMAlarm> spokenAlarm(const std::string& name, const std::string& message) {
    auto a = alarm(name, song(QString::fromStdString(name) + ".wav"));
    a->setAlarmMessage(message);
    return a;
  }
};

TEST_F(SpeechOverMusic, TheMusicIsHeldLowWhileTheMessageIsSpokenAndComesBackAfter) {
  store->setFloat("musicVolume", 0.8);
  queue->applyPrefChanges();
  queue->addAlarmToQueue(spokenAlarm("Wake", "Time for the train"));
  ASSERT_TRUE(player->isPlaying());
  EXPECT_LT(player->audibleVolume(), 0.8f * 0.5f);
  EXPECT_FLOAT_EQ(player->volume(), 0.8f);  // the volume itself is the preference's

  speaker->finishSpeaking();
  EXPECT_FLOAT_EQ(player->audibleVolume(), 0.8f);

  // The next message holds it low again; Stop ends both.
  queue->addAlarmToQueue(spokenAlarm("Tea", "The tea is ready"));
  EXPECT_LT(player->audibleVolume(), 0.8f * 0.5f);
  queue->killAlarms();
  EXPECT_FLOAT_EQ(player->duckFactor(), 1.0f);
}

TEST_F(SpeechOverMusic, AVolumeRampGoesOnUnderTheMessageAndIsHeardInFullAfterIt) {
  store->setBool("linearVolumeEnabled", true);
  store->setFloat("customVolumeRate", 0.25);
  store->setFloat("musicVolume", 1.0);
  queue->applyPrefChanges();
  queue->addAlarmToQueue(spokenAlarm("Wake", "Time for the train"));

  advanceTo(2.1);
  // The ramp climbed as usual (0.05 a step); only what is heard is lower.
  EXPECT_NEAR(player->volume(), 0.5f, 1e-4);
  EXPECT_NEAR(player->audibleVolume(), player->volume() * player->duckFactor(), 1e-6);
  EXPECT_LT(player->duckFactor(), 0.5f);

  speaker->finishSpeaking();
  advanceTo(3.1);
  EXPECT_NEAR(player->volume(), 0.75f, 1e-4);
  EXPECT_NEAR(player->audibleVolume(), 0.75f, 1e-4);
}

TEST_F(SpeechOverMusic, ASpeechFailureFoundLaterIsLoggedOnceAndTheMusicComesBack) {
  queue->addAlarmToQueue(spokenAlarm("Wake", "Time for the train"));
  speaker->failLater("Audio streaming error");
  queue->addAlarmToQueue(spokenAlarm("Tea", "The tea is ready"));
  speaker->failLater("Audio streaming error");

  EXPECT_EQ(logText().count(QStringLiteral("The message cannot be spoken: Audio streaming error")), 1);
  EXPECT_FLOAT_EQ(player->duckFactor(), 1.0f);
  EXPECT_TRUE(player->isPlaying());
}

}  // namespace
