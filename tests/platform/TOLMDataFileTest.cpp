// The data-file owner's own mechanics: when it writes, what it tells, which
// leftovers it removes and how it follows links. What every data file of the
// program does with a damaged file is tested on the real files in
// tests/shell/TOLMDataFilesTest.cpp.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <ctime>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/TOLMDataFile.h"
#include "platform/TOLMNotificationCenter.h"
#include "platform/TOLMVirtualRunLoop.h"
#include "support/TOLMStderrCapture.h"

namespace fs = std::filesystem;

namespace {

using Bytes = TOLMDataFile::Bytes;

// Reads the whole file as raw bytes. A missing file gives an empty string because the stream fails
// to open.
std::string readText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Truncates any earlier content, so the file holds exactly text afterwards.
void writeText(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

// Makes a file look untouched for the given seconds.
void age(const fs::path& path, double seconds) {
  // Sets both access and modification times to now minus seconds, in whole seconds.
  // AT_SYMLINK_NOFOLLOW ages a link itself rather than the file it names, which the leftover-link
  // check needs.
  const timespec when[2] = {{static_cast<time_t>(std::time(nullptr) - seconds), 0},
                            {static_cast<time_t>(std::time(nullptr) - seconds), 0}};
  ::utimensat(AT_FDCWD, path.c_str(), when, AT_SYMLINK_NOFOLLOW);
}

// A note of text kept in a data file; text starting with "bad" cannot be read.
class DataFileTest : public ::testing::Test {
 protected:
  fs::path folder() const { return fs::path(dir_.path().toStdString()); }
  fs::path notePath() const { return folder() / "notes"; }

  // Builds a data file on the virtual loop at notePath() unless another path is given. The writer
  // counts each call in writes and hands over the current note. The reader refuses text starting
  // with "bad" and otherwise replaces note, so a test sees both directions through one string.
  std::unique_ptr<TOLMDataFile> make(TOLMDataFile::Options options, fs::path path = {}) {
    return std::make_unique<TOLMDataFile>(
        (path.empty() ? notePath() : path).string(), &loop,
        [this] {
          ++writes;
          return TOLMResult<Bytes>::success(Bytes(note.begin(), note.end()));
        },
        [this](const Bytes& bytes) {
          const std::string text(bytes.begin(), bytes.end());
          if (text.starts_with("bad")) return TOLMStatus::failure("not a note");
          note = text;
          return TOLMStatus::success();
        },
        std::move(options));
  }

  // The tests below pass a negative writeDelay when no coalesced write is wanted, leaving only the
  // autosave, termination and the owner's end to write.
  TOLMDataFile::Options options(double writeDelay, double autosave = 0) const {
    TOLMDataFile::Options o;
    o.title = "notes file";
    o.startsEmpty = "the notes start empty";
    o.writeDelay = writeDelay;
    o.autosaveInterval = autosave;
    return o;
  }

  QTemporaryDir dir_;
  TOLMNotificationCenter center;
  // The virtual loop starts at a fixed clock and moves only when a test calls advance, so every
  // timer fires at an exact, repeatable moment.
  TOLMVirtualRunLoop loop{center, 1'700'000'000.0};
  std::string note;
  int writes = 0;
};

TEST_F(DataFileTest, ChangesGoOutInOneWriteShortlyAfterTheFirst) {
  auto file = make(options(2.0));
  // No file exists yet, so load reports Missing and the note stays empty.
  EXPECT_EQ(file->load().outcome, TOLMDataFile::Outcome::Missing);

  for (const char* text : {"one", "two", "three"}) {
    note = text;
    file->noteChange();
    // The changes come at 0, 0.5 and 1.0 s. Later changes do not push back the write armed by the
    // first.
    loop.advance(0.5);
  }
  EXPECT_EQ(writes, 0);
  EXPECT_FALSE(fs::exists(notePath()));
  // The clock is now 1.5 + 0.6 = 2.1 s after the first change, past the 2 s delay. One write
  // carries the last note.
  loop.advance(0.6);  // 2 s after the first change
  EXPECT_EQ(writes, 1);
  EXPECT_EQ(readText(notePath()), "three");

  // Nothing changed: nothing more is written, however long it runs.
  loop.advance(3600);
  // flush with nothing pending succeeds without calling the writer.
  EXPECT_EQ(file->flush().ok(), true);
  EXPECT_EQ(writes, 1);
  EXPECT_FALSE(file->hasChanges());
}

TEST_F(DataFileTest, AutosaveWritesOnlyWhatChanged) {
  auto file = make(options(-1, 600));  // no coalesced write: only the autosave
  file->load();
  note = "draft";
  file->noteChange();
  // At 599 s the autosave interval has not yet passed.
  loop.advance(599);
  EXPECT_EQ(writes, 0);
  loop.advance(1);
  EXPECT_EQ(writes, 1);
  EXPECT_EQ(readText(notePath()), "draft");

  // Half an hour more with no change calls the writer zero times.
  loop.advance(1800);
  EXPECT_EQ(writes, 1) << "unchanged: the autosave writes nothing";
  note = "final";
  file->noteChange();
  loop.advance(600);
  EXPECT_EQ(writes, 2);
  EXPECT_EQ(readText(notePath()), "final");
}

TEST_F(DataFileTest, WillTerminateAndTheEndOfTheOwnerSaveWhatIsPending) {
  auto o = options(-1);
  o.terminateCenter = &center;
  auto file = make(o);
  file->load();

  // Posting on the center given as terminateCenter makes the file save pending changes at once,
  // before postNotificationName returns.
  center.postNotificationName(NSApplicationWillTerminateNotification);
  EXPECT_EQ(writes, 0) << "no write without a change";
  note = "at quit";
  file->noteChange();
  center.postNotificationName(NSApplicationWillTerminateNotification);
  EXPECT_EQ(writes, 1);
  EXPECT_EQ(readText(notePath()), "at quit");

  note = "at the end";
  file->noteChange();
  // Destroying the owner writes the pending change.
  file.reset();
  EXPECT_EQ(writes, 2);
  EXPECT_EQ(readText(notePath()), "at the end");
}

TEST_F(DataFileTest, AFailedSaveIsToldOnceAndTriedAgainAtTheNextOccasion) {
  // A file stands where the folder should be: no write can succeed.
  writeText(folder() / "blocked", "x");
  const fs::path path = folder() / "blocked" / "notes";
  TOLMStderrCapture stderrText;
  auto file = make(options(2.0), path);
  std::vector<std::string> told;
  file->setNoticeSink([&](const std::string& line) { told.push_back(line); });
  file->load();

  for (const char* text : {"first", "second"}) {
    note = text;
    file->noteChange();
    // Each 2 s advance reaches the delay, so both changes lead to a failed write.
    loop.advance(2);
  }
  ASSERT_EQ(told.size(), 1u) << "the same failure is not told at every retry";
  EXPECT_NE(told[0].find("could not be saved"), std::string::npos) << told[0];
  // The notice also goes to standard error.
  EXPECT_NE(stderrText.text().find(told[0]), std::string::npos);
  EXPECT_TRUE(file->hasChanges());

  // Once the blocking file is gone, the flush succeeds with the blocked folder absent, so the
  // write makes the folder it needs.
  fs::remove(folder() / "blocked");
  EXPECT_TRUE(file->flush().ok());
  EXPECT_EQ(readText(path), "second");
  EXPECT_FALSE(file->hasChanges());
}

TEST_F(DataFileTest, NoticesWaitForASinkAndAlwaysReachStandardError) {
  // Text starting with "bad" makes the reader fail, so load moves the file aside.
  writeText(notePath(), "bad note");
  TOLMStderrCapture stderrText;
  auto file = make(options(2.0));
  const TOLMDataFile::LoadResult loaded = file->load();
  ASSERT_EQ(loaded.outcome, TOLMDataFile::Outcome::SetAside);
  EXPECT_NE(stderrText.text().find(loaded.notice), std::string::npos) << stderrText.text();

  std::vector<std::string> told;
  // A notice raised before any sink exists is held and handed to the first sink set. A second sink
  // receives nothing more.
  file->setNoticeSink([&](const std::string& line) { told.push_back(line); });
  EXPECT_EQ(told, std::vector<std::string>{loaded.notice});
  file->setNoticeSink([&](const std::string& line) { told.push_back(line); });
  EXPECT_EQ(told.size(), 1u) << "handed over once";
  EXPECT_NE(loaded.notice.find(loaded.setAsidePath), std::string::npos) << loaded.notice;
  EXPECT_EQ(readText(loaded.setAsidePath), "bad note");
}

TEST_F(DataFileTest, OnlyOurOwnStaleTemporaryFilesAreRemoved) {
  writeText(notePath(), "kept");
  struct Leftover {
    const char* name;
    double ageSeconds;
    bool removed;
  };
  // Only names of the form notes.tmp- plus six characters, aged somewhere between 5 and 61 seconds
  // or more, are removed. Shorter suffixes, extra extensions, another file's prefix and set-aside
  // copies stay.
  const Leftover leftovers[] = {
      {"notes.tmp-aB3xY9", 3600, true},   // a write killed an hour ago
      {"notes.tmp-Qw12Er", 61, true},
      {"notes.tmp-Zx98Cv", 5, false},     // may be a write under way
      {"notes.tmp-abc", 3600, false},     // not the pattern a write uses
      {"notes.tmp-aB3xY9.bak", 3600, false},
      {"other.tmp-aB3xY9", 3600, false},  // another file's
      {"notes.unreadable-20250101-000000", 3600, false},
  };
  for (const Leftover& leftover : leftovers) {
    writeText(folder() / leftover.name, "partial");
    age(folder() / leftover.name, leftover.ageSeconds);
  }
  // A link with our pattern is not a temporary file of ours.
  fs::create_symlink(notePath(), folder() / "notes.tmp-Lnk001");
  age(folder() / "notes.tmp-Lnk001", 3600);
  // Nor is a file of another user (only root can make one here).
  const bool asRoot = ::geteuid() == 0;
  if (asRoot) {
    writeText(folder() / "notes.tmp-Oth001", "theirs");
    ASSERT_EQ(::chown((folder() / "notes.tmp-Oth001").c_str(), 65534, 65534), 0);
    age(folder() / "notes.tmp-Oth001", 3600);
  }

  auto file = make(options(2.0));
  // The cleanup happens during load, and the real file still loads.
  EXPECT_EQ(file->load().outcome, TOLMDataFile::Outcome::Loaded);
  EXPECT_EQ(note, "kept");
  for (const Leftover& leftover : leftovers) {
    SCOPED_TRACE(leftover.name);
    EXPECT_EQ(fs::exists(folder() / leftover.name), !leftover.removed);
  }
  EXPECT_TRUE(fs::is_symlink(folder() / "notes.tmp-Lnk001"));
  if (asRoot) {
    EXPECT_TRUE(fs::exists(folder() / "notes.tmp-Oth001"));
  }
}

TEST_F(DataFileTest, ALinkIsReadAndWrittenThroughToTheFileItNames) {
  struct LinkCase {
    const char* label;
    // Makes the link at notePath() and returns the file it finally names.
    std::function<fs::path(const fs::path& folder, const fs::path& link)> make;
    bool targetExists;
  };
  const LinkCase cases[] = {
      {"absolute",
       [](const fs::path& folder, const fs::path& link) {
         fs::create_directories(folder / "synced");
         fs::create_symlink(folder / "synced" / "notes", link);
         return folder / "synced" / "notes";
       },
       true},
      {"relative, through a second link",
       [](const fs::path& folder, const fs::path& link) {
         fs::create_directories(folder / "a" / "b");
         // Relative targets resolve against the link's own folder: "a/hop" from folder(), then
         // "b/real" from folder()/a.
         fs::create_symlink("b/real", folder / "a" / "hop");
         fs::create_symlink("a/hop", link);
         return folder / "a" / "b" / "real";
       },
       true},
      {"dangling: the file is made where the link points",
       [](const fs::path& folder, const fs::path& link) {
         fs::create_symlink(folder / "later" / "notes", link);
         return folder / "later" / "notes";
       },
       false},
  };
  for (const LinkCase& c : cases) {
    SCOPED_TRACE(c.label);
    // Each case starts from an empty folder, so nothing from an earlier case counts.
    for (const auto& entry : fs::directory_iterator(folder())) fs::remove_all(entry.path());
    const fs::path target = c.make(folder(), notePath());
    if (c.targetExists) writeText(target, "from the target");
    note.clear();

    auto file = make(options(2.0));
    EXPECT_EQ(file->load().outcome,
              c.targetExists ? TOLMDataFile::Outcome::Loaded : TOLMDataFile::Outcome::Missing);
    EXPECT_EQ(note, c.targetExists ? "from the target" : "");
    note = "written through";
    ASSERT_TRUE(file->save().ok());
    // The save writes through to the target, and the link itself stays a link.
    EXPECT_TRUE(fs::is_symlink(notePath())) << "the link stays a link";
    EXPECT_EQ(readText(target), "written through");
    std::vector<std::string> beside;
    // The link's folder is searched for names starting with "notes.", where a temporary file or a
    // set-aside copy would be left.
    for (const auto& entry : fs::directory_iterator(notePath().parent_path())) {
      if (entry.path().filename().string().starts_with("notes.")) beside.push_back(entry.path().filename());
    }
    EXPECT_TRUE(beside.empty()) << "nothing left beside the link";
  }
}

TEST_F(DataFileTest, ALinkThatLoopsIsItselfSetAside) {
  // A link named notes that points to "notes" resolves to itself, so it can never be read.
  fs::create_symlink("notes", notePath());
  auto file = make(options(2.0));
  const TOLMDataFile::LoadResult loaded = file->load();
  ASSERT_EQ(loaded.outcome, TOLMDataFile::Outcome::SetAside) << loaded.notice;
  // What was set aside is the link itself, moved away unchanged.
  EXPECT_TRUE(fs::is_symlink(loaded.setAsidePath));
  note = "fresh";
  ASSERT_TRUE(file->save().ok());
  // The next save makes a regular file where the link was.
  EXPECT_FALSE(fs::is_symlink(notePath()));
  EXPECT_EQ(readText(notePath()), "fresh");
}

}  // namespace
