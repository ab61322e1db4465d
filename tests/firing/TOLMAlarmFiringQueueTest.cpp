#include <QTextCursor>
#include <QTextEdit>
#include <QPushButton>
#include <QLineEdit>

#include "firing/TOLMFiringQueueFixture.h"
#include "firing/TOLMMessageWindow.h"

namespace {

using Names = std::vector<std::string>;

class FiringQueue : public TOLMFiringQueueFixture {};

// An expiry of 5 minutes runs to 300 s after the add; the pause is 5 s.
TEST_F(FiringQueue, OneAlarmReplaysAfterItsPauseAndStopsAtItsExpiry) {
  queue->addAlarmToQueue(alarm("Wake up", song("a.wav"), 5, 5));
  EXPECT_EQ(player->playedFileNames(), Names{"a.wav"});

  advanceTo(30);
  player->endSong();
  // Seen by the next check (within a second), then the 5 s pause.
  advanceTo(35.9);
  EXPECT_EQ(player->played.size(), 1u);
  // The end at 30 is seen by 31, and the 5 s pause then gives the replay at 36.
  advanceTo(36);
  EXPECT_EQ(player->playedFileNames(), (Names{"a.wav", "a.wav"}));

  advanceTo(299.9);
  EXPECT_TRUE(player->isPlaying());
  advanceTo(300);
  EXPECT_FALSE(player->isPlaying());
  EXPECT_TRUE(queue->alarmQueue().empty());
  EXPECT_EQ(queue->currentAlarm(), nullptr);
  // Nothing is left ticking once the queue is empty.
  advanceTo(302);
  EXPECT_EQ(loop.scheduledTimerCount(), 0u);
}

// First's song ends at 20; the switch is seen by 21; First's 5 s pause then starts Second's song
// at 26.
TEST_F(FiringQueue, TwoFiringAlarmsTakeTurnsEachAfterThePauseOfTheOneThatEnded) {
  auto first = alarm("First", song("a.wav"), 5, 5);
  auto second = alarm("Second", song("b.wav"), 5, 10);
  queue->addAlarmToQueue(first);
  queue->addAlarmToQueue(second);
  EXPECT_EQ(player->playedFileNames(), Names{"a.wav"});
  EXPECT_EQ(queue->currentAlarm(), first);

  advanceTo(20);
  player->endSong();
  advanceTo(21);
  EXPECT_EQ(queue->currentAlarm(), second);  // its song starts after the first one's pause
  advanceTo(25.9);
  EXPECT_EQ(player->played.size(), 1u);
  advanceTo(26);
  EXPECT_EQ(player->playedFileNames(), (Names{"a.wav", "b.wav"}));

  // Second's song ends at 40 and is seen by 41. Second's own 10 s pause then starts First's song
  // again at 51.
  advanceTo(40);
  player->endSong();
  advanceTo(50.9);
  EXPECT_EQ(player->played.size(), 2u);
  advanceTo(51);
  EXPECT_EQ(player->playedFileNames(), (Names{"a.wav", "b.wav", "a.wav"}));
}

TEST_F(FiringQueue, SnoozeStopsTheSongAndResumesItWhereItStopped) {
  // The snooze length is in minutes: 9 minutes, or 540 s, so a snooze at 10 ends at 550.
  store->setFloat("snoozeTime", 9);
  queue->addAlarmToQueue(alarm("Wake up", song("a.wav"), 30, 5));
  advanceTo(10);
  queue->snooze();
  EXPECT_FALSE(player->isPlaying());
  EXPECT_TRUE(queue->isSnoozed());

  // A second snooze while snoozed changes nothing.
  advanceTo(100);
  queue->snooze();
  advanceTo(10 + 9 * 60 - 0.1);
  EXPECT_FALSE(player->isPlaying());
  advanceTo(10 + 9 * 60);
  EXPECT_TRUE(player->isPlaying());
  // The song continues from where it stopped: one resume and no new play.
  EXPECT_EQ(player->resumes, 1);
  EXPECT_EQ(player->played.size(), 1u);  // resumed, not started again
  EXPECT_FALSE(queue->isSnoozed());
}

TEST_F(FiringQueue, SnoozeDuringThePauseBetweenSongsDoesNothing) {
  store->setFloat("snoozeTime", 9);
  queue->addAlarmToQueue(alarm("Wake up", song("a.wav"), 30, 5));
  // The song ends at 20 and is seen by 21, so at 22 the queue is in the 5 s pause and the snooze
  // is refused. The replay still comes at 26.
  advanceTo(20);
  player->endSong();
  advanceTo(22);
  queue->snooze();
  EXPECT_FALSE(queue->isSnoozed());
  advanceTo(26);
  EXPECT_EQ(player->played.size(), 2u);
}

// snoozeAfter is the new snooze length in minutes, and preferenceChanges is how many times the
// change is applied. resumesAfterChange is the expected wait from the change to the resume.
struct RetimeCase {
  const char* name;
  int snoozeAfter;
  int preferenceChanges;
  double resumesAfterChange;  // seconds
};
// Prints the case name in failure output.
void PrintTo(const RetimeCase& c, std::ostream* os) { *os << c.name; }

class SnoozeRetiming : public TOLMFiringQueueFixture, public ::testing::WithParamInterface<RetimeCase> {};

// The snooze starts at 0 and ends at 540, and the change comes at 340 with 200 s left. With 5
// minutes the end is 300, already past, so the song resumes at once. With 10 minutes the end is
// 600, so the wait is 260 s, however many times the change is applied.
TEST_P(SnoozeRetiming, APreferenceChangeMovesTheEndOfTheSnoozeByTheChangeOfItsLength) {
  const RetimeCase& c = GetParam();
  store->setFloat("snoozeTime", 9);
  queue->addAlarmToQueue(alarm("Wake up", song("a.wav"), 60, 5));
  queue->snooze();
  advanceTo(9 * 60 - 200);  // 200 seconds left

  store->setFloat("snoozeTime", c.snoozeAfter);
  store->setFloat("musicVolume", 0.5);
  for (int i = 0; i < c.preferenceChanges; ++i) queue->applyPrefChanges();
  const double changedAt = elapsed();

  // A wait of zero has no earlier moment to check for silence.
  if (c.resumesAfterChange > 0) {
    advanceTo(changedAt + c.resumesAfterChange - 0.1);
    EXPECT_FALSE(player->isPlaying());
  }
  advanceTo(changedAt + c.resumesAfterChange);
  EXPECT_TRUE(player->isPlaying());
  EXPECT_EQ(player->resumes, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SnoozeRetiming,
    ::testing::Values(RetimeCase{"UnchangedLengthKeepsTheEnd", 9, 1, 200},
                      RetimeCase{"ShorterLengthPastItsEndEndsAtOnce", 5, 1, 0},
                      RetimeCase{"LongerLengthAddsTheDifference", 10, 1, 260},
                      // Each later change must not count the first re-timing again.
                      RetimeCase{"RepeatedChangesDoNotDrift", 10, 3, 260}),
    [](const auto& info) { return std::string(info.param.name); });

struct HandOver {
  const char* name;
  bool songStillPlaying;  // the first song outlasts its alarm's expiry
};
void PrintTo(const HandOver& c, std::ostream* os) { *os << c.name; }

class ExpiryHandOver : public TOLMFiringQueueFixture, public ::testing::WithParamInterface<HandOver> {};

// The alarm waiting behind one that expires plays its own song at once,
// whether the expired song was still playing or had ended.
TEST_P(ExpiryHandOver, TheNextAlarmStartsItsSongWhenTheCurrentOneExpires) {
  // Short expires at 60. If its song ends at 40, its 30 s pause would run to 70, after the expiry.
  auto shortOne = alarm("Short", song("a.wav"), 1, 30);
  auto waiting = alarm("Waiting", song("b.wav"), 10, 5);
  queue->addAlarmToQueue(shortOne);
  queue->addAlarmToQueue(waiting);
  if (!GetParam().songStillPlaying) {
    advanceTo(40);
    player->endSong();  // the 30 s pause would run past the expiry
  }

  advanceTo(59.9);
  EXPECT_EQ(player->playedFileNames(), Names{"a.wav"});
  // At Short's expiry, Waiting starts b.wav straight away, without a pause, and Short leaves the
  // queue.
  advanceTo(60);
  EXPECT_EQ(player->playedFileNames(), (Names{"a.wav", "b.wav"}));
  EXPECT_TRUE(player->isPlaying());
  EXPECT_EQ(queue->currentAlarm(), waiting);
  ASSERT_EQ(queue->alarmQueue().size(), 1u);

  // It goes on by itself after its own pause, and nothing of the first is left.
  player->endSong();
  // b.wav ends at 60 and is seen by 61; its 5 s pause gives a replay by 67, with no trace of
  // Short's 30 s pause.
  advanceTo(67);
  EXPECT_EQ(player->playedFileNames(), (Names{"a.wav", "b.wav", "b.wav"}));
}

INSTANTIATE_TEST_SUITE_P(Cases, ExpiryHandOver,
                         ::testing::Values(HandOver{"WhileItsSongPlays", true}, HandOver{"DuringItsPause", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Waiting's 1-minute expiry at 60 removes it while a.wav goes on, so one alarm, Playing, remains.
TEST_F(FiringQueue, AnExpiryOfAnAlarmThatIsNotPlayingLeavesThePlayingOneAlone) {
  auto playing = alarm("Playing", song("a.wav"), 10, 5);
  queue->addAlarmToQueue(playing);
  queue->addAlarmToQueue(alarm("Waiting", song("b.wav"), 1, 5));
  advanceTo(60);
  EXPECT_EQ(player->playedFileNames(), Names{"a.wav"});
  EXPECT_TRUE(player->isPlaying());
  EXPECT_EQ(queue->currentAlarm(), playing);
  EXPECT_EQ(queue->alarmQueue().size(), 1u);
}

// With the factory settings a snooze is as long as the expiry; the alarm must
// still ring again, and then for its whole expiry.
TEST_F(FiringQueue, ASnoozedAlarmDoesNotExpireAndRingsItsWholeExpiryAfterTheSnooze) {
  // The snooze at 10 lasts 300 s and ends at 310. The whole expiry of 300 s then counts from
  // there, to 610, not from the add.
  queue->addAlarmToQueue(alarm("Wake up", song("a.wav"), 5, 5));
  advanceTo(10);
  queue->snooze();
  advanceTo(10 + 300 - 0.1);
  EXPECT_FALSE(player->isPlaying());
  EXPECT_EQ(queue->alarmQueue().size(), 1u);
  advanceTo(10 + 300);
  EXPECT_TRUE(player->isPlaying());
  EXPECT_EQ(player->resumes, 1);

  advanceTo(310 + 300 - 0.1);
  EXPECT_TRUE(player->isPlaying());
  EXPECT_EQ(queue->alarmQueue().size(), 1u);
  advanceTo(310 + 300);
  EXPECT_FALSE(player->isPlaying());
  EXPECT_TRUE(queue->alarmQueue().empty());
  // Once the queue is empty, no timer is left.
  advanceTo(620);
  EXPECT_EQ(loop.scheduledTimerCount(), 0u);
}

TEST_F(FiringQueue, AnArrivalDuringASnoozeWaitsWithTheSnoozedAlarmsAndThenTakesItsTurn) {
  // The snooze at 10 lasts until 550. The status gives 550 s as 7:39:10, so 0 s on the virtual
  // clock is 7:30:00.
  store->setFloat("snoozeTime", 9);
  auto first = alarm("First", song("a.wav"), 5, 5);
  auto later = alarm("Later", song("b.wav"), 1, 5);
  later->setAlarmMessage("Tea");
  queue->addAlarmToQueue(first);
  advanceTo(10);
  queue->snooze();
  advanceTo(20);
  // An arrival during a snooze logs its message at once but plays nothing.
  queue->addAlarmToQueue(later);
  EXPECT_TRUE(logText().contains(QStringLiteral("Tea")));
  EXPECT_FALSE(player->isPlaying());
  EXPECT_EQ(queue->messageWindow().snoozeStatus(), QStringLiteral("Snoozed until 7:39:10: First, Later"));

  advanceTo(10 + 540 - 0.1);
  EXPECT_EQ(queue->alarmQueue().size(), 2u) << "the one-minute expiry waits for the snooze";
  advanceTo(10 + 540);
  EXPECT_TRUE(player->isPlaying());
  EXPECT_TRUE(queue->messageWindow().snoozeStatus().isEmpty());
  player->endSong();
  // a.wav ends at 550 and is seen by 551; First's 5 s pause then starts b.wav at 556.
  advanceTo(557);
  EXPECT_EQ(player->playedFileNames(), (Names{"a.wav", "b.wav"}));
  // Later's minute counts from 550, so it leaves at 610; First stays until 850.
  advanceTo(550 + 60);
  EXPECT_EQ(queue->alarmQueue().size(), 1u);  // its whole minute, counted from the end of the snooze
}

TEST_F(FiringQueue, TheMessageWindowShowsWhatIsSnoozedUntilWhen) {
  store->setFloat("snoozeTime", 9);
  queue->addAlarmToQueue(alarm("Wake up", song("a.wav"), 30, 5));
  TOLMMessageWindow& window = queue->messageWindow();
  EXPECT_TRUE(window.snoozeStatus().isEmpty());
  advanceTo(5);
  window.snoozeButton()->click();
  // The snooze at 5 ends at 545 s, which is 7:39:05. The 8-minute setting below moves the end to
  // 485 s, which is 7:38:05.
  EXPECT_EQ(window.snoozeStatus(), QStringLiteral("Snoozed until 7:39:05: Wake up"));
  // A shorter snooze in the preferences moves the end, and says so.
  store->setFloat("snoozeTime", 8);
  queue->applyPrefChanges();
  EXPECT_EQ(window.snoozeStatus(), QStringLiteral("Snoozed until 7:38:05: Wake up"));
  window.stopButton()->click();
  EXPECT_TRUE(window.snoozeStatus().isEmpty());
}

// With zero minutes the alarm is queued but never plays; the first pending pass removes it.
TEST_F(FiringQueue, AnExpiryOfZeroMinutesDropsTheAlarmAtTheNextPass) {
  queue->addAlarmToQueue(alarm("Now", song("a.wav"), 0, 5));
  EXPECT_EQ(queue->alarmQueue().size(), 1u);
  loop.runPending();
  EXPECT_TRUE(queue->alarmQueue().empty());
  EXPECT_FALSE(player->isPlaying());
}

TEST_F(FiringQueue, EnginesAreLoadedOnceAfterLaunchNotAtTheFirstRing) {
  // Each engine is prepared once by the fixture's launch; an arrival prepares nothing again.
  EXPECT_EQ(player->prepared, 1);
  EXPECT_EQ(speaker->prepared, 1);
  queue->addAlarmToQueue(alarm("One", song("a.wav")));
  EXPECT_EQ(player->prepared, 1);
}

TEST_F(FiringQueue, StopSilencesEverythingButKeepsTheLog) {
  store->setFloat("snoozeTime", 9);
  store->setBool("linearVolumeEnabled", true);
  auto a = alarm("One", song("a.wav"), 5, 5);
  a->setAlarmMessage("Get up");
  queue->addAlarmToQueue(a);
  queue->addAlarmToQueue(alarm("Two", song("b.wav")));
  queue->snooze();

  queue->messageWindow().stopButton()->click();
  EXPECT_FALSE(player->isPlaying());
  EXPECT_TRUE(queue->alarmQueue().empty());
  EXPECT_EQ(queue->currentAlarm(), nullptr);
  EXPECT_FALSE(speaker->speaking);
  // A stop while snoozed cancels every timer: snooze, expiries, ramps and checker.
  EXPECT_EQ(loop.scheduledTimerCount(), 0u);  // snooze, expiries, ramps, checker
  EXPECT_TRUE(logText().contains(QStringLiteral("Get up")));

  // Half an hour later the cancelled snooze has not resumed anything.
  advanceTo(30 * 60);
  EXPECT_EQ(player->resumes, 0);
  queue->killAlarms();  // harmless when nothing fires
}

// A failed song must not keep the alarms behind it silent.
struct SilentFirst {
  // missingFile gives a path with no file behind it; otherwise the song is empty.
  const char* name;
  bool missingFile;
};
void PrintTo(const SilentFirst& c, std::ostream* os) { *os << c.name; }

class SilentFirstAlarm : public TOLMFiringQueueFixture, public ::testing::WithParamInterface<SilentFirst> {};

TEST_P(SilentFirstAlarm, HandsTheTurnToTheNextAlarm) {
  // Silent has a 5-minute expiry and no pause.
  auto silent = alarm("Silent", GetParam().missingFile ? dir.filePath("gone.wav").toStdString() : "", 5, 0);
  silent->setAlarmMessage("Meeting");
  queue->addAlarmToQueue(silent);
  EXPECT_TRUE(player->played.empty());

  advanceTo(30);
  // Music arrives at 30 and gets its turn within a few seconds, even though Silent came first.
  queue->addAlarmToQueue(alarm("Music", song("b.wav"), 5, 5));
  advanceTo(33);
  EXPECT_EQ(player->playedFileNames(), Names{"b.wav"});
  // The silent alarm still leaves on time.
  advanceTo(300);
  EXPECT_EQ(queue->alarmQueue().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, SilentFirstAlarm,
                         ::testing::Values(SilentFirst{"MissingFile", true}, SilentFirst{"NoMusicSource", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FiringQueue, ASongThatCannotBePlayedIsToldOnceInTheLog) {
  const std::string missing = dir.filePath("gone.wav").toStdString();
  queue->addAlarmToQueue(alarm("Wake up", missing, 5, 2));
  advanceTo(60);  // tried again at every turn
  const QString log = logText();
  // The missing file is tried at each turn, but the log names it once, together with the alarm.
  EXPECT_EQ(log.count(QStringLiteral("cannot be played")), 1) << log.toStdString();
  EXPECT_TRUE(log.contains(QString::fromStdString(missing)));
  EXPECT_TRUE(log.contains(QStringLiteral("Wake up")));

  // A failure the player finds later is told too, and the rotation goes on.
  queue->killAlarms();
  queue->addAlarmToQueue(alarm("Broken", song("noise.wav"), 5, 1));
  player->failSong("not an audio file");
  advanceTo(elapsed() + 3);
  EXPECT_TRUE(logText().contains(QStringLiteral("not an audio file")));
  // A second play shows the rotation went on after the failure, once the 1 s pause had passed.
  EXPECT_EQ(player->played.size(), 2u);
}

TEST_F(FiringQueue, MessagesAreLoggedInOrderAndOnlyTheMessageIsSpoken) {
  auto wake = alarm("Wake up", "");
  wake->setAlarmMessage("Time");
  queue->addAlarmToQueue(wake);

  // A log line is the alarm name, its date in parentheses, and the message. The message itself is
  // selected and spoken.
  EXPECT_EQ(logText(), QStringLiteral("Wake up (07/04/2005 7:30:00): Time\n"));
  EXPECT_EQ(queue->messageLog().selectedText(), QStringLiteral("Time"));
  EXPECT_EQ(speaker->said, Names{"Time"});
  EXPECT_TRUE(queue->messageWindow().isVisible());

  auto train = alarm("Train", "");
  train->setAlarmMessage("Leave now");
  queue->addAlarmToQueue(train);
  EXPECT_EQ(logText(), QStringLiteral("Wake up (07/04/2005 7:30:00): Time\nTrain (07/04/2005 7:30:00): Leave now\n"));
  EXPECT_EQ(queue->messageLog().selectedText(), QStringLiteral("Leave now"));
  EXPECT_EQ(speaker->said, (Names{"Time", "Leave now"}));
  // A new message cuts off the one still being spoken.
  EXPECT_EQ(speaker->cutOff, 1);  // the first was cut off

  // No message: no line and no speech, but the music plays.
  queue->addAlarmToQueue(alarm("Quiet", song("a.wav")));
  EXPECT_EQ(logText().count(QLatin1Char('\n')), 2);
  EXPECT_EQ(speaker->said.size(), 2u);

  // After a clear the log holds only new lines. With speech off, the message is logged but not
  // spoken.
  queue->messageWindow().clearButton()->click();
  store->setBool("speaksAlarmMessages", false);
  auto later = alarm("Later", "");
  later->setAlarmMessage("Again");
  queue->addAlarmToQueue(later);
  EXPECT_EQ(logText(), QStringLiteral("Later (07/04/2005 7:30:00): Again\n"));
  EXPECT_EQ(speaker->said.size(), 2u);
}

TEST_F(FiringQueue, TheLogTakesTheMessageFontSizeAndColourAndFollowsTheirChange) {
  auto a = alarm("Wake up", "");
  a->setAlarmMessage("Time");
  queue->addAlarmToQueue(a);
  queue->showNotice("The alarms file cannot be read.");

  // A cursor's char format is that of the character before it, so position + 1 reads the character
  // at position.
  auto formatAt = [this](int position) {
    QTextCursor cursor(queue->messageWindow().alarmMessages()->document());
    cursor.setPosition(position + 1);
    return cursor.charFormat();
  };
  const int noticeStart = static_cast<int>(logText().indexOf(QStringLiteral("The alarms")));
  // The default format, 12 point bold black, applies to both an alarm message and a notice.
  for (int position : {0, noticeStart}) {
    EXPECT_EQ(formatAt(position).font().pointSize(), 12);
    EXPECT_TRUE(formatAt(position).font().bold());
    EXPECT_EQ(formatAt(position).foreground().color(), QColor(Qt::black));
  }

  store->setFloat("messageSize", 20);
  store->setString("messageFont", "Helvetica");
  // setUpMessages applies the new size and font to text already in the log, notices included.
  queue->setUpMessages();
  for (int position : {0, noticeStart}) {
    EXPECT_EQ(formatAt(position).font().pointSize(), 20);
    EXPECT_FALSE(formatAt(position).font().bold());
  }
}

TEST_F(FiringQueue, AFailingSpeechEngineIsToldOnceAndTheAlarmGoesOn) {
  speaker->failure = "no speech engine is available";
  for (const char* message : {"One", "Two"}) {
    auto a = alarm("Wake up", song("a.wav"));
    a->setAlarmMessage(message);
    queue->addAlarmToQueue(a);
  }
  // Two failing arrivals give a single log line, and the music plays on.
  EXPECT_EQ(logText().count(QStringLiteral("cannot be spoken")), 1);
  EXPECT_TRUE(player->isPlaying());
}

TEST_F(FiringQueue, ShowNoticeAddsAPlainLineAndShowsTheWindow) {
  EXPECT_FALSE(queue->messageWindow().isVisible());
  // A notice is the bare text with no name or date; it also brings up the window.
  queue->showNotice("The alarms file cannot be read.");
  EXPECT_EQ(logText(), QStringLiteral("The alarms file cannot be read.\n"));
  EXPECT_TRUE(queue->messageWindow().isVisible());
}

// Each alarm's command list runs in order, one command after the other, and separately from other
// lists. Off never sets the launch switch, so its command does not run.
TEST_F(FiringQueue, CommandsRunOnlyWhenTheAlarmsSwitchIsOnAndEachListRunsOnItsOwn) {
  auto hanging = alarm("Backup", "");
  hanging->setScriptsArray({"sleep 100000", "echo after"});
  hanging->setShouldLaunchScripts(true);
  auto off = alarm("Off", "");
  off->setScriptsArray({"echo never"});
  auto other = alarm("Other", "");
  other->setScriptsArray({"echo other"});
  other->setShouldLaunchScripts(true);

  queue->addAlarmToQueue(hanging);
  queue->addAlarmToQueue(off);
  queue->addAlarmToQueue(other);
  EXPECT_EQ(runner->started(), (Names{"sleep 100000", "echo other"}));

  // Index 1 is "echo other", the second command started; its failure is logged with the status
  // text.
  runner->finish(1, TOLMStatus::failure("exit status 2"));
  EXPECT_TRUE(logText().contains(QStringLiteral("\"echo other\" failed: exit status 2")));
  // Only when sleep finishes does the next command in its list, "echo after", start.
  runner->finish(0);
  EXPECT_EQ(runner->started(), (Names{"sleep 100000", "echo other", "echo after"}));
}

TEST_F(FiringQueue, EveryArrivalRaisesTheSystemVolumeWhenTheOverrideIsOn) {
  queue->addAlarmToQueue(alarm("One", song("a.wav")));
  EXPECT_EQ(systemVolume->raises, 0);

  // From here each arrival raises the volume, even while music already plays. The failure is
  // logged once, on its first occurrence.
  store->setBool("volumeOverridesSystemVolume", true);
  queue->addAlarmToQueue(alarm("Two", song("b.wav")));
  systemVolume->outcome = TOLMStatus::failure("no mixer");
  queue->addAlarmToQueue(alarm("Three", song("b.wav")));
  queue->addAlarmToQueue(alarm("Four", song("b.wav")));
  EXPECT_EQ(systemVolume->raises, 3);  // also while music plays
  EXPECT_EQ(logText().count(QStringLiteral("system volume cannot be raised")), 1);
}

TEST_F(FiringQueue, TheWindowShowsTheVolumeAsAWholePercentageAndTheSpeed) {
  // As a float, 0.29 is slightly less than 0.29, so times 100 it is just under 29. The field must
  // round it to read 29.
  store->setFloat("musicVolume", 0.29f);
  store->setFloat("musicSpeed", 1.5);
  queue->applyPrefChanges();
  EXPECT_EQ(queue->messageWindow().volPercent()->text(), QStringLiteral("29"));
  EXPECT_EQ(queue->messageWindow().speedPercent()->text(), QStringLiteral("1.5"));
  EXPECT_FLOAT_EQ(player->volume(), 0.29f);
  EXPECT_FLOAT_EQ(player->rate(), 1.5f);
}

}  // namespace
