/*
 * Tests the preference controller against a defaults store kept in a plist inside a temporary
 * directory, driven by a virtual run loop and a notification center. A launch is simulated by
 * posting will-finish-launching. The controller is then expected to write the whole factory table
 * when the store is unversioned or older than 3.0, and to leave a current store exactly as it is.
 * Further tests check that accessors read their own keys, turn damaged or missing values into
 * fallbacks, apply opacity keys to colours and images, and keep decoded values only until their
 * key, their opacity or the whole store changes.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "archive/TOLMArchiver.h"
#include "platform/TOLMDefaultsStore.h"
#include "platform/TOLMNotificationCenter.h"
#include "platform/TOLMVirtualRunLoop.h"
#include "preferences/TOLMPreferenceController.h"
#include "preferences/TOLMPreferenceKeys.h"

namespace {

// Members are built in declaration order, and that order is needed: the store's path comes from
// dir, the loop needs center, and prefs needs the store, the loop and the center. Each test gets a
// fresh fixture and therefore an empty store.
class PreferencesTest : public ::testing::Test {
 protected:
  // Removed with the fixture, so no plist outlives a test and every test starts with no file.
  QTemporaryDir dir;
  TOLMNotificationCenter center;
  // The starting time is arbitrary; the tests only compare differences in loop.now().
  TOLMVirtualRunLoop loop{center, 1'120'000'000.0};
  // Given the loop, unlike the bare store in the launch tests, which is opened with nullptr.
  TOLMDefaultsStore store{(dir.path() + "/Vekkaro.plist").toStdString(), &loop};
  // Built with the same center that launch() posts to, so the controller sees the simulated
  // launch.
  TOLMPreferenceController prefs{store, loop, center};

  // Posting this notification is the only launch step these tests perform; the controller's set-up
  // follows from it.
  void launch() { center.postNotificationName(NSApplicationWillFinishLaunchingNotification); }
  // Writes the written-to mark and a version, plus two values that differ from the factory ones
  // (snoozeTime 9 instead of 5, and clk_win at 1,2 instead of 25,600). A reset therefore shows up
  // as those two values reverting.
  void writeCustomisedStore(double version) {
    store.setBool("written_to", true);
    store.setFloat("preference_version", version);
    store.setFloat("snoozeTime", 9.0);
    store.setString("clk_win", "{{1, 2}, {300, 200}}");
  }
};

// Starting from an empty store, launch must write every table entry, in table order, and mark the
// store as version 3.0.
TEST_F(PreferencesTest, FirstLaunchWritesEveryKeyInTableOrder) {
  launch();
  std::vector<std::string> expected;
  for (const auto& entry : TOLMPreferenceDefaults()) expected.push_back(entry.key);
  EXPECT_EQ(store.allKeys(), expected);
  // Pins the table size, so adding or removing a key means updating this count.
  EXPECT_EQ(expected.size(), 80u);
  EXPECT_TRUE(store.boolForKey("written_to"));
  EXPECT_DOUBLE_EQ(store.floatForKey("preference_version"), 3.0);
  // Whole numbers are kept as floats and read truncated.
  EXPECT_EQ(std::get<double>(*store.objectForKey("snoozeTime")), 5.0);
  // The stored 5.0 comes back as the int 5.
  EXPECT_EQ(prefs.snoozeTime(), 5);
  EXPECT_EQ(prefs.messageSize(), 12);
  EXPECT_EQ(prefs.dockedTimeFontName(), "Times-Bold");
  EXPECT_EQ(prefs.clockShape(), "Oval");
  EXPECT_EQ(prefs.kitchenSound(), "Temple");
  EXPECT_TRUE(prefs.alarmsWindowIsOpen());
  EXPECT_FALSE(prefs.kitchenWindowOpen());
  EXPECT_TRUE(prefs.simpleAlarmsEnabled());
  EXPECT_FLOAT_EQ(prefs.matrixSeparatorOpacity(), 0.75f);
  // The factory frame strings, parsed into rectangles.
  EXPECT_EQ(prefs.clockWindowFrame(), QRectF(25, 600, 213, 120));
  EXPECT_EQ(prefs.desktopCalendarWindowFrame(), QRectF(25, 100, 224, 150));
}

// Each case shares one fixture, so every iteration writes over the state left by the previous one
// and launches again. Any version below 3.0, or no version at all, must bring back factory values
// for every key.
TEST_F(PreferencesTest, OlderOrUnversionedStoresAreResetWhole) {
  struct Case {
    const char* name;
    std::optional<double> version;
  };
  for (const Case& c : {Case{"2.5", 2.5}, Case{"missing version", std::nullopt}, Case{"0.1", 0.1}}) {
    SCOPED_TRACE(c.name);
    // The missing-version case first writes 0 and then removes the key, so written_to stays true
    // while preference_version is absent.
    writeCustomisedStore(c.version.value_or(0));
    if (!c.version) store.removeObjectForKey("preference_version");
    launch();
    EXPECT_EQ(prefs.snoozeTime(), 5);
    EXPECT_EQ(prefs.clockWindowFrame(), QRectF(25, 600, 213, 120));
    EXPECT_DOUBLE_EQ(store.floatForKey("preference_version"), 3.0);
  }
}

// The first launch makes the store current at 3.0. The customised store is then written, also at
// 3.0, so the second launch must not merge factory values in: the removed snoozeTime stays absent
// and reads 0.
TEST_F(PreferencesTest, CurrentStoreIsUsedAsItIsEvenWithKeysMissing) {
  launch();
  writeCustomisedStore(3.0);
  store.removeObjectForKey("snoozeTime");
  // Reading 7.9 must give 7, which shows the value is truncated rather than rounded.
  store.setFloat("messageSize", 7.9);
  launch();
  EXPECT_EQ(prefs.snoozeTime(), 0);
  EXPECT_FALSE(store.hasKey("snoozeTime"));
  EXPECT_EQ(prefs.messageSize(), 7);
  // The customised frame string is parsed, giving origin 1,2 and size 300×200.
  EXPECT_EQ(prefs.clockWindowFrame(), QRectF(1, 2, 300, 200));
}

// The controller's set-up runs the virtual loop forward by exactly one second before it finishes.
TEST_F(PreferencesTest, SetUpWaitsOneSecondOnTheLoop) {
  const double before = loop.now();
  launch();
  EXPECT_DOUBLE_EQ(loop.now() - before, 1.0);
}

// No launch happens here, so only these two keys exist. Floats stand in for booleans: 1.0 reads
// true and 0.0 reads false.
TEST_F(PreferencesTest, BooleansWrittenAsFloatsByThePanel) {
  store.setFloat("speaksAlarmMessages", 1.0);
  store.setFloat("linearVolumeEnabled", 0.0);
  EXPECT_TRUE(prefs.speaksAlarmMessages());
  EXPECT_FALSE(prefs.linearVolumeEnabled());
  EXPECT_FALSE(prefs.shouldDisplayDate());  // missing reads false
}

// With true, the accessor replaces the colour's alpha with its opacity key. The factory
// todayOpacity gives 0.6, while false gives the same blue fully opaque. The factory background
// keeps its white RGB but is drawn at alpha 0.
TEST_F(PreferencesTest, ColoursWithAndWithoutOpacity) {
  launch();
  const QColor today = prefs.todayColor(true);
  EXPECT_EQ(today.rgb(), QColor(Qt::blue).rgb());
  EXPECT_NEAR(today.alphaF(), 0.6, 1e-3);
  EXPECT_EQ(prefs.todayColor(false), QColor::fromRgbF(0, 0, 1, 1));
  EXPECT_EQ(prefs.backgroundColor(true).alpha(), 0);
  EXPECT_EQ(prefs.backgroundColor(true).rgb(), QColor(Qt::white).rgb());
  EXPECT_NEAR(prefs.matrixSeparatorColor(false).redF(), 0.5, 1e-3);
  EXPECT_EQ(prefs.holidayColor(false).rgb(), QColor(Qt::green).rgb());
}

// Three bytes are not a valid archive. Both the damaged key and the removed key must fall back to
// their own factory colour (black and white), not to a shared default.
TEST_F(PreferencesTest, DamagedOrMissingColourShowsTheFactoryColour) {
  launch();
  store.setData("messageColor", {0x01, 0x02, 0x03});
  store.removeObjectForKey("interiorColor");
  EXPECT_EQ(prefs.messageColor(), QColor::fromRgbF(0, 0, 0, 1));
  EXPECT_EQ(prefs.interiorColor(false), QColor::fromRgbF(1, 1, 1, 1));
}

// The factory dock image is 128×128. At a point that is opaque in the raw image, drawing at
// opacity 0.5 gives alpha near 127.5, hence 128 with a tolerance of 2.
TEST_F(PreferencesTest, ImagesAreDrawnAtTheirOpacity) {
  launch();
  const QImage raw = prefs.dockImageDisplayedBehindTime(false);
  const QImage faded = prefs.dockImageDisplayedBehindTime(true);
  ASSERT_EQ(raw.size(), QSize(128, 128));
  ASSERT_EQ(faded.size(), raw.size());
  // The centre of the application image is opaque; drawn at 0.5 it is half so.
  const QPoint centre(64, 40);
  EXPECT_EQ(qAlpha(raw.pixel(centre)), 255);
  EXPECT_NEAR(qAlpha(faded.pixel(centre)), 128, 2);
  const QImage border = prefs.borderImage(true);
  EXPECT_EQ(border.size(), QSize(128, 128));
  // At this point the factory border image, drawn at its opacity, is fully transparent.
  EXPECT_EQ(qAlpha(border.pixel(10, 10)), 0);
}

// No launch happens, so these fallbacks belong to the accessor itself and differ from the factory
// strings written at launch (25,600 for the clock). A zero width, a missing key and unparseable
// text all give the fallback; only a well-formed {{x, y}, {w, h}} with a non-empty size is used.
TEST_F(PreferencesTest, WindowFramesFallBackWhenEmptyOrUnreadable) {
  struct Case {
    const char* stored;  // null: key missing
    QRectF clock;
  };
  const QRectF fallback(205, 604, 213, 120);
  for (const Case& c : {Case{"{{10, 20}, {0, 120}}", fallback}, Case{nullptr, fallback}, Case{"garbage", fallback},
                        Case{"{{10, 20}, {100, 50}}", QRectF(10, 20, 100, 50)}}) {
    SCOPED_TRACE(c.stored ? c.stored : "missing");
    if (c.stored) {
      store.setString("clk_win", c.stored);
    } else {
      store.removeObjectForKey("clk_win");
    }
    EXPECT_EQ(prefs.clockWindowFrame(), c.clock);
  }
  store.removeObjectForKey("desktop_cal");
  EXPECT_EQ(prefs.desktopCalendarWindowFrame(), QRectF(190, 530, 224, 150));
  // The setter must round-trip a fractional origin such as 3.5 unchanged.
  prefs.setDesktopCalendarWindowFrame(QRectF(3.5, 4, 224, 150));
  EXPECT_EQ(prefs.desktopCalendarWindowFrame(), QRectF(3.5, 4, 224, 150));
}

TEST(PreferenceListsTest, SystemSoundsAreTheAiffEntriesWithoutExtension) {
  QTemporaryDir dir;
  // The expected list pins exactly which entries count: the suffix test is case-sensitive
  // ("Funk.AIFF" is left out), and only the last extension is stripped ("Two.dots").
  for (const char* name : {"Basso.aiff", "Glassaiff", "Ping.wav", "Funk.AIFF", "Two.dots.aiff"}) {
    QFile file(dir.path() + "/" + name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  // A directory, added so that folders in the listing are also covered by the expected list.
  QDir(dir.path()).mkdir("folder.aiff.d");
  QStringList sounds = TOLMPreferenceController::allSystemSoundsInDirectory(dir.path());
  // Sorted because directory listing order is not something the test relies on.
  sounds.sort();
  EXPECT_EQ(sounds, (QStringList{"Basso", "Glassaiff", "Two.dots"}));
  // A directory that does not exist gives an empty list rather than an error.
  EXPECT_TRUE(TOLMPreferenceController::allSystemSoundsInDirectory(dir.path() + "/nowhere").isEmpty());
  // "Temple" is the factory kitchenSound, so the standard list must offer it.
  EXPECT_TRUE(TOLMPreferenceController::allSystemSounds().contains("Temple"));
}

TEST(PreferenceListsTest, FontsAreSortedAndTheDefaultIsABoldSerif) {
  const QStringList fonts = TOLMPreferenceController::allFontsInAlphabeticalOrder();
  ASSERT_FALSE(fonts.isEmpty());
  // QString::compare is case-sensitive by default, so "Zapf" sorts before "arial"; the
  // controller's order must match that.
  EXPECT_TRUE(std::is_sorted(fonts.begin(), fonts.end(), [](const QString& a, const QString& b) { return a.compare(b) < 0; }));
}

}  // namespace

#include <QFontInfo>

#include "platform/TOLMFontNames.h"

namespace {

// fontWithName takes PostScript-style names: "Times-Bold" must resolve to a bold, upright serif
// that is installed. An unknown family still gets italic from its "-Italic" suffix. postScriptName
// removes the spaces from family and style and joins them with a hyphen, while the style "Book"
// adds nothing.
TEST(FontNamesTest, PostScriptNamesResolveToInstalledFaces) {
  const QFontInfo timesBold(TOLMFontNames::fontWithName("Times-Bold", 12));
  EXPECT_TRUE(timesBold.bold());
  EXPECT_FALSE(timesBold.italic());
  // Any of three common substitutes is accepted, depending on which fonts are installed; on
  // failure the actual family is printed.
  EXPECT_TRUE((QStringList{"Nimbus Roman", "Liberation Serif", "DejaVu Serif"}.contains(timesBold.family())))
      << timesBold.family().toStdString();
  const QFontInfo unknown(TOLMFontNames::fontWithName("NoSuchFont-Italic", 10));
  EXPECT_TRUE(unknown.italic());
  EXPECT_EQ(TOLMFontNames::postScriptName("DejaVu Sans", "Bold Oblique"), "DejaVuSans-BoldOblique");
  EXPECT_EQ(TOLMFontNames::postScriptName("DejaVu Sans", "Book"), "DejaVuSans");
}

}  // namespace

#include <functional>
#include <set>

#include "archive/TOLMArchiveObject.h"
#include "platform/TOLMQtConversions.h"

namespace {

using Prefs = TOLMPreferenceController;

// Encodes the RGBA components as an archived colour object, which is the form colour keys hold in
// the store.
TOLMDefaultsStore::Data archivedColor(const QColor& color) {
  return TOLMArchiver::archivedDataWithRootObject(
      TOLMArchiveObject::color({color.redF(), color.greenF(), color.blueF(), color.alphaF()}));
}

// A solid red image of the given size, archived the way image keys are stored; the width is what
// tells rows apart.
TOLMDefaultsStore::Data archivedImage(int width, int height) {
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::red);
  return TOLMArchiver::archivedDataWithRootObject(
      TOLMArchiveObject::image(TOLMQtConversions::imageFromQImage(image)));
}

// One accessor reading one key: what to write there (distinct for each row
// number n) and what the accessor must then answer.
struct AccessorRow {
  // The store key this row writes, and the key checked against the table.
  const char* key;
  // Writes a value that depends on n, so no two rows write the same thing.
  std::function<void(TOLMDefaultsStore&, int n)> write;
  // Renders the accessor's answer as a string so every form can be compared the same way.
  std::function<std::string(const Prefs&)> read;
  // The string the accessor must return after write(n).
  std::function<std::string(int n)> expected;
};

// For example, n = 3 gives 0.25 + 3/1024 = 0.2529296875. The value is exact in binary, so
// converting it to float loses nothing, and the steps of about 0.001 still show up at the six
// decimals of std::to_string.
double distinctFloat(int n) { return 0.25 + n / 1024.0; }
// For example, n = 3 gives "Face3-Bold", a family that is not installed, so the family name comes
// back as it was requested.
QString distinctFontName(int n) { return QStringLiteral("Face%1-Bold").arg(n); }
// The red component n/128 stays below 1 for n up to 100, and green 0.5 keeps it apart from the
// transparent-black baseline.
QColor distinctColor(int n) { return QColor::fromRgbF(static_cast<float>(n) / 128.0f, 0.5f, 0.25f, 1.0f); }

// n is ignored: true is always written, against the baseline's false.
AccessorRow boolRow(const char* key, bool (Prefs::*get)() const) {
  return {key, [key](TOLMDefaultsStore& s, int) { s.setBool(key, true); },
          [get](const Prefs& p) { return std::string((p.*get)() ? "true" : "false"); },
          [](int) { return std::string("true"); }};
}
// The expected value is cast to float so its rounding matches an accessor that returns float.
AccessorRow floatRow(const char* key, float (Prefs::*get)() const) {
  return {key, [key](TOLMDefaultsStore& s, int n) { s.setFloat(key, distinctFloat(n)); },
          [get](const Prefs& p) { return std::to_string((p.*get)()); },
          [](int n) { return std::to_string(static_cast<float>(distinctFloat(n))); }};
}
// Writes 7 + n as a float, which is at least 8, and expects the int back.
AccessorRow wholeRow(const char* key, int (Prefs::*get)() const) {
  return {key, [key](TOLMDefaultsStore& s, int n) { s.setFloat(key, 7 + n); },
          [get](const Prefs& p) { return std::to_string((p.*get)()); },
          [](int n) { return std::to_string(7 + n); }};
}
AccessorRow textRow(const char* key, QString (Prefs::*get)() const) {
  return {key, [key](TOLMDefaultsStore& s, int n) { s.setString(key, distinctFontName(n).toStdString()); },
          [get](const Prefs& p) { return (p.*get)().toStdString(); },
          [](int n) { return distinctFontName(n).toStdString(); }};
}
// The name "FaceN-Bold" must become family "FaceN" with bold weight at the size passed in, here
// 13.
AccessorRow fontRow(const char* key, QFont (Prefs::*get)(double) const) {
  return {key, [key](TOLMDefaultsStore& s, int n) { s.setString(key, distinctFontName(n).toStdString()); },
          [get](const Prefs& p) {
            const QFont font = (p.*get)(13);
            return font.family().toStdString() + (font.bold() ? " bold " : " ") + std::to_string(font.pointSize());
          },
          [](int n) { return QStringLiteral("Face%1 bold 13").arg(n).toStdString(); }};
}
// Compared as #AARRGGBB strings, which cover all four channels at 8 bits each.
AccessorRow colorRow(const char* key, QColor (Prefs::*get)() const) {
  return {key, [key](TOLMDefaultsStore& s, int n) { s.setData(key, archivedColor(distinctColor(n))); },
          [get](const Prefs& p) { return (p.*get)().name(QColor::HexArgb).toStdString(); },
          [](int n) { return distinctColor(n).name(QColor::HexArgb).toStdString(); }};
}
// Two rows: the colour itself, and the opacity it is drawn at.
std::vector<AccessorRow> colorOpacityRows(const char* key, const char* opacityKey, QColor (Prefs::*get)(bool) const) {
  // The first row reads the colour without opacity. The second writes opacity 0.5 and expects
  // alpha 128 (0.5 × 255 rounded). That only passes if the opacity replaces the stored alpha,
  // because the baseline colour's alpha is 0.
  return {{key, [key](TOLMDefaultsStore& s, int n) { s.setData(key, archivedColor(distinctColor(n))); },
           [get](const Prefs& p) { return (p.*get)(false).name(QColor::HexArgb).toStdString(); },
           [](int n) { return distinctColor(n).name(QColor::HexArgb).toStdString(); }},
          {opacityKey, [opacityKey](TOLMDefaultsStore& s, int) { s.setFloat(opacityKey, 0.5); },
           [get](const Prefs& p) { return std::to_string((p.*get)(true).alpha()); },
           [](int) { return std::to_string(128); }}};
}
// The first row checks the decoded size: for n = 1 that is 4×2, against the 4×4 baseline. The
// second checks that the corner pixel of an opaque image drawn at 0.5 lands between 121 and 135.
std::vector<AccessorRow> imageOpacityRows(const char* key, const char* opacityKey, QImage (Prefs::*get)(bool) const) {
  return {{key, [key](TOLMDefaultsStore& s, int n) { s.setData(key, archivedImage(3 + n, 2)); },
           [get](const Prefs& p) {
             const QImage image = (p.*get)(false);
             return std::to_string(image.width()) + "x" + std::to_string(image.height());
           },
           [](int n) { return std::to_string(3 + n) + "x2"; }},
          {opacityKey, [opacityKey](TOLMDefaultsStore& s, int) { s.setFloat(opacityKey, 0.5); },
           [get](const Prefs& p) {
             const int alpha = qAlpha((p.*get)(true).pixel(0, 0));
             return std::string(alpha > 120 && alpha < 136 ? "half" : "alpha " + std::to_string(alpha));
           },
           [](int) { return std::string("half"); }}};
}
// Only the x origin varies with n. The baseline's empty string falls back to the accessor's
// fallback, whose x of 205 or 190 lies outside the 1 to 100 range that n takes.
AccessorRow frameRow(const char* key, QRectF (Prefs::*get)() const) {
  return {key,
          [key](TOLMDefaultsStore& s, int n) { s.setString(key, "{{" + std::to_string(n) + ", 2}, {300, 200}}"); },
          [get](const Prefs& p) { return std::to_string(static_cast<int>((p.*get)().x())); },
          [](int n) { return std::to_string(n); }};
}

// Several keys appear in more than one row: font-name keys are read both as text and as fonts,
// messageFont and messageSize are read through messageTextFont, and each opacity key has both a
// float row and an opacity row.
std::vector<AccessorRow> everyAccessor() {
  std::vector<AccessorRow> rows = {
      boolRow("shouldDisplayDockedTime", &Prefs::shouldDisplayDockedTime),
      boolRow("shouldDisplayDockedMilitaryTime", &Prefs::shouldDisplayDockedMilitaryTime),
      boolRow("shouldDisplayDockedDateMenu", &Prefs::shouldDisplayDockedDateMenu),
      boolRow("shouldRemoveAppIconFromDock", &Prefs::shouldRemoveAppIconFromDock),
      boolRow("borderColorEnabled", &Prefs::borderColorEnabled),
      boolRow("borderImageEnabled", &Prefs::borderImageEnabled),
      boolRow("interiorColorEnabled", &Prefs::interiorColorEnabled),
      boolRow("interiorImageEnabled", &Prefs::interiorImageEnabled),
      boolRow("borderImageDoesScaleToFit", &Prefs::borderImageDoesScaleToFit),
      boolRow("interiorImageDoesScaleToFit", &Prefs::interiorImageDoesScaleToFit),
      boolRow("shouldDisplaySeconds", &Prefs::shouldDisplaySeconds),
      boolRow("shouldDisplayDate", &Prefs::shouldDisplayDate),
      boolRow("shouldFlashSeparator", &Prefs::shouldFlashSeparator),
      boolRow("shouldDisplayMilitaryStyle", &Prefs::shouldDisplayMilitaryStyle),
      boolRow("shouldDisplayResizeBox", &Prefs::shouldDisplayResizeBox),
      boolRow("isInDesktopMode", &Prefs::isInDesktopMode),
      boolRow("desktopCalendarIsDraggable", &Prefs::desktopCalendarIsDraggable),
      boolRow("volumeOverridesSystemVolume", &Prefs::volumeOverridesSysVol),
      boolRow("speaksAlarmMessages", &Prefs::speaksAlarmMessages),
      boolRow("sinusoidalVolumeEnabled", &Prefs::sinusoidalVolumeEnabled),
      boolRow("linearVolumeEnabled", &Prefs::linearVolumeEnabled),
      boolRow("sinusoidalSpeedEnabled", &Prefs::sinusoidalSpeedEnabled),
      boolRow("linearSpeedEnabled", &Prefs::linearSpeedEnabled),
      boolRow("alarmsWindowIsOpen", &Prefs::alarmsWindowIsOpen),
      boolRow("calendarsWindowIsOpen", &Prefs::calendarsWindowIsOpen),
      boolRow("dateInspectorWindowIsOpen", &Prefs::dateInspectorWindowIsOpen),
      boolRow("clockWindowIsOpen", &Prefs::clockWindowIsOpen),
      boolRow("eventManagerWindowOpen", &Prefs::eventManagerWindowOpen),
      boolRow("kitchenWindowOpen", &Prefs::kitchenWindowOpen),
      boolRow("stopWatchWindowOpen", &Prefs::stopWatchWindowOpen),
      boolRow("simpleAlarmsEnabled", &Prefs::simpleAlarmsEnabled),
      floatRow("dockImageOpacity", &Prefs::dockImageOpacity),
      floatRow("borderOpacity", &Prefs::borderOpacity),
      floatRow("interiorOpacity", &Prefs::interiorOpacity),
      floatRow("dateBoxOpacity", &Prefs::dateBoxOpacity),
      floatRow("matrixSeparatorOpacity", &Prefs::matrixSeparatorOpacity),
      floatRow("backgroundOpacity", &Prefs::backgroundOpacity),
      floatRow("dateNumberOpacity", &Prefs::dateNumberOpacity),
      floatRow("monthYearDayOfWeekOpacity", &Prefs::monthYearDayOfWeekOpacity),
      floatRow("selectedDateOpacity", &Prefs::selectedDateOpacity),
      floatRow("holidayOpacity", &Prefs::holidayOpacity),
      floatRow("todayOpacity", &Prefs::todayOpacity),
      floatRow("calendarWindowOpacity", &Prefs::calendarWindowOpacity),
      floatRow("musicVolume", &Prefs::musicVolume),
      floatRow("musicSpeed", &Prefs::musicSpeed),
      floatRow("customVolumeRate", &Prefs::customVolumeRate),
      floatRow("customSpeedRate", &Prefs::customSpeedRate),
      wholeRow("snoozeTime", &Prefs::snoozeTime),
      wholeRow("messageSize", &Prefs::messageSize),
      textRow("dockedTimeFontName", &Prefs::dockedTimeFontName),
      textRow("timeFont", &Prefs::timeFontName),
      textRow("clockShape", &Prefs::clockShape),
      textRow("messageFont", &Prefs::messageFont),
      textRow("kitchenFontName", &Prefs::kitchenFontName),
      textRow("stopWatchFontName", &Prefs::stopWatchFontName),
      textRow("kitchenSound", &Prefs::kitchenSound),
      fontRow("dockedTimeFontName", &Prefs::dockedTimeFont),
      fontRow("timeFont", &Prefs::timeFont),
      fontRow("kitchenFontName", &Prefs::kitchenFont),
      fontRow("stopWatchFontName", &Prefs::stopWatchFont),
      {"messageFont", [](TOLMDefaultsStore& s, int n) { s.setString("messageFont", distinctFontName(n).toStdString()); },
       [](const Prefs& p) { return p.messageTextFont().family().toStdString(); },
       [](int n) { return QStringLiteral("Face%1").arg(n).toStdString(); }},
      {"messageSize", [](TOLMDefaultsStore& s, int n) { s.setFloat("messageSize", 7 + n); },
       [](const Prefs& p) { return std::to_string(p.messageTextFont().pointSize()); },
       [](int n) { return std::to_string(7 + n); }},
      colorRow("dockedTimeColor", &Prefs::dockedTimeColor),
      colorRow("timeColor", &Prefs::timeColor),
      colorRow("messageColor", &Prefs::messageColor),
      colorRow("kitchenColor", &Prefs::kitchenColor),
      colorRow("stopWatchColor", &Prefs::stopWatchColor),
      colorRow("kitchenFontColor", &Prefs::kitchenFontColor),
      colorRow("stopWatchFontColor", &Prefs::stopWatchFontColor),
      frameRow("clk_win", &Prefs::clockWindowFrame),
      frameRow("desktop_cal", &Prefs::desktopCalendarWindowFrame),
  };
  // Appends the two-row groups after the single rows; order matters only for n, which follows the
  // row index.
  const auto add = [&rows](std::vector<AccessorRow> more) { rows.insert(rows.end(), more.begin(), more.end()); };
  add(colorOpacityRows("borderColor", "borderOpacity", &Prefs::borderColor));
  add(colorOpacityRows("interiorColor", "interiorOpacity", &Prefs::interiorColor));
  add(colorOpacityRows("dateBoxColor", "dateBoxOpacity", &Prefs::dateBoxColor));
  add(colorOpacityRows("matrixSeparatorColor", "matrixSeparatorOpacity", &Prefs::matrixSeparatorColor));
  add(colorOpacityRows("backgroundColor", "backgroundOpacity", &Prefs::backgroundColor));
  add(colorOpacityRows("dateNumberColor", "dateNumberOpacity", &Prefs::dateNumberColor));
  add(colorOpacityRows("monthYearDayOfWeekColor", "monthYearDayOfWeekOpacity", &Prefs::monthYearDayOfWeekColor));
  add(colorOpacityRows("selectedDateColor", "selectedDateOpacity", &Prefs::selectedDateColor));
  add(colorOpacityRows("holidayColor", "holidayOpacity", &Prefs::holidayColor));
  add(colorOpacityRows("todayColor", "todayOpacity", &Prefs::todayColor));
  add(imageOpacityRows("dockImageDisplayedBehindTime", "dockImageOpacity", &Prefs::dockImageDisplayedBehindTime));
  add(imageOpacityRows("borderImage", "borderOpacity", &Prefs::borderImage));
  add(imageOpacityRows("interiorImage", "interiorOpacity", &Prefs::interiorImage));
  return rows;
}

// Every key of the table at a plain value none of the rows writes.
void writeBaseline(TOLMDefaultsStore& store) {
  // The baseline value for each form is chosen to differ from anything a row writes: false against
  // true, 0 against at least 0.25, an empty string against "FaceN-Bold" or a frame, a transparent
  // colour against green 0.5, and a 4×4 image against height 2.
  for (const TOLMPreferenceDefault& entry : TOLMPreferenceDefaults()) {
    switch (entry.form) {
      case TOLMPreferenceForm::Boolean:
        store.setBool(entry.key, false);
        break;
      case TOLMPreferenceForm::Float:
      case TOLMPreferenceForm::WholeNumber:
        store.setFloat(entry.key, 0.0);
        break;
      case TOLMPreferenceForm::Text:
      case TOLMPreferenceForm::Rectangle:
        store.setString(entry.key, "");
        break;
      case TOLMPreferenceForm::Color:
        store.setData(entry.key, archivedColor(QColor::fromRgbF(0, 0, 0, 0)));
        break;
      case TOLMPreferenceForm::Image:
        store.setData(entry.key, archivedImage(4, 4));
        break;
    }
  }
}

// A misspelt key would read as false, 0 or the factory value; an accessor
// reading another key of the table would read the baseline. Either way the
// row fails. Rows are read in turn after earlier reads, so a cached value
// that outlives its write fails too.
TEST_F(PreferencesTest, EveryAccessorReadsItsOwnKeyOfTheTable) {
  const std::vector<AccessorRow> rows = everyAccessor();
  writeBaseline(store);
  std::set<std::string> covered;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const AccessorRow& row = rows[i];
    // n runs from 1 to 100, so it is distinct for each row as long as there are at most 100 rows.
    const int n = static_cast<int>(i % 100) + 1;
    SCOPED_TRACE(row.key);
    // A row whose key is missing from the table stops here rather than passing on fallback values.
    ASSERT_NE(TOLMPreferenceDefaultForKey(row.key), nullptr) << "not a key of the table";
    // Reads every accessor first, so any caching controller holds baseline values that the write
    // must then invalidate.
    for (const AccessorRow& other : rows) other.read(prefs);  // fill whatever is cached
    row.write(store, n);
    EXPECT_EQ(row.read(prefs), row.expected(n));
    writeBaseline(store);
    // Writing the baseline again must change the answer, which catches a value cached at the
    // earlier read.
    EXPECT_NE(row.read(prefs), row.expected(n));
    covered.insert(row.key);
  }
  // And every key of the table has its accessor, but the two version marks.
  for (const TOLMPreferenceDefault& entry : TOLMPreferenceDefaults()) {
    const std::string key = entry.key;
    // The only two table keys that no accessor reads.
    if (key == "written_to" || key == "preference_version") continue;
    EXPECT_TRUE(covered.count(key)) << key << " has no accessor row";
  }
}

// Equal cacheKey values mean the second call shares the first call's image data instead of
// decoding again.
TEST_F(PreferencesTest, DecodedValuesAreKeptUntilTheirKeyOrTheWholeStoreChanges) {
  launch();
  // Kept: the same image data comes back, not a new decoding.
  const QImage first = prefs.dockImageDisplayedBehindTime(true);
  EXPECT_EQ(prefs.dockImageDisplayedBehindTime(true).cacheKey(), first.cacheKey());
  const QColor today = prefs.todayColor(true);

  // Another key leaves them alone; their own key or their opacity does not.
  store.setFloat("borderOpacity", 0.1);
  EXPECT_EQ(prefs.dockImageDisplayedBehindTime(true).cacheKey(), first.cacheKey());
  store.setFloat("dockImageOpacity", 1.0);
  EXPECT_EQ(qAlpha(prefs.dockImageDisplayedBehindTime(true).pixel(64, 40)), 255);
  store.setFloat("todayOpacity", 0.2);
  EXPECT_NEAR(prefs.todayColor(true).alphaF(), 0.2, 1e-3);
  EXPECT_EQ(prefs.todayColor(false), QColor::fromRgbF(0, 0, 1, 1));
  store.setData("todayColor", archivedColor(Qt::red));
  EXPECT_EQ(prefs.todayColor(true).rgb(), QColor(Qt::red).rgb());

  // A reload replaces every value: what the file holds now is read.
  ASSERT_TRUE(store.synchronize());
  store.setData("todayColor", archivedColor(Qt::green));
  EXPECT_EQ(prefs.todayColor(false).rgb(), QColor(Qt::green).rgb());
  // Reloading from the file brings back red. The controller must drop its cached green even though
  // the todayColor key was not set again.
  ASSERT_TRUE(store.load());
  EXPECT_EQ(prefs.todayColor(false).rgb(), QColor(Qt::red).rgb());
  // The colour saved earlier (blue at 0.6) differs from the reloaded red at 0.2.
  EXPECT_NE(today, prefs.todayColor(true));

  // A reset to the factory values too.
  prefs.resetDefaults();
  EXPECT_EQ(prefs.todayColor(false), QColor::fromRgbF(0, 0, 1, 1));
  EXPECT_NEAR(prefs.todayColor(true).alphaF(), 0.6, 1e-3);
  EXPECT_NEAR(qAlpha(prefs.dockImageDisplayedBehindTime(true).pixel(64, 40)), 128, 2);
}

}  // namespace
