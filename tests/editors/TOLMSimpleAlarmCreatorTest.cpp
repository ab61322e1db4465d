/*
 * Tests TOLMSimpleAlarmCreator and its sheet inside the fixture's shown parent window.
 * makeNewAlarmForRequestor or editAlarm_requestor opens the window-modal sheet. The test then sets
 * fields directly or types keys, and ends the sheet with saveAlarm, cancelAlarm, reject or Return.
 * Every ending reaches RecordingRequestor with a return code (1 saved, 0 cancelled) and the edited
 * alarm, or null for a new one. Saved fields are read back through getAlarmData. Refusals are
 * checked through the problem label, the focused widget and problemWithSheet, and archived bytes
 * show an alarm left untouched. Injected open-panel runners record requests and supply paths;
 * TOLMSongFolders and the tab chain are checked last.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "alarms/TOLMAlarm.h"
#include "alarms/TOLMAlarmSheetRequestor.h"
#include "archive/TOLMArchiveObject.h"
#include "archive/TOLMArchiver.h"
#include "dates/TOLMDate.h"
#include "editors/TOLMSimpleAlarmCreator.h"
#include "editors/TOLMSimpleAlarmSheet.h"
#include "editors/TOLMSongFolders.h"
#include "support/TOLMTabChain.h"

namespace {

// Packs the six fields in the order initWithIntArray reads them.
TOLMDate at(int year, int month, int day, int hour, int minute, int second) {
  const std::int32_t fields[6] = {year, month, day, hour, minute, second};
  return TOLMDate::initWithIntArray(fields);
}

// days() is read as seven flags starting at index 0. Ticking days 1 to 5 yields {0,1,1,1,1,1,0},
// so the sheet's day boxes map index for index onto the alarm's days.
std::vector<int> daysOf(const TOLMAlarm& alarm) { return {alarm.days(), alarm.days() + 7}; }
// Reads the twelve month flags the same way.
std::vector<int> monthsOf(const TOLMAlarm& alarm) { return {alarm.months(), alarm.months() + 12}; }
// Serialises the alarm so "nothing changed" can be checked by comparing bytes before and after.
std::vector<std::uint8_t> archived(const std::shared_ptr<TOLMAlarm>& alarm) {
  return TOLMArchiver::archivedDataWithRootObject(TOLMArchiveObject::record(alarm));
}

class RecordingRequestor : public TOLMAlarmSheetRequestor {
 public:
  struct Ending {
    int returnCode;
    std::shared_ptr<TOLMAlarm> context;
  };
  void alarmSheetDidEnd_returnCode_contextInfo(QWidget*, int returnCode,
                                              const std::shared_ptr<TOLMAlarm>& contextInfo) override {
    endings.push_back({returnCode, contextInfo});
  }
  std::vector<Ending> endings;
};

// Initialisation follows declaration order: window, then creator built on it, then sheet bound to
// the creator's sheet. Moving sheet above creator would bind to an unbuilt object. The window is
// shown so the sheet can open window-modal over it and take focus.
class SimpleEditorTest : public ::testing::Test {
 protected:
  QWidget window;
  TOLMSimpleAlarmCreator creator{&window};
  RecordingRequestor requestor;
  TOLMSimpleAlarmSheet& sheet = creator.sheet();

  SimpleEditorTest() { window.show(); }
};

TEST_F(SimpleEditorTest, ANewAlarmShowsTheRecordDefaultsAndSavesTheWeekdayMapping) {
  // A new alarm shows the defaults: 08:00:00, enabled, and an expiry of 5.
  creator.makeNewAlarmForRequestor(&requestor);
  ASSERT_TRUE(sheet.isVisible());
  EXPECT_EQ(sheet.windowModality(), Qt::WindowModal);
  EXPECT_EQ(sheet.parentWidget(), &window);
  EXPECT_EQ(sheet.timeOfDay->text(), "08:00:00");
  EXPECT_TRUE(sheet.alarmIsEnabled->isChecked());
  EXPECT_EQ(sheet.alarmExpirationTime->text(), "5");

  for (int day = 1; day <= 5; ++day) sheet.days[day]->setChecked(true);
  sheet.timeOfDay->setText("06:45:00");
  sheet.name->setText("work");
  creator.saveAlarm();

  EXPECT_FALSE(sheet.isVisible());
  ASSERT_EQ(requestor.endings.size(), 1u);
  EXPECT_EQ(requestor.endings[0].returnCode, 1);
  // A new alarm ends with a null context. The saved alarm is then read through getAlarmData, which
  // returns the same pointer as currentAlarm.
  EXPECT_EQ(requestor.endings[0].context, nullptr);
  const auto alarm = creator.getAlarmData();
  EXPECT_EQ(alarm, creator.currentAlarm());
  EXPECT_EQ(daysOf(*alarm), (std::vector<int>{0, 1, 1, 1, 1, 1, 0}));
  // Saving a new alarm sets all twelve months.
  EXPECT_EQ(monthsOf(*alarm), std::vector<int>(12, 1));
  ASSERT_EQ(alarm->setTimes().size(), 1u);
  // The typed "06:45:00" is stored and reads back as "6:45:00".
  EXPECT_EQ(alarm->setTimes()[0].timeString(), "6:45:00");
  EXPECT_EQ(alarm->alarmName(), "work");
}

TEST_F(SimpleEditorTest, SavingAnAdvancedAlarmKeepsWhatTheSheetDoesNotShow) {
  // The alarm carries settings the simple sheet has no field for. These are one month only, three
  // set times, a specific date, a script with launching on, periodic firing, a reference date, an
  // interval, a song gap and fire-after.
  auto alarm = std::make_shared<TOLMAlarm>();
  std::int32_t june[12] = {};
  june[5] = 1;
  alarm->setMonths(june);
  alarm->setSetTimes({at(2026, 1, 1, 6, 0, 0), at(2026, 1, 1, 7, 0, 0), at(2026, 1, 1, 8, 0, 0)});
  alarm->setSpecificFireDates({at(2026, 7, 4, 9, 0, 0)});
  alarm->setScriptsArray({"echo hello"});
  alarm->setShouldLaunchScripts(true);
  alarm->setMultipleFireEnabled(true);
  alarm->setReferenceDate(at(2026, 1, 1, 6, 0, 0));
  const std::int32_t interval[6] = {0, 0, 2, 0, 0, 0};
  alarm->setIntervalDate(TOLMDate::initWithIntArray(interval));
  alarm->setSecondsBetweenSongs(12);
  alarm->setFireAfterEnabled(true);

  creator.editAlarm_requestor(alarm, &requestor);
  // Only the first set time is shown.
  EXPECT_EQ(sheet.timeOfDay->text(), "6:00:00");
  // Saving writes into the passed alarm itself, which is the ending's context. Set times shrink to
  // the shown one and months reset to all twelve. The specific date, script, launching flag,
  // periodic flag, interval, song gap and fire-after survive.
  creator.saveAlarm();
  ASSERT_EQ(requestor.endings.size(), 1u);
  EXPECT_EQ(requestor.endings[0].context, alarm);

  EXPECT_EQ(creator.getAlarmData(), alarm);
  ASSERT_EQ(alarm->setTimes().size(), 1u);
  EXPECT_EQ(alarm->setTimes()[0].timeString(), "6:00:00");
  EXPECT_EQ(monthsOf(*alarm), std::vector<int>(12, 1));
  ASSERT_EQ(alarm->specificFireDates().size(), 1u);
  EXPECT_TRUE(alarm->specificFireDates()[0].isEqualTo(at(2026, 7, 4, 9, 0, 0)));
  EXPECT_EQ(alarm->scriptsArray(), (std::vector<std::string>{"echo hello"}));
  EXPECT_TRUE(alarm->launchingScriptsIsEnabled());
  EXPECT_TRUE(alarm->multipleFireEnabled());
  EXPECT_TRUE(alarm->intervalDate().isEqualTo(TOLMDate::initWithIntArray(interval)));
  EXPECT_EQ(alarm->secondsBetweenSongs(), 12);
  EXPECT_TRUE(alarm->fireAfterIsEnabled());
}

// Both endings are run on the same alarm: cancelAlarm, and the sheet's reject, which stands for
// Escape here.
TEST_F(SimpleEditorTest, CancelAndEscapeLeaveTheRecordAsItWas) {
  auto alarm = std::make_shared<TOLMAlarm>();
  alarm->setAlarmName("untouched");
  const auto before = archived(alarm);

  for (const bool escape : {false, true}) {
    creator.editAlarm_requestor(alarm, &requestor);
    // A name, a day and a music switch are changed before each ending, so any write-through would
    // show up in the archive.
    sheet.name->setText("changed");
    sheet.days[3]->setChecked(true);
    sheet.musicSelector[2]->setChecked(true);
    if (escape) {
      sheet.reject();
    } else {
      creator.cancelAlarm();
    }
    EXPECT_FALSE(sheet.isVisible());
  }
  ASSERT_EQ(requestor.endings.size(), 2u);
  for (const auto& ending : requestor.endings) {
    EXPECT_EQ(ending.returnCode, 0);
    EXPECT_EQ(ending.context, alarm);
  }
  // Equal bytes show that neither ending wrote sheet values into the alarm.
  EXPECT_EQ(archived(alarm), before);
}

// The expiry text is read by its leading whole number and never refused. "xyz" and "" give 0, " 7
// minutes" gives 7 after the leading space, and "-2" stays -2.
TEST_F(SimpleEditorTest, TheExpiryFieldReadsItsLeadingWholeNumber) {
  const struct {
    const char* text;
    int minutes;
  } cases[] = {{"15", 15}, {"xyz", 0}, {" 7 minutes", 7}, {"", 0}, {"-2", -2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    creator.makeNewAlarmForRequestor(&requestor);
    // A day is ticked in every round so the save is not refused for lacking one and the expiry is
    // reached.
    sheet.days[2]->setChecked(true);
    sheet.alarmExpirationTime->setText(c.text);
    creator.saveAlarm();
    ASSERT_FALSE(sheet.isVisible());
    EXPECT_EQ(creator.getAlarmData()->minutesTillMusicExpires(), c.minutes);
  }
}

TEST_F(SimpleEditorTest, AnAlarmThatCouldNeverRingIsRefusedWithTheReasonAndNothingIsSaved) {
  // The alarm starts able to ring: one set time, the day at index 1, and a manual song with a
  // location. Each case then breaks one thing.
  auto alarm = std::make_shared<TOLMAlarm>();
  alarm->setSetTimes({at(2026, 1, 1, 6, 0, 0)});
  const std::int32_t monday[7] = {0, 1, 0, 0, 0, 0, 0};
  alarm->setDays(monday);
  alarm->setManualSongEnabled(true);
  alarm->setManualSongLocation("/music/song.mp3");
  const auto before = archived(alarm);

  // Each case pairs a change with the exact message and the widget that must take focus. No day
  // focuses days[0]; a missing song, folder, URL or library focuses that source's text field.
  const struct Case {
    const char* what;
    std::function<void(TOLMSimpleAlarmSheet&)> change;
    QString problem;
    std::function<QWidget*(TOLMSimpleAlarmSheet&)> field;
  } cases[] = {
      {"no day", [](auto& s) { s.days[1]->setChecked(false); },
       "Choose at least one day of the week: with no day chosen the alarm never rings.",
       [](auto& s) { return s.days[0]; }},
      {"no time", [](auto& s) { s.timeOfDay->setText(""); },
       "Enter the time of day the alarm rings, for example 07:00:00.", [](auto& s) { return s.timeOfDay; }},
      {"blank time", [](auto& s) { s.timeOfDay->setText("   "); },
       "Enter the time of day the alarm rings, for example 07:00:00.", [](auto& s) { return s.timeOfDay; }},
      {"not a time", [](auto& s) { s.timeOfDay->setText("half past breakfast"); },
       "\"half past breakfast\" is not a time of day. Enter one such as 07:00:00.",
       [](auto& s) { return s.timeOfDay; }},
      {"song file without a file", [](auto& s) { s.musicSelection[0]->setText("  "); },
       "Choose the song file to play, or untick \"Song file\".", [](auto& s) { return s.musicSelection[0]; }},
      {"folder without a folder", [](auto& s) { s.musicSelector[1]->setChecked(true); },
       "Choose the folder of songs to play, or untick \"Random song from folder\".",
       [](auto& s) { return s.musicSelection[1]; }},
      {"URL without a URL", [](auto& s) { s.musicSelector[2]->setChecked(true); },
       "Enter the URL to play, or untick \"URL\".", [](auto& s) { return s.musicSelection[2]; }},
      {"library without a file", [](auto& s) { s.musicSelector[3]->setChecked(true); },
       "Choose the music library XML file, or untick \"Music library XML\".",
       [](auto& s) { return s.musicSelection[3]; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    creator.editAlarm_requestor(alarm, &requestor);
    // Waits until the sheet is the active window, so the Return keystroke reaches it and the focus
    // check means something.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
    c.change(sheet);
    // Return in the name field asks for a save. A refusal keeps the sheet open, shows the problem,
    // moves focus and sends no ending.
    QTest::keyClick(sheet.name, Qt::Key_Return);
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_TRUE(sheet.problem->isVisibleTo(&sheet));
    EXPECT_EQ(sheet.problem->text(), c.problem);
    EXPECT_EQ(sheet.focusWidget(), c.field(sheet));
    EXPECT_EQ(creator.problemWithSheet(), c.problem);
    EXPECT_TRUE(requestor.endings.empty());
    EXPECT_EQ(archived(alarm), before);
    // Cancelling ends the sheet with a code 0 ending. Clearing the endings lets the next case
    // expect none again, and the alarm bytes stay equal across every case.
    creator.cancelAlarm();
    requestor.endings.clear();
  }
  EXPECT_EQ(archived(alarm), before);
}

// A new alarm has no day ticked, so Return is refused until days[6] is ticked. The default
// 08:00:00 is then saved as 8:00:00.
TEST_F(SimpleEditorTest, NewFollowedByEnterIsRefusedUntilADayIsChosen) {
  creator.makeNewAlarmForRequestor(&requestor);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
  QTest::keyClick(sheet.timeOfDay, Qt::Key_Return);
  EXPECT_TRUE(sheet.isVisible());
  EXPECT_EQ(sheet.problem->text(), "Choose at least one day of the week: with no day chosen the alarm never rings.");
  EXPECT_TRUE(requestor.endings.empty());

  sheet.days[6]->setChecked(true);
  QTest::keyClick(sheet.timeOfDay, Qt::Key_Return);
  EXPECT_FALSE(sheet.isVisible());
  ASSERT_EQ(requestor.endings.size(), 1u);
  EXPECT_EQ(requestor.endings[0].returnCode, 1);
  const auto alarm = creator.getAlarmData();
  EXPECT_EQ(daysOf(*alarm), (std::vector<int>{0, 0, 0, 0, 0, 0, 1}));
  EXPECT_EQ(alarm->setTimes()[0].timeString(), "8:00:00");
}

// In each case problemWithSheet finds nothing and the save ends with code 1. A specific date or
// the periodic flag counts as a way to ring even with no weekday ticked.
TEST_F(SimpleEditorTest, AlarmsThatCanRingAreSaved) {
  const struct Case {
    const char* what;
    std::function<void(TOLMAlarm&)> stored;
    std::function<void(TOLMSimpleAlarmSheet&)> change;
  } cases[] = {
      {"a day, no music", [](TOLMAlarm&) {}, [](auto& s) { s.days[4]->setChecked(true); }},
      {"a day and a URL",
       [](TOLMAlarm&) {},
       [](auto& s) {
         s.days[0]->setChecked(true);
         s.musicSelector[2]->setChecked(true);
         s.musicSelection[2]->setText("http://radio.example/stream");
       }},
      // Made in the advanced editor: its specific date rings without weekdays.
      {"no day but a specific date",
       [](TOLMAlarm& a) { a.setSpecificFireDates({at(2030, 7, 4, 9, 0, 0)}); }, [](auto&) {}},
      {"no day but a periodic rule", [](TOLMAlarm& a) { a.setMultipleFireEnabled(true); }, [](auto&) {}},
      // From a file with two sources on: only the last one is kept, and it has its location.
      {"two sources from a file, the kept one placed",
       [](TOLMAlarm& a) {
         const std::int32_t friday[7] = {0, 0, 0, 0, 0, 1, 0};
         a.setDays(friday);
         a.setXMLSongEnabled(true);
         a.setXMLSongLocation("/music/Library.xml");
       },
       [](auto& s) {
         // The sheet shows every stored switch, as it does for such a file.
         const QSignalBlocker quiet(s.musicSelector[0]);
         s.musicSelector[0]->setChecked(true);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto alarm = std::make_shared<TOLMAlarm>();
    c.stored(*alarm);
    creator.editAlarm_requestor(alarm, &requestor);
    c.change(sheet);
    EXPECT_EQ(creator.problemWithSheet(), std::nullopt);
    creator.saveAlarm();
    EXPECT_FALSE(sheet.isVisible());
    ASSERT_EQ(requestor.endings.size(), 1u);
    EXPECT_EQ(requestor.endings[0].returnCode, 1);
    requestor.endings.clear();
  }
}

TEST_F(SimpleEditorTest, ChoosingALocationTurnsItsSourceOnAndACancelledPanelChangesNothing) {
  std::vector<TOLMOpenPanel::Request> asked;
  std::optional<QString> answer;
  // The runner records each request and returns whatever answer holds at call time; both are
  // captured by reference, so the test can change the answer between calls.
  creator.setOpenPanel([&](QWidget*, const TOLMOpenPanel::Request& request) {
    asked.push_back(request);
    return answer;
  });
  creator.makeNewAlarmForRequestor(&requestor);
  // Reads the four source switches in order: file, folder, URL, library.
  const auto ticked = [&] {
    std::vector<bool> states;
    for (const QCheckBox* box : sheet.musicSelector) states.push_back(box->isChecked());
    return states;
  };

  answer = "/music/song.mp3";
  // Each chosen path goes into its source's field and ticks that source alone, unticking the
  // others.
  creator.findSingleMusicFile();
  EXPECT_EQ(ticked(), (std::vector<bool>{true, false, false, false}));
  answer = "/music";
  creator.findMusicFolder();
  EXPECT_EQ(ticked(), (std::vector<bool>{false, true, false, false}));
  answer = "/music/Library.xml";
  creator.findXMLFile();
  EXPECT_EQ(ticked(), (std::vector<bool>{false, false, false, true}));
  answer.reset();  // cancelled: the cell keeps its text, the switches stay
  creator.findSingleMusicFile();
  EXPECT_EQ(ticked(), (std::vector<bool>{false, false, false, true}));

  // Four requests are recorded, including the cancelled one. The file chooser takes files of types
  // including mp3 and oga, the folder chooser takes directories, and the library chooser accepts
  // only xml.
  ASSERT_EQ(asked.size(), 4u);
  EXPECT_FALSE(asked[0].chooseDirectories);
  EXPECT_TRUE(asked[0].fileTypes.contains("mp3"));
  EXPECT_TRUE(asked[0].fileTypes.contains("oga"));  // the desktop's sound theme
  EXPECT_TRUE(asked[1].chooseDirectories);
  EXPECT_EQ(asked[2].fileTypes, QStringList{"xml"});
  // Each chosen path stays in its field after its switch was turned off. The URL field, never
  // chosen, stays empty.
  EXPECT_EQ(sheet.musicSelection[0]->text(), "/music/song.mp3");
  EXPECT_EQ(sheet.musicSelection[1]->text(), "/music");
  EXPECT_EQ(sheet.musicSelection[2]->text(), "");
  EXPECT_EQ(sheet.musicSelection[3]->text(), "/music/Library.xml");

  // The report's path: a song chosen with Choose… and saved rings with it.
  answer = "/music/song.mp3";
  creator.findSingleMusicFile();
  sheet.days[1]->setChecked(true);
  // Only the manual song is enabled on save, yet all three chosen locations are stored, so
  // switching source keeps the other paths.
  creator.saveAlarm();
  ASSERT_FALSE(sheet.isVisible());
  const auto alarm = creator.getAlarmData();
  EXPECT_TRUE(alarm->manualSongIsEnabled());
  EXPECT_FALSE(alarm->randomSongIsEnabled());
  EXPECT_FALSE(alarm->xmlSongIsEnabled());
  EXPECT_EQ(alarm->manualSongLocation(), "/music/song.mp3");
  EXPECT_EQ(alarm->randomSongLocation(), "/music");
  EXPECT_EQ(alarm->xmlSongLocation(), "/music/Library.xml");
}

TEST_F(SimpleEditorTest, ChoosingWhatARefusalAskedForTakesTheRefusalAway) {
  // The runner always answers with a file path.
  creator.setOpenPanel([](QWidget*, const TOLMOpenPanel::Request&) { return std::optional<QString>("/music/a.mp3"); });
  creator.makeNewAlarmForRequestor(&requestor);
  sheet.days[1]->setChecked(true);
  sheet.musicSelector[0]->setChecked(true);
  // The save is refused because the song-file switch is on with an empty field. Choosing a file
  // then hides the problem label.
  creator.saveAlarm();
  ASSERT_TRUE(sheet.problem->isVisibleTo(&sheet));
  creator.findSingleMusicFile();
  EXPECT_FALSE(sheet.problem->isVisibleTo(&sheet));
}

// The music folder is an empty temporary folder, and the sounds folder holds a subfolder "more".
// The empty song field therefore starts the file chooser among the sounds. The folder field's
// existing subfolder is used as is, and the library path, whose file does not exist, starts in its
// folder. The places offered are sounds, then music.
TEST_F(SimpleEditorTest, ThePanelsOpenWhereTheSongsAre) {
  QTemporaryDir music, sounds;
  ASSERT_TRUE(QDir(sounds.path()).mkdir("more"));
  creator.setSongFolders(TOLMSongFolders(music.path(), sounds.path(), "/nowhere/theme"));
  std::vector<TOLMOpenPanel::Request> asked;
  creator.setOpenPanel([&](QWidget*, const TOLMOpenPanel::Request& request) {
    asked.push_back(request);
    return std::nullopt;
  });
  creator.makeNewAlarmForRequestor(&requestor);
  sheet.musicSelection[1]->setText(sounds.path() + "/more");
  sheet.musicSelection[3]->setText(music.path() + "/Library.xml");
  creator.findSingleMusicFile();
  creator.findMusicFolder();
  creator.findXMLFile();
  ASSERT_EQ(asked.size(), 3u);
  EXPECT_EQ(asked[0].directory, sounds.path());  // empty field, empty music folder
  EXPECT_EQ(asked[1].directory, sounds.path() + "/more");
  EXPECT_EQ(asked[2].directory, music.path());
  EXPECT_EQ(asked[0].places, (QStringList{sounds.path(), music.path()}));
}

// startFolderFor uses a file's folder, or a folder itself, or the nearest existing ancestor of a
// missing path. A path with only the root left counts as empty. An empty or blank field goes to
// the music folder when it exists and holds something, otherwise to the sounds folder.
TEST(SongFoldersTest, AChooserStartsBesideTheFieldThenInTheMusicFolderThenAmongTheSounds) {
  QTemporaryDir root;
  const QString base = root.path();
  for (const char* folder : {"music", "empty-music", "sounds", "songs"}) ASSERT_TRUE(QDir(base).mkdir(folder));
  QFile song(base + "/songs/song.mp3");
  ASSERT_TRUE(song.open(QIODevice::WriteOnly));
  QFile tune(base + "/music/tune.mp3");
  ASSERT_TRUE(tune.open(QIODevice::WriteOnly));

  const struct Case {
    const char* what;
    QString music;
    QString field;
    QString start;
  } cases[] = {
      {"a file: its folder", base + "/music", base + "/songs/song.mp3", base + "/songs"},
      {"a folder: itself", base + "/music", base + "/songs", base + "/songs"},
      {"a file gone: the nearest folder left", base + "/music", base + "/songs/old/gone.mp3", base + "/songs"},
      {"nothing left but the root: as if empty", base + "/music", "/no-such-folder/x.mp3", base + "/music"},
      {"empty field: the music folder", base + "/music", "", base + "/music"},
      {"empty field, empty music folder: the sounds", base + "/empty-music", " ", base + "/sounds"},
      {"empty field, no music folder: the sounds", base + "/none", "", base + "/sounds"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(TOLMSongFolders(c.music, base + "/sounds", base + "/theme").startFolderFor(c.field), c.start);
  }
  // When the sounds folder does not exist, the empty music folder is used after all.
  EXPECT_EQ(TOLMSongFolders(base + "/empty-music", base + "/none", base).startFolderFor(""), base + "/empty-music");
}

// The expected chain is the enable box, name, message, time and the seven days. Each source's
// switch, field and Choose button follow, with no button in the URL row, then the expiry, Cancel
// and Save. tabChainFrom follows focus from the first control.
TEST_F(SimpleEditorTest, TabReachesEveryControlOfTheSheetInLayoutOrder) {
  creator.makeNewAlarmForRequestor(&requestor);
  QList<QWidget*> expected{sheet.alarmIsEnabled, sheet.name, sheet.message, sheet.timeOfDay};
  for (QCheckBox* day : sheet.days) expected << day;
  expected.append(QList<QWidget*>{sheet.musicSelector[0], sheet.musicSelection[0], sheet.chooseFileButton, sheet.musicSelector[1],
                   sheet.musicSelection[1], sheet.chooseFolderButton, sheet.musicSelector[2], sheet.musicSelection[2],
                   sheet.musicSelector[3], sheet.musicSelection[3], sheet.chooseXMLButton, sheet.alarmExpirationTime,
                   sheet.cancelButton, sheet.saveButton});
  EXPECT_EQ(tabChainFrom(sheet.alarmIsEnabled), expected);
}

}  // namespace
