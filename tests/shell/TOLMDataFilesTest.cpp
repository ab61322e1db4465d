// What the program does with each of its data files (the alarm list and the
// settings) when the file is missing, readable, damaged, not a file at all, a
// link, or left with temporary files by a killed write. One table of kinds,
// run through the whole application on virtual time in a temporary home.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QTextEdit>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "alarms/TOLMAlarm.h"
#include "alarms/TOLMAlarmsController.h"
#include "archive/TOLMArchiveObject.h"
#include "archive/TOLMArchiver.h"
#include "dates/TOLMDate.h"
#include "firing/TOLMAlarmFiringQueue.h"
#include "firing/TOLMFiringServices.h"
#include "firing/TOLMFiringStandIns.h"
#include "firing/TOLMMessageWindow.h"
#include "platform/TOLMArchiveFile.h"
#include "platform/TOLMDefaultsStore.h"
#include "platform/TOLMNotificationCenter.h"
#include "platform/TOLMVirtualRunLoop.h"
#include "preferences/TOLMPreferenceController.h"
#include "shell/TOLMCompositionRoot.h"
#include "support/TOLMStderrCapture.h"
#include "support/TOLMTemporaryHome.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Reads the whole file as raw bytes; a missing or unopenable file yields an empty vector, because
// both stream iterators are at the end at once.
Bytes readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Truncates first, so a shorter damaged content replaces the old file entirely instead of leaving
// its tail behind.
void writeBytes(const fs::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

// The value element that follows a key in a property list, replaced.
Bytes withValueOf(const Bytes& plist, const std::string& key, const std::string& element) {
  std::string text(plist.begin(), plist.end());
  const std::size_t at = text.find("<key>" + key + "</key>");
  // The 11 skips the tags around the key: "<key>" (5) plus "</key>" (6). For "written_to" (10
  // characters), the search starts 21 characters past the key element, at the next element's
  // opening angle bracket.
  const std::size_t start = text.find('<', at + key.size() + 11);
  std::size_t end = text.find('>', start) + 1;
  // A self-closing value such as "<true/>" ends at its first '>'. A value with content, such as
  // "<string>yes</string>", runs on to the '>' of the first closing tag after it.
  if (text[end - 2] != '/') end = text.find('>', text.find("</", start)) + 1;
  text.replace(start, end - start, element);
  return bytesOf(text);
}

std::shared_ptr<TOLMAlarm> namedAlarm(const std::string& name) {
  auto alarm = std::make_shared<TOLMAlarm>();
  alarm->setAlarmName(name);
  return alarm;
}

// Gives an empty list when the file cannot be unarchived or its root is not a list; elements that
// are not alarm records are skipped.
std::vector<std::string> alarmNamesIn(const fs::path& file) {
  const auto read = TOLMArchiveFile::unarchiveObjectWithFile(file.string());
  std::vector<std::string> names;
  if (!read.ok() || !read.value().listValue()) return names;
  for (const TOLMArchiveObject& element : *read.value().listValue()) {
    if (auto alarm = element.recordAs<TOLMAlarm>()) names.push_back(alarm->alarmName());
  }
  return names;
}

// One data file of the program, as its component keeps it.
struct FileKind {
  // Printed by PrintTo and used as the instantiated test name's suffix.
  const char* name;
  // Where the file lives under the given home folder.
  fs::path (*path)(const fs::path& home);
  // The first run stores a mark; after a load it is there, or the content started afresh.
  bool (*holdsTheMark)(TOLMCompositionRoot& root);
  // True when the component holds its factory content rather than anything from the file.
  bool (*startedAfresh)(TOLMCompositionRoot& root);
  // Changes the content the way its component does and lets it reach the disk.
  void (*change)(TOLMCompositionRoot& root, TOLMVirtualRunLoop& loop, int n);
  // Checks the file on disk itself, independent of the running root.
  bool (*fileHoldsChange)(const fs::path& file, int n);
  // Files that can be opened but are not what the component keeps.
  std::vector<std::pair<const char*, std::function<Bytes(const Bytes& valid)>>> damages;
};

// Lets googletest print a parameter by name in failure messages instead of dumping the struct's
// bytes.
void PrintTo(const FileKind& kind, std::ostream* os) { *os << kind.name; }

// The mark is a snooze time of 13, which differs from the factory 5, so a load and a fresh start
// can be told apart.
const FileKind settingsFile{
    "settings",
    [](const fs::path& home) { return home / "Library/Preferences/Vekkaro.plist"; },
    [](TOLMCompositionRoot& root) { return root.prefs().snoozeTime() == 13; },
    [](TOLMCompositionRoot& root) { return root.prefs().snoozeTime() == 5; },  // the factory value
    [](TOLMCompositionRoot& root, TOLMVirtualRunLoop& loop, int n) {
      root.defaults().setFloat("snoozeTime", n);
      // fileHoldsChange reads the disk straight after, so without this advance it would still see
      // the earlier value.
      loop.advance(3);  // past the coalesced write
    },
    [](const fs::path& file, int n) {
      // A second store on the same path, so the check sees only what was written to disk.
      TOLMDefaultsStore stored(file.string(), nullptr);
      return stored.load().ok() && stored.integerForKey("snoozeTime") == n;
    },
    {
        {"bytes that are no property list", [](const Bytes&) { return bytesOf("snoozeTime = 13\n"); }},
        {"a property list cut short", [](const Bytes& valid) { return Bytes(valid.begin(), valid.begin() + 300); }},
        // Read as false, these would reset every setting over the file.
        {"\"written_to\" as text",
         [](const Bytes& valid) { return withValueOf(valid, "written_to", "<string>yes</string>"); }},
        {"\"preference_version\" as data",
         [](const Bytes& valid) { return withValueOf(valid, "preference_version", "<data>Aw==</data>"); }},
    },
};

// The mark is a single alarm named "mark"; a fresh start holds no alarms.
const FileKind alarmsFile{
    "alarms",
    [](const fs::path& home) { return home / "Library/Preferences/Vekkaro/alarms"; },
    [](TOLMCompositionRoot& root) {
      const auto& alarms = root.alarms().dataSource().alarms();
      return alarms.size() == 1 && alarms[0]->alarmName() == "mark";
    },
    [](TOLMCompositionRoot& root) { return root.alarms().dataSource().alarms().empty(); },
    [](TOLMCompositionRoot& root, TOLMVirtualRunLoop&, int n) {
      // Appends to the live list, so the newest change is last, which is why fileHoldsChange looks
      // at back().
      root.alarms().dataSource().alarms().push_back(namedAlarm("change " + std::to_string(n)));
      root.alarms().saveAlarmsToFile();
    },
    [](const fs::path& file, int n) {
      const auto names = alarmNamesIn(file);
      return !names.empty() && names.back() == "change " + std::to_string(n);
    },
    {
        {"bytes that are no archive", [](const Bytes&) { return bytesOf("not an archive"); }},
        {"an archive cut short", [](const Bytes& valid) { return Bytes(valid.begin(), valid.end() - 9); }},
        {"a list of dates",
         [](const Bytes&) {
           // A well-formed archive with a list at its root, but holding date records instead of
           // alarms, so it unarchives yet is not an alarm list.
           return TOLMArchiver::archivedDataWithRootObject(TOLMArchiveObject::list(
               {TOLMArchiveObject::record(std::make_shared<TOLMDate>(TOLMDate::initWithCalendarDate(0)))}));
         }},
    },
};

// Releases a start that would block for ever opening a FIFO, so a regression
// fails the test instead of hanging it.
class FifoWatchdog {
 public:
  // thread_ is declared last, so fifo_, the mutex, the condition and the flags are all built
  // before watch() starts on the new thread.
  explicit FifoWatchdog(fs::path fifo) : fifo_(std::move(fifo)), thread_([this] { watch(); }) {}
  // Setting done_ under the lock and notifying makes a waiting watch() return at once without
  // touching the FIFO; the join ends the thread before the members it uses are destroyed.
  ~FifoWatchdog() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      done_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }
  // True only when launch took 30 seconds or more, which is taken as blocked on the FIFO.
  bool fired() const { return fired_; }

 private:
  void watch() {
    std::unique_lock<std::mutex> lock(mutex_);
    // wait_for with a predicate returns true when done_ was set before the timeout, and false on
    // timeout.
    if (wake_.wait_for(lock, std::chrono::seconds(30), [this] { return done_; })) return;
    fired_ = true;
    // Opening for read and write does not wait for a peer, and it gives a blocked reader the
    // writer it needs to return.
    const int fd = ::open(fifo_.c_str(), O_RDWR | O_NONBLOCK);  // a writer: the blocked open returns
    if (fd >= 0) ::close(fd);
  }

  fs::path fifo_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool done_ = false;
  // Atomic because the test thread reads it while the watcher thread may be writing it.
  std::atomic<bool> fired_{false};
  std::thread thread_;
};

// Parameterized over the two FileKinds; each test gets its own temporary home and virtual clock.
class DataFilesTest : public ::testing::TestWithParam<FileKind> {
 protected:
  // Leaves valid holding the file as a finished first run wrote it; every damaged variant is
  // derived from it.
  void SetUp() override {
    // A first run stores the marks in both files.
    launch();
    root->defaults().setFloat("snoozeTime", 13);
    root->alarms().dataSource().alarms().push_back(namedAlarm("mark"));
    ASSERT_TRUE(root->alarms().saveAlarmsToFile().ok());
    // The root is destroyed before the file is read, and the non-empty check guards that the file
    // was actually written.
    root.reset();
    valid = readBytes(file());
    ASSERT_FALSE(valid.empty());
  }
  void TearDown() override { root.reset(); }

  const FileKind& kind() const { return GetParam(); }
  fs::path home() const { return fs::path(homeFolder.path()); }
  fs::path file() const { return kind().path(home()); }

  void launch() {
    TOLMFiringServices services;
    services.player = std::make_unique<TOLMRecordingPlayer>();
    services.speaker = std::make_unique<TOLMRecordingSpeaker>();
    services.commandRunner = std::make_unique<TOLMRecordingCommandRunner>();
    services.systemVolume = std::make_unique<TOLMRecordingSystemVolume>();
    root = std::make_unique<TOLMCompositionRoot>(loop, center, homeFolder.path(), std::move(services));
    root->launch();
  }

  // The message window's text, where the program reports problems with its files to the user.
  std::string window() const {
    return root->queue().messageWindow().alarmMessages()->toPlainText().toStdString();
  }

  // Finds set-aside copies, named after the file plus ".unreadable-" and a suffix, e.g.
  // "alarms.unreadable-…", in the file's own folder.
  std::vector<fs::path> setAside(const fs::path& beside) const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(beside.parent_path())) {
      if (entry.path().filename().string().starts_with(beside.filename().string() + ".unreadable-")) {
        found.push_back(entry.path());
      }
    }
    return found;
  }

  TOLMTemporaryHome homeFolder;
  TOLMNotificationCenter center;
  // Virtual time starts at 1,750,000,000 seconds; only loop.advance moves it.
  TOLMVirtualRunLoop loop{center, 1'750'000'000.0};
  // Declared after loop and center, so it is destroyed before the objects it was built over.
  std::unique_ptr<TOLMCompositionRoot> root;
  Bytes valid;
};

// The first launch reads the intact file; the second launch finds none. Neither may report
// anything, and reports are recognised by their "Vekkaro: The" prefix on standard error.
TEST_P(DataFilesTest, AReadableOrMissingFileIsTakenWithoutAWord) {
  {
    TOLMStderrCapture stderrText;
    launch();
    EXPECT_TRUE(kind().holdsTheMark(*root));
    EXPECT_EQ(window(), "");
    EXPECT_EQ(stderrText.text().find("Vekkaro: The"), std::string::npos) << stderrText.text();
  }
  // The old root is dropped before the file is removed, so it cannot write the file back.
  root.reset();
  fs::remove(file());
  {
    TOLMStderrCapture stderrText;
    launch();
    EXPECT_TRUE(kind().startedAfresh(*root));
    EXPECT_EQ(window(), "");
    EXPECT_EQ(stderrText.text().find("Vekkaro: The"), std::string::npos) << stderrText.text();
    kind().change(*root, loop, 1);
    EXPECT_TRUE(kind().fileHoldsChange(file(), 1));
  }
}

// Each case starts from a clean slate, with no root, no earlier set-aside copy and no file, so
// exactly one copy must result.
TEST_P(DataFilesTest, AnUnusableFileIsKeptAsideAndToldInTheWindowAndOnStandardError) {
  auto cases = kind().damages;
  // A null damage marks the FIFO case, which is made with mkfifo instead of written bytes.
  cases.push_back({"a FIFO", nullptr});  // would block the start for ever if opened plainly
  for (const auto& [label, damage] : cases) {
    SCOPED_TRACE(label);
    root.reset();
    for (const fs::path& old : setAside(file())) fs::remove(old);
    fs::remove(file());
    Bytes damaged;
    if (damage) {
      damaged = damage(valid);
      writeBytes(file(), damaged);
    } else {
      ASSERT_EQ(::mkfifo(file().c_str(), 0600), 0);
    }

    TOLMStderrCapture stderrText;
    {
      // The watchdog's scope ends right after launch. If the open blocked, the watchdog releases
      // it after 30 seconds and fired() reports it.
      FifoWatchdog watchdog(file());
      launch();
      EXPECT_FALSE(watchdog.fired());
    }
    EXPECT_TRUE(kind().startedAfresh(*root));
    const auto aside = setAside(file());
    ASSERT_EQ(aside.size(), 1u);
    if (damage) {
      EXPECT_EQ(readBytes(aside[0]), damaged) << "kept exactly as found";
    } else {
      EXPECT_TRUE(fs::is_fifo(aside[0]));
    }
    // Both reports must name the full path of the copy kept aside.
    EXPECT_NE(window().find(aside[0].string()), std::string::npos) << window();
    EXPECT_NE(stderrText.text().find(aside[0].string()), std::string::npos) << stderrText.text();

    // The next save writes a new file beside the one kept aside.
    kind().change(*root, loop, 2);
    // The damaged copy must not be overwritten by this save.
    EXPECT_TRUE(kind().fileHoldsChange(file(), 2));
    if (damage) {
      EXPECT_EQ(readBytes(aside[0]), damaged);
    }
  }
}

// Renaming the 240-character target with the set-aside suffix added would exceed the usual
// 255-byte limit on a file name.
TEST_P(DataFilesTest, AFileThatCannotBeMovedAsideIsNeverReplacedUntilItIsGone) {
  // A link to a file whose name leaves no room for the set-aside suffix.
  const fs::path target = home() / "elsewhere" / std::string(240, 'p');
  fs::create_directories(target.parent_path());
  writeBytes(target, bytesOf("damaged"));
  fs::remove(file());
  // The data file becomes a link, and the damaged bytes lie behind it.
  fs::create_symlink(target, file());

  TOLMStderrCapture stderrText;
  launch();
  EXPECT_TRUE(kind().startedAfresh(*root));
  EXPECT_NE(window().find("left untouched"), std::string::npos) << window();
  EXPECT_NE(stderrText.text().find("left untouched"), std::string::npos) << stderrText.text();

  // The save is refused: the target keeps its bytes and the window reports the change was not
  // saved.
  kind().change(*root, loop, 3);
  EXPECT_EQ(readBytes(target), bytesOf("damaged"));
  EXPECT_NE(window().find("was not saved"), std::string::npos) << window();

  // Once the user has taken it away, the next change is saved where the link points.
  fs::remove(target);
  // The link now dangles, and this save creates the target through it instead of replacing the
  // link.
  kind().change(*root, loop, 4);
  EXPECT_TRUE(fs::is_symlink(file()));
  EXPECT_TRUE(kind().fileHoldsChange(target, 4));
}

// Temporaries are named after the file with ".tmp-" and a suffix. Only the one whose times were
// set an hour back counts as stale.
TEST_P(DataFilesTest, StaleTemporaryFilesOfAKilledWriteAreRemovedAtStart) {
  const std::string name = file().filename().string();
  const fs::path stale = file().parent_path() / (name + ".tmp-k1LLed");
  const fs::path young = file().parent_path() / (name + ".tmp-wR1tng");
  // Partial content, as a write cut off midway would leave.
  writeBytes(stale, Bytes(valid.begin(), valid.begin() + valid.size() / 2));
  writeBytes(young, Bytes(valid.begin(), valid.begin() + valid.size() / 3));
  // Sets both the access and modification times one hour back; young keeps the current time.
  const timespec hourAgo[2] = {{std::time(nullptr) - 3600, 0}, {std::time(nullptr) - 3600, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, stale.c_str(), hourAgo, 0), 0);

  launch();
  // The real file beside the temporaries still loads.
  EXPECT_TRUE(kind().holdsTheMark(*root));
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_TRUE(fs::exists(young)) << "may be a write under way";
}

TEST_P(DataFilesTest, ALinkedFileIsReadAndWrittenThroughToItsTarget) {
  const fs::path target = home() / "dotfiles" / file().filename();
  fs::create_directories(target.parent_path());
  fs::rename(file(), target);
  // A relative link, e.g. "../../dotfiles/Vekkaro.plist" for the settings, or
  // "../../../dotfiles/alarms" for the alarms, which live one folder deeper.
  fs::create_symlink(fs::relative(target, file().parent_path()), file());

  launch();
  EXPECT_TRUE(kind().holdsTheMark(*root));
  kind().change(*root, loop, 5);
  // The root is destroyed before checking, so the file is inspected only after the application has
  // finished with it.
  root.reset();
  EXPECT_TRUE(fs::is_symlink(file())) << "the link stays a link";
  EXPECT_TRUE(kind().fileHoldsChange(target, 5));
}

// The name generator gives instances such as BothFiles/DataFilesTest.<test>/alarms and /settings.
INSTANTIATE_TEST_SUITE_P(BothFiles, DataFilesTest, ::testing::Values(alarmsFile, settingsFile),
                         [](const ::testing::TestParamInfo<FileKind>& info) { return std::string(info.param.name); });

}  // namespace
