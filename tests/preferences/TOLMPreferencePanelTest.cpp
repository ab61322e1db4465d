// The preferences panel over a real store: what each control writes, which
// set-up it has performed, what the panel shows, and its keyboard access.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFontDatabase>
#include <QPushButton>
#include <QFile>
#include <QLabel>
#include <QAbstractItemView>
#include <QLineEdit>
#include <QPalette>
#include <QSet>
#include <QStyleHints>
#include <QTabWidget>
#include <QTemporaryFile>
#include <QUrl>
#include <algorithm>
#include <set>
#include <variant>

#include "archive/TOLMUnarchiver.h"
#include "platform/TOLMCellMatrix.h"
#include "platform/TOLMFontNames.h"
#include "preferences/TOLMFloatSlider.h"
#include "preferences/TOLMPreferencePanel.h"
#include "preferences/TOLMPreferencePanelController.h"
#include "preferences/TOLMPreferenceSetUpList.h"
#include "preferences/TOLMPreferencePanelTestSupport.h"
#include "preferences/TOLMSystemSounds.h"
#include "support/TOLMPreferencesFixture.h"
#include "support/TOLMTabChain.h"

namespace {

using namespace TOLMUserActions;

// Every colour case chooses this one colour, and expectStored compares the unarchived value with
// it using QColor equality, so the stored colour must come back with the same channels it was
// chosen with.
const QColor kChosen = QColor::fromRgbF(0.2f, 0.4f, 0.6f);

// The fill has one differing pixel at (3, 5), so an image that comes back mirrored or shifted
// compares unequal, as a uniform fill would not. Each call builds an equal image, so a case's
// expected value and the image it drops can be made separately.
QImage sampleImage() {
  QImage image(24, 16, QImage::Format_ARGB32);
  image.fill(QColor(200, 40, 90));
  image.setPixelColor(3, 5, QColor(10, 220, 30));
  return image;
}

// The pop-up's title after the change, whatever the list holds.
struct SelectedTitle {};
using Expected = std::variant<double, std::string, QColor, QImage, SelectedTitle>;

// Yields a null QImage when unarchiving fails or the object holds no image, so a comparison with
// the sample fails instead of reading a missing value. The conversion to ARGB32 matters because
// QImage equality also requires the same format.
QImage decodedImage(const TOLMDefaultsStore::Data& data) {
  auto object = TOLMUnarchiver::unarchiveObjectWithData(data);
  if (!object || !object.value().imageValue()) return {};
  return TOLMQtConversions::qImageFromImage(*object.value().imageValue()).convertToFormat(QImage::Format_ARGB32);
}

// Returns nullopt when the data is not an archived colour; comparing that with a QColor then fails
// the expectation rather than the helper.
std::optional<QColor> decodedColor(const TOLMDefaultsStore::Data& data) {
  auto object = TOLMUnarchiver::unarchiveObjectWithData(data);
  if (!object || !object.value().colorValue()) return std::nullopt;
  return TOLMQtConversions::qColorFromColor(*object.value().colorValue());
}

// Item texts in list order, from index 0 up to count - 1; an empty pop-up gives an empty list.
QStringList itemsOf(const QComboBox* popUp) {
  QStringList items;
  for (int i = 0; i < popUp->count(); ++i) items << popUp->itemText(i);
  return items;
}

// Each test gets a fresh panel and controller wired to a recording set-up list, plus a log of
// every key the store reports written.
class PreferencePanelTest : public TOLMPreferencesFixture {
 protected:
  // The recorder is added to the list before the interface is first filled. The observer is
  // registered last, so writes made while setting up never reach `written`.
  PreferencePanelTest() {
    setUps.add(recorder);
    controller.setUpStupidIBStuff();
    controller.updateInterfaceFromDefaults();
    // A null key pointer is skipped, so `written` holds only named keys, in write order, with
    // repeats kept.
    writesObserver = store.addChangeObserver([this](const std::string* key) {
      if (key) written.push_back(*key);
    });
  }
  // The observer's lambda captures this, so it is removed before the fixture's own members go
  // away.
  ~PreferencePanelTest() override { store.removeChangeObserver(writesObserver); }

  // Clears both logs so the next action is judged only by its own writes and steps.
  void forget() {
    written.clear();
    recorder.steps.clear();
  }
  template <class T>
  T* control(const char* name) {
    T* found = panel.outlet<T>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  // Dispatches on which alternative `expected` holds. Numbers are compared exactly, so 0.37 must
  // be stored as the same double that was set. Colours and images must be stored as archived data
  // and are decoded before comparing.
  void expectStored(const char* key, const Expected& expected, const QComboBox* popUp = nullptr) {
    SCOPED_TRACE(key);
    const auto value = store.objectForKey(key);
    // ASSERT inside this void helper ends only the helper, not the calling test, so the remaining
    // cases still run.
    ASSERT_TRUE(value.has_value());
    if (const auto* number = std::get_if<double>(&expected)) {
      ASSERT_TRUE(std::holds_alternative<double>(*value)) << "stored as a float number";
      EXPECT_EQ(std::get<double>(*value), *number);
    } else if (const auto* text = std::get_if<std::string>(&expected)) {
      ASSERT_TRUE(std::holds_alternative<std::string>(*value));
      EXPECT_EQ(std::get<std::string>(*value), *text);
    } else if (std::holds_alternative<SelectedTitle>(expected)) {
      ASSERT_TRUE(popUp);
      ASSERT_TRUE(std::holds_alternative<std::string>(*value));
      // Requires a non-empty title, so an empty stored string cannot match a pop-up that shows
      // nothing.
      EXPECT_FALSE(popUp->currentText().isEmpty());
      EXPECT_EQ(std::get<std::string>(*value), popUp->currentText().toStdString());
    } else if (const auto* color = std::get_if<QColor>(&expected)) {
      ASSERT_TRUE(std::holds_alternative<TOLMDefaultsStore::Data>(*value)) << "stored archived";
      EXPECT_EQ(decodedColor(std::get<TOLMDefaultsStore::Data>(*value)), *color);
    } else if (const auto* image = std::get_if<QImage>(&expected)) {
      ASSERT_TRUE(std::holds_alternative<TOLMDefaultsStore::Data>(*value)) << "stored archived";
      EXPECT_EQ(decodedImage(std::get<TOLMDefaultsStore::Data>(*value)), image->convertToFormat(QImage::Format_ARGB32));
    }
  }

  // Set-up steps the controller performs run through this list, which holds the recorder.
  TOLMPreferenceSetUpList setUps;
  // Its `steps` lists, in order, the set-up names performed since the last forget().
  TOLMRecordingSetUp recorder;
  TOLMPreferencePanel panel;
  // Declared after setUps and panel, so both already exist when the controller is built with
  // references to them.
  TOLMPreferencePanelController controller{prefs, panel, setUps};
  std::vector<std::string> written;
  // Handle returned by addChangeObserver, kept so the destructor can remove the same observer.
  std::uint64_t writesObserver = 0;
};

// Every control of the panel, changed as a user changes it from the factory
// settings: it writes exactly its key or keys in their stored form, and has
// exactly its set-up performed once (none for what is read at the next
// launch or when an editor opens).
TEST_F(PreferencePanelTest, EachControlWritesItsKeysAndPerformsItsSetUpOnce) {
  using Act = std::function<void()>;
  // One row per outlet: the action a user takes, the keys it must write in write order with their
  // stored values, and the single set-up step it must cause.
  struct Case {
    const char* outlet;
    Act act;
    std::vector<std::pair<const char*, Expected>> writes;
    const char* step;  // null: none
  };
  // Each factory returns an action that looks the control up only when it runs, so a missing
  // outlet fails inside its own traced case.
  auto check = [this](const char* outlet) { return [this, outlet] { control<QCheckBox>(outlet)->click(); }; };
  auto color = [this](const char* outlet) {
    return [this, outlet] { chooseColor(control<TOLMColorWell>(outlet), kChosen); };
  };
  auto image = [this](const char* outlet) {
    return [this, outlet] { ASSERT_TRUE(dropImage(control<TOLMImageWell>(outlet), sampleImage())); };
  };
  // Sets the slider's value directly, so the controller must react to a programmatic change as it
  // does to a drag.
  auto slide = [this](const char* outlet, double value) {
    return [this, outlet, value] { control<TOLMFloatSlider>(outlet)->setFloatValue(value); };
  };
  auto pick = [this](const char* outlet) { return [this, outlet] { pickAnotherItem(control<QComboBox>(outlet)); }; };
  // Clicks the given row of the matrix; row 0 is the first cell.
  auto cell = [this](const char* outlet, int row) {
    return [this, outlet, row] { clickCell(control<TOLMCellMatrix>(outlet), row); };
  };

  // Booleans are expected as floats 0.0 or 1.0, and each is the value one click yields from the
  // factory setting. For example, shouldDisplayDockedTime expecting 0.0 means it starts checked.
  // Outlet and key may differ, as with shouldDisplayDockDateMenu writing
  // shouldDisplayDockedDateMenu or customVolume writing customVolumeRate. Two-key rows list their
  // keys in the order they are written.
  const std::vector<Case> cases = {
      // Tray icon
      {"shouldDisplayDockedTime", check("shouldDisplayDockedTime"), {{"shouldDisplayDockedTime", 0.0}}, "setUpController"},
      {"shouldDisplayDockedMilitaryTime", check("shouldDisplayDockedMilitaryTime"),
       {{"shouldDisplayDockedMilitaryTime", 1.0}}, "setUpController"},
      {"shouldDisplayDockDateMenu", check("shouldDisplayDockDateMenu"), {{"shouldDisplayDockedDateMenu", 0.0}},
       "setUpController"},
      {"shouldRemoveAppIconFromDock", check("shouldRemoveAppIconFromDock"), {{"shouldRemoveAppIconFromDock", 1.0}},
       nullptr},
      {"dockedTimeColor", color("dockedTimeColor"), {{"dockedTimeColor", kChosen}}, "setUpController"},
      {"dockedTimeFontName", pick("dockedTimeFontName"), {{"dockedTimeFontName", SelectedTitle{}}}, "setUpController"},
      {"dockImageDisplayedBehindTime", image("dockImageDisplayedBehindTime"),
       {{"dockImageDisplayedBehindTime", sampleImage()}}, "setUpController"},
      {"dockImageOpacity", slide("dockImageOpacity", 0.37), {{"dockImageOpacity", 0.37}}, "setUpController"},
      // Desktop clock
      {"borderImage", image("borderImage"), {{"borderImage", sampleImage()}}, "setUpClock"},
      {"borderColor", color("borderColor"), {{"borderColor", kChosen}}, "setUpClock"},
      {"interiorImage", image("interiorImage"), {{"interiorImage", sampleImage()}}, "setUpClock"},
      {"interiorColor", color("interiorColor"), {{"interiorColor", kChosen}}, "setUpClock"},
      {"borderImageVsColor", cell("borderImageVsColor", 0), {{"borderImageEnabled", 1.0}, {"borderColorEnabled", 0.0}},
       "setUpClock"},
      {"interiorImageVsColor", cell("interiorImageVsColor", 0),
       {{"interiorImageEnabled", 1.0}, {"interiorColorEnabled", 0.0}}, "setUpClock"},
      {"borderImageDisplayType", cell("borderImageDisplayType", 1), {{"borderImageDoesScaleToFit", 0.0}}, "setUpClock"},
      {"interiorImageDisplayType", cell("interiorImageDisplayType", 1), {{"interiorImageDoesScaleToFit", 0.0}},
       "setUpClock"},
      {"borderOpacity", slide("borderOpacity", 0.37), {{"borderOpacity", 0.37}}, "setUpClock"},
      {"interiorOpacity", slide("interiorOpacity", 0.37), {{"interiorOpacity", 0.37}}, "setUpClock"},
      {"shouldDisplaySeconds", check("shouldDisplaySeconds"), {{"shouldDisplaySeconds", 0.0}}, "setUpClock"},
      {"shouldDisplayDate", check("shouldDisplayDate"), {{"shouldDisplayDate", 0.0}}, "setUpClock"},
      {"shouldFlashSeparator", check("shouldFlashSeparator"), {{"shouldFlashSeparator", 1.0}}, "setUpClock"},
      {"shouldDisplayMilitaryStyle", check("shouldDisplayMilitaryStyle"), {{"shouldDisplayMilitaryStyle", 1.0}},
       "setUpClock"},
      {"shouldDisplayResizeBox", check("shouldDisplayResizeBox"), {{"shouldDisplayResizeBox", 1.0}}, "setUpClock"},
      {"timeColor", color("timeColor"), {{"timeColor", kChosen}}, "setUpClock"},
      {"timeFont", pick("timeFont"), {{"timeFont", SelectedTitle{}}}, "setUpClock"},
      {"clockShape", pick("clockShape"), {{"clockShape", std::string("Rectangle")}}, "setUpClock"},
      // Calendar
      {"calendarMode", cell("calendarMode", 1), {{"isInDesktopMode", 0.0}}, "setUpCalendar"},
      {"dateBoxColor", color("dateBoxColor"), {{"dateBoxColor", kChosen}}, "setUpMatrix"},
      {"matrixSeparatorColor", color("matrixSeparatorColor"), {{"matrixSeparatorColor", kChosen}}, "setUpMatrix"},
      {"backgroundColor", color("backgroundColor"), {{"backgroundColor", kChosen}}, "setUpCalendar"},
      {"dateNumberColor", color("dateNumberColor"), {{"dateNumberColor", kChosen}}, "setUpMatrix"},
      {"monthYearDayOfWeekColor", color("monthYearDayOfWeekColor"), {{"monthYearDayOfWeekColor", kChosen}},
       "setUpMatrix"},
      {"selectedDateColor", color("selectedDateColor"), {{"selectedDateColor", kChosen}}, "setUpMatrix"},
      {"holidayColor", color("holidayColor"), {{"holidayColor", kChosen}}, "setUpMatrix"},
      {"todayColor", color("todayColor"), {{"todayColor", kChosen}}, "setUpMatrix"},
      {"todayOpacity", slide("todayOpacity", 0.37), {{"todayOpacity", 0.37}}, "setUpMatrix"},
      {"monthYearDayOfWeekOpacity", slide("monthYearDayOfWeekOpacity", 0.37), {{"monthYearDayOfWeekOpacity", 0.37}},
       "setUpMatrix"},
      {"backgroundOpacity", slide("backgroundOpacity", 0.37), {{"backgroundOpacity", 0.37}}, "setUpCalendar"},
      {"dateBoxOpacity", slide("dateBoxOpacity", 0.37), {{"dateBoxOpacity", 0.37}}, "setUpMatrix"},
      {"dateNumberOpacity", slide("dateNumberOpacity", 0.37), {{"dateNumberOpacity", 0.37}}, "setUpMatrix"},
      {"matrixSeparatorOpacity", slide("matrixSeparatorOpacity", 0.37), {{"matrixSeparatorOpacity", 0.37}},
       "setUpMatrix"},
      {"selectedDateOpacity", slide("selectedDateOpacity", 0.37), {{"selectedDateOpacity", 0.37}}, "setUpMatrix"},
      {"holidayOpacity", slide("holidayOpacity", 0.37), {{"holidayOpacity", 0.37}}, "setUpMatrix"},
      {"desktopCalendarIsDraggable", check("desktopCalendarIsDraggable"), {{"desktopCalendarIsDraggable", 0.0}},
       "setUpMatrix"},
      {"calendarWindowOpacity", slide("calendarWindowOpacity", 0.37), {{"calendarWindowOpacity", 0.37}},
       "setUpCalendar"},
      // Alarm music and messages
      {"musicVolume", slide("musicVolume", 0.37), {{"musicVolume", 0.37}}, "applyPrefChanges"},
      {"musicSpeed", slide("musicSpeed", 1.37), {{"musicSpeed", 1.37}}, "applyPrefChanges"},
      {"volumeOverridesSystemVolume", check("volumeOverridesSystemVolume"), {{"volumeOverridesSystemVolume", 1.0}},
       "applyPrefChanges"},
      {"snoozeTime", [this] { control<TOLMFloatSlider>("snoozeTime")->setIntValue(7); }, {{"snoozeTime", 7.0}},
       "applyPrefChanges"},
      {"speaksAlarmMessages", check("speaksAlarmMessages"), {{"speaksAlarmMessages", 0.0}}, "applyPrefChanges"},
      {"customVolumeEnabled", cell("customVolumeEnabled", 1),
       {{"sinusoidalVolumeEnabled", 0.0}, {"linearVolumeEnabled", 1.0}}, "applyPrefChanges"},
      {"customVolume", slide("customVolume", 0.37), {{"customVolumeRate", 0.37}}, "applyPrefChanges"},
      {"customRateEnabled", cell("customRateEnabled", 0), {{"sinusoidalSpeedEnabled", 1.0}, {"linearSpeedEnabled", 0.0}},
       "applyPrefChanges"},
      {"customSpeed", slide("customSpeed", 1.37), {{"customSpeedRate", 1.37}}, "applyPrefChanges"},
      // Windows opened at launch
      {"alarmsWindowOpen", check("alarmsWindowOpen"), {{"alarmsWindowIsOpen", 0.0}}, nullptr},
      {"calendarWindowOpen", check("calendarWindowOpen"), {{"calendarsWindowIsOpen", 0.0}}, nullptr},
      {"dateInspectorWindowOpen", check("dateInspectorWindowOpen"), {{"dateInspectorWindowIsOpen", 1.0}}, nullptr},
      {"clockWindowOpen", check("clockWindowOpen"), {{"clockWindowIsOpen", 0.0}}, nullptr},
      {"eventManagerWindowOpen", check("eventManagerWindowOpen"), {{"eventManagerWindowOpen", 1.0}}, nullptr},
      {"kitchenWindowOpen", check("kitchenWindowOpen"), {{"kitchenWindowOpen", 1.0}}, nullptr},
      {"stopWatchWindowOpen", check("stopWatchWindowOpen"), {{"stopWatchWindowOpen", 1.0}}, nullptr},
      // Kitchen timer and stopwatch
      {"kitchenColor", color("kitchenColor"), {{"kitchenColor", kChosen}}, "setUpKitchen"},
      {"stopWatchColor", color("stopWatchColor"), {{"stopWatchColor", kChosen}}, "setUpStopWatch"},
      {"kitchenFontColor", color("kitchenFontColor"), {{"kitchenFontColor", kChosen}}, "setUpKitchen"},
      {"stopWatchFontColor", color("stopWatchFontColor"), {{"stopWatchFontColor", kChosen}}, "setUpStopWatch"},
      {"kitchenFontName", pick("kitchenFontName"), {{"kitchenFontName", SelectedTitle{}}}, "setUpKitchen"},
      {"kitchenSound", pick("kitchenSound"), {{"kitchenSound", SelectedTitle{}}}, "setUpKitchen"},
      {"stopWatchFontName", pick("stopWatchFontName"), {{"stopWatchFontName", SelectedTitle{}}}, "setUpStopWatch"},
      // Messages
      {"messageFont", pick("messageFont"), {{"messageFont", SelectedTitle{}}}, "setUpMessages"},
      {"messageSize", [this] { typeAndReturn(control<QComboBox>("messageSize"), "18"); }, {{"messageSize", 18.0}},
       "setUpMessages"},
      {"messageColor", color("messageColor"), {{"messageColor", kChosen}}, "setUpMessages"},
      // Alarm editor
      {"simpleAlarmsEnabled", check("simpleAlarmsEnabled"), {{"simpleAlarmsEnabled", 0.0}}, nullptr},
  };

  // The table is the whole panel: every control of an outlet kind is in it.
  std::set<std::string> inPanel;
  // findChildren is recursive. Only named widgets of the outlet kinds are gathered, so unnamed
  // inner widgets such as a combo's line edit or a well's button do not count.
  for (QWidget* widget : panel.findChildren<QWidget*>()) {
    const bool outletKind = qobject_cast<QCheckBox*>(widget) || qobject_cast<TOLMColorWell*>(widget) ||
                            qobject_cast<TOLMImageWell*>(widget) || qobject_cast<TOLMFloatSlider*>(widget) ||
                            qobject_cast<QComboBox*>(widget) || qobject_cast<TOLMCellMatrix*>(widget);
    if (outletKind && !widget->objectName().isEmpty()) inPanel.insert(widget->objectName().toStdString());
  }
  std::set<std::string> inTable;
  for (const Case& c : cases) inTable.insert(c.outlet);
  // Set equality catches both a control with no row and a row naming no control.
  EXPECT_EQ(inTable, inPanel);
  // The set comparison hides duplicate rows, so the row count is pinned as well.
  EXPECT_EQ(cases.size(), 72u);

  std::set<std::string> keysWritten;
  // All cases share one store and run in order, so each row's expected value holds only because no
  // earlier row touches its keys.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.outlet);
    forget();
    c.act();
    std::vector<std::string> expectedKeys;
    for (const auto& [key, value] : c.writes) {
      expectedKeys.push_back(key);
      keysWritten.insert(key);
    }
    // Compared as vectors, so a key written twice, a key missing or keys out of order each fail.
    EXPECT_EQ(written, expectedKeys);
    for (const auto& [key, value] : c.writes) {
      // panel.outlet is called directly rather than control(), so no expectation is raised on the
      // lookup here; the pop-up is only read in the SelectedTitle branch.
      expectStored(key, value, panel.outlet<QComboBox>(QString::fromLatin1(c.outlet)));
    }
    // A null step becomes an empty list, so for those rows the controller must perform nothing at
    // all.
    const std::vector<std::string> expectedSteps = c.step ? std::vector<std::string>{c.step} : std::vector<std::string>{};
    EXPECT_EQ(recorder.steps, expectedSteps);
  }
  // Every key of the table but the bookkeeping and the window frames.
  EXPECT_EQ(keysWritten.size(), 76u);
  // Bookkeeping and window-frame keys belong to the store, never to a control.
  for (const char* key : {"written_to", "preference_version", "clk_win", "desktop_cal"}) {
    EXPECT_FALSE(keysWritten.count(key)) << key;
  }
}

// What the accessors read after a change is the change.
TEST_F(PreferencePanelTest, AccessorsReadWhatTheControlsStored) {
  // The table shows this box starts checked, so one click turns it off.
  control<QCheckBox>("shouldDisplaySeconds")->click();
  EXPECT_FALSE(prefs.shouldDisplaySeconds());
  control<TOLMFloatSlider>("snoozeTime")->setIntValue(7);
  EXPECT_EQ(prefs.snoozeTime(), 7);
  // Matches the table's row: the pick from the factory shape yields "Rectangle".
  pickAnotherItem(control<QComboBox>("clockShape"));
  EXPECT_EQ(prefs.clockShape(), "Rectangle");
  // Row 1 is the non-desktop mode; clicking row 0 afterwards must switch it back.
  clickCell(control<TOLMCellMatrix>("calendarMode"), 1);
  EXPECT_FALSE(prefs.isInDesktopMode());
  clickCell(control<TOLMCellMatrix>("calendarMode"), 0);
  EXPECT_TRUE(prefs.isInDesktopMode());
  // Read as a float too, since the controller stores flags as 0.0 or 1.0.
  EXPECT_EQ(store.floatForKey("isInDesktopMode"), 1.0);
}

// The four flag-pair matrices allow at most one flag: the cell just switched
// on wins, and switching the lit cell off leaves both off.
TEST_F(PreferencePanelTest, FlagPairsKeepAtMostOneFlagOn) {
  // rowZero and rowOne are the expected flags and lit cells after this step's click.
  struct Step {
    int row;
    bool rowZero;  // flags stored, and cells shown, afterwards
    bool rowOne;
  };
  struct Case {
    const char* outlet;
    const char* rowZeroKey;
    const char* rowOneKey;
    std::vector<Step> steps;  // from the factory settings
  };
  // Trace for borderImageVsColor, which starts with the colour on: row 0 gives image on and colour
  // off; row 1 gives colour on and image off; row 1 again switches the lit cell off, leaving both
  // off.
  const std::vector<Case> cases = {
      // Colour on, image off: the image takes over, then the colour again, then neither.
      {"borderImageVsColor", "borderImageEnabled", "borderColorEnabled", {{0, true, false}, {1, false, true}, {1, false, false}}},
      {"interiorImageVsColor", "interiorImageEnabled", "interiorColorEnabled", {{0, true, false}, {1, false, true}, {0, true, false}}},
      // Both off: one on, then off again; then the other takes over from it.
      {"customVolumeEnabled", "sinusoidalVolumeEnabled", "linearVolumeEnabled", {{1, false, true}, {1, false, false}, {0, true, false}, {1, false, true}}},
      {"customRateEnabled", "sinusoidalSpeedEnabled", "linearSpeedEnabled", {{0, true, false}, {1, false, true}, {1, false, false}}},
  };
  // Steps within a case build on each other; the store is not reset between them.
  for (const Case& c : cases) {
    auto* matrix = control<TOLMCellMatrix>(c.outlet);
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      SCOPED_TRACE(std::string(c.outlet) + " step " + std::to_string(i));
      const Step& step = c.steps[i];
      clickCell(matrix, step.row);
      // Both the stored flags and the cells shown are checked, so the display cannot drift from
      // the store.
      EXPECT_EQ(store.floatForKey(c.rowZeroKey), step.rowZero ? 1.0 : 0.0);
      EXPECT_EQ(store.floatForKey(c.rowOneKey), step.rowOne ? 1.0 : 0.0);
      EXPECT_EQ(matrix->stateAtRow_column(0, 0), step.rowZero);
      EXPECT_EQ(matrix->stateAtRow_column(1, 0), step.rowOne);
    }
  }
}

// A typed size is stored non-negative, 0 and text giving 12; the box shows
// what was stored. Only a commit stores, once.
TEST_F(PreferencePanelTest, MessageSizeIsStoredAsAPositiveWholeNumber) {
  auto* size = control<QComboBox>("messageSize");
  struct Case {
    QString typed;
    int stored;
  };
  // Traces: "-18" loses its sign and stores 18; "0", "text" and "" store 12; " 7pt" takes its
  // leading 7; "4000" is capped at 999. The lowest whole number, beyond what a font size can be,
  // also stores the cap.
  const Case cases[] = {
      {"-18", 18}, {"0", 12}, {"text", 12}, {"", 12}, {" 7pt", 7}, {"+9", 9},
      // Beyond what a font size can be, and beyond the whole-number range.
      {"4000", 999}, {"99999999999", 999}, {"-2147483648", 999},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    // Reset to 30 before each case, so a case whose result equals the previous case's, such as
    // "text" after "0", is still a real change.
    store.setFloat("messageSize", 30);
    forget();
    typeAndReturn(size, c.typed);
    EXPECT_EQ(store.floatForKey("messageSize"), c.stored);
    EXPECT_EQ(prefs.messageSize(), c.stored);
    // The box is rewritten with the stored number, for example "-18" is shown as "18".
    EXPECT_EQ(size->currentText(), QString::number(c.stored));
    // Exactly one set-up per commit, with no repeat.
    EXPECT_EQ(recorder.steps, std::vector<std::string>{"setUpMessages"});
    // Leaving the field afterwards stores nothing more.
    QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
    // Focus leaving after a Return-commit must not commit the same text again.
    QApplication::sendEvent(size->lineEdit(), &leave);
    EXPECT_EQ(recorder.steps.size(), 1u);
  }

  // Picked from the list: stored once.
  forget();
  size->showPopup();
  // End moves to the last item of the open list, which must be 72; Return commits it.
  QTest::keyClick(size->view(), Qt::Key_End);
  QTest::keyClick(size->view(), Qt::Key_Return);
  EXPECT_EQ(prefs.messageSize(), 72);
  EXPECT_EQ(recorder.steps, std::vector<std::string>{"setUpMessages"});
  // Typed and left without Return: stored when the field is left.
  forget();
  // Selecting everything first makes the typed text replace the current size rather than append to
  // it.
  size->lineEdit()->selectAll();
  QTest::keyClicks(size->lineEdit(), "-21");
  QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(size->lineEdit(), &leave);
  // The text is committed on focus-out without Return, and the sign is dropped as in typed
  // commits.
  EXPECT_EQ(prefs.messageSize(), 21);
  EXPECT_EQ(recorder.steps, std::vector<std::string>{"setUpMessages"});
}

// Traces from the table: leading spaces and a sign are accepted, and reading stops at the first
// non-digit ("7pt" and "3.9" give 7 and 3). No leading digits gives 0 ("pt7", "", "-"). Values
// clamp to 2147483647 above and -2147483647 below.
TEST(PreferencePanelControllerTest, IntValueReadsTheLeadingWholeNumber) {
  const std::pair<QString, int> cases[] = {
      {"12", 12},   {"  -18", -18}, {"+4", 4},  {"7pt", 7},   {"pt7", 0},      {"", 0},
      {"-", 0},     {"3.9", 3},     {"0012", 12}, {"2147483647", 2147483647}, {"2147483648", 2147483647},
      {"-99999999999999999999", -2147483647},
  };
  for (const auto& [text, value] : cases) {
    EXPECT_EQ(TOLMPreferencePanelController::intValue(text), value) << text.toStdString();
  }
}

// The sound pop-up lists the application's sounds (its sounds folder's "aiff"
// entries, in listing order) and then the desktop theme's sounds that are not
// already listed, nothing else; each font pop-up the installed fonts sorted.
TEST_F(PreferencePanelTest, PopUpsListTheSoundsAndTheInstalledFontsOnly) {
  // The expected list is built the way the pop-up is said to be: own entries sorted by name whose
  // names end in "aiff", with their last suffix removed.
  const QDir own(TOLMSystemSounds::applicationSoundsFolder());
  QStringList expected;
  for (const QString& entry : own.entryList(QDir::Files, QDir::Name)) {
    if (entry.endsWith("aiff")) expected << QFileInfo(entry).completeBaseName();
  }
  // Without a known sound present, empty folders on both sides would make the comparison pass with
  // nothing in it.
  ASSERT_TRUE(expected.contains("Temple"));
  const QDir theme(TOLMSystemSounds::desktopThemeFolder());
  for (const QString& entry : theme.entryList({"*.oga", "*.ogg", "*.wav"}, QDir::Files, QDir::Name)) {
    const QString name = QFileInfo(entry).completeBaseName();
    // A theme sound with the same name as an application sound is skipped, so it appears once, at
    // the application's position.
    if (!expected.contains(name)) expected << name;
  }
  EXPECT_EQ(itemsOf(control<QComboBox>("kitchenSound")), expected);

  const QStringList fonts = itemsOf(control<QComboBox>("timeFont"));
  ASSERT_FALSE(fonts.isEmpty());
  // Sorted by QString::compare, which is case-sensitive and follows code-unit order.
  EXPECT_TRUE(std::is_sorted(fonts.begin(), fonts.end(), [](const QString& a, const QString& b) { return a.compare(b) < 0; }));
  // Equal sizes of set and list mean no name appears twice.
  EXPECT_EQ(QSet<QString>(fonts.begin(), fonts.end()).size(), fonts.size());
  EXPECT_FALSE(fonts.contains("Fonts")) << "the layout's placeholder item is removed";
  QStringList installed;
  for (const QString& family : QFontDatabase::families()) {
    for (const QString& style : QFontDatabase::styles(family)) {
      installed << TOLMFontNames::postScriptName(family, style);
    }
  }
  // The check runs one way only: each listed name must be the PostScript name of some installed
  // family and style, but not every installed font has to be listed.
  for (const QString& font : fonts) EXPECT_TRUE(installed.contains(font)) << font.toStdString();
  // Every font pop-up must hold the same names in the same order as timeFont.
  for (const char* name : {"dockedTimeFontName", "kitchenFontName", "stopWatchFontName", "messageFont"}) {
    EXPECT_EQ(itemsOf(control<QComboBox>(name)), fonts) << name;
  }
  // The clock's shapes are the four the clock draws.
  EXPECT_EQ(itemsOf(control<QComboBox>("clockShape")),
            QStringList({"Oval", "Rectangle", "Rounded Rectangle", "Diamond"}));
}

TEST_F(PreferencePanelTest, OpacitySlidersStopShortOfOpaque) {
  // The dock and clock opacities start at 0.01, while the calendar ones below start at 0.0; all of
  // them stop at 0.99.
  for (const char* name : {"dockImageOpacity", "borderOpacity", "interiorOpacity"}) {
    auto* slider = control<TOLMFloatSlider>(name);
    EXPECT_DOUBLE_EQ(slider->minValue(), 0.01) << name;
    EXPECT_DOUBLE_EQ(slider->maxValue(), 0.99) << name;
  }
  for (const char* name : {"monthYearDayOfWeekOpacity", "backgroundOpacity", "dateBoxOpacity", "dateNumberOpacity",
                           "holidayOpacity", "matrixSeparatorOpacity", "selectedDateOpacity", "calendarWindowOpacity",
                           "todayOpacity"}) {
    auto* slider = control<TOLMFloatSlider>(name);
    EXPECT_DOUBLE_EQ(slider->minValue(), 0.0) << name;
    EXPECT_DOUBLE_EQ(slider->maxValue(), 0.99) << name;
  }
  // The end of the range reached with the keyboard is what is stored.
  QTest::keyClick(control<TOLMFloatSlider>("borderOpacity"), Qt::Key_End);
  // Exact equality, so the end reached by the keyboard must be stored as the range bound itself.
  EXPECT_EQ(store.floatForKey("borderOpacity"), 0.99);
  QTest::keyClick(control<TOLMFloatSlider>("borderOpacity"), Qt::Key_Home);
  EXPECT_EQ(store.floatForKey("borderOpacity"), 0.01);
}

// The colour is stored as chosen, without the opacity; what draws it asks with
// the opacity applied and gets it.
TEST_F(PreferencePanelTest, TodayColourIsStoredWithoutOpacityAndReadWithIt) {
  chooseColor(control<TOLMColorWell>("todayColor"), kChosen);
  expectStored("todayColor", kChosen);
  // false reads the stored colour unchanged, and true applies the opacity setting.
  EXPECT_EQ(prefs.todayColor(false), kChosen);
  QColor drawn = kChosen;
  // The factory today opacity is 0.6, as the unread slider shows; the alpha is set through a
  // float, so the comparison uses the same rounding.
  drawn.setAlphaF(0.6f);
  EXPECT_EQ(prefs.todayColor(true), drawn);
  control<TOLMFloatSlider>("todayOpacity")->setFloatValue(0.25);
  drawn.setAlphaF(0.25f);
  EXPECT_EQ(prefs.todayColor(true), drawn);
  // Changing the opacity leaves the well showing the bare colour.
  EXPECT_EQ(control<TOLMColorWell>("todayColor")->color(), kChosen);
}

// Showing the stored values sets every control, stores nothing and performs
// nothing; colours and images are shown without their opacity.
TEST_F(PreferencePanelTest, ShowingTheStoredValuesStoresNothing) {
  // Values are written straight to the store before forget(), so only what
  // updateInterfaceFromDefaults does afterwards is judged.
  setColor("borderColor", QColor(10, 20, 30));
  store.setFloat("borderOpacity", 0.3);
  setImage("interiorImage", sampleImage());
  store.setFloat("interiorOpacity", 0.2);
  store.setFloat("shouldDisplaySeconds", 0.0);
  store.setBool("sinusoidalVolumeEnabled", true);
  store.setBool("linearVolumeEnabled", true);  // as an older file may have them
  store.setBool("isInDesktopMode", false);
  store.setBool("interiorImageDoesScaleToFit", true);
  store.setFloat("snoozeTime", 9.0);
  store.setFloat("dockImageOpacity", 0.37);
  store.setFloat("messageSize", 20.0);
  store.setString("clockShape", "Diamond");
  store.setString("kitchenSound", "Bell");
  store.setString("timeFont", "No-Such-Font");
  forget();

  // Must fill every control from the store without any control reporting a change back.
  controller.updateInterfaceFromDefaults();

  EXPECT_TRUE(written.empty());
  EXPECT_TRUE(recorder.steps.empty());
  EXPECT_EQ(control<TOLMColorWell>("borderColor")->color(), QColor(10, 20, 30));
  EXPECT_EQ(control<TOLMImageWell>("interiorImage")->image().convertToFormat(QImage::Format_ARGB32), sampleImage());
  EXPECT_FALSE(control<QCheckBox>("shouldDisplaySeconds")->isChecked());
  auto* ramp = control<TOLMCellMatrix>("customVolumeEnabled");
  // Both volume cells are lit, as stored, even though the matrix itself allows only one flag on at
  // a time.
  EXPECT_TRUE(ramp->stateAtRow_column(0, 0));
  EXPECT_TRUE(ramp->stateAtRow_column(1, 0));
  auto* mode = control<TOLMCellMatrix>("calendarMode");
  // isInDesktopMode false lights row 1, the row the earlier test clicked to leave desktop mode.
  EXPECT_FALSE(mode->stateAtRow_column(0, 0));
  EXPECT_TRUE(mode->stateAtRow_column(1, 0));
  auto* sizing = control<TOLMCellMatrix>("interiorImageDisplayType");
  // interiorImageDoesScaleToFit true lights row 0.
  EXPECT_TRUE(sizing->stateAtRow_column(0, 0));
  EXPECT_FALSE(sizing->stateAtRow_column(1, 0));
  EXPECT_EQ(control<TOLMFloatSlider>("snoozeTime")->intValue(), 9);
  EXPECT_DOUBLE_EQ(control<TOLMFloatSlider>("dockImageOpacity")->floatValue(), 0.37);
  EXPECT_EQ(control<QComboBox>("messageSize")->currentText(), "20");
  EXPECT_EQ(control<QComboBox>("clockShape")->currentText(), "Diamond");
  EXPECT_EQ(control<QComboBox>("kitchenSound")->currentText(), "Bell");
  // A name not in the list stays stored and is shown as it is, greyed.
  EXPECT_EQ(control<QComboBox>("timeFont")->currentIndex(), -1);
  EXPECT_EQ(control<QComboBox>("timeFont")->placeholderText(), "No-Such-Font");
  EXPECT_EQ(prefs.timeFontName(), "No-Such-Font");

  // The controls still send their changes afterwards.
  control<QCheckBox>("shouldDisplaySeconds")->click();
  // After filling, the controls are still connected, so a click performs its set-up again.
  EXPECT_EQ(recorder.steps, std::vector<std::string>{"setUpClock"});
}

TEST_F(PreferencePanelTest, AnUnknownSenderIsLoggedAndChangesNothing) {
  // qInstallMessageHandler takes a plain function pointer, so the lambda cannot capture. A static
  // is reachable without capture and is cleared because it outlives each run.
  static QStringList messages;
  messages.clear();
  // The previous handler is kept and restored below, so later tests log as before.
  const QtMessageHandler previous = qInstallMessageHandler(
      [](QtMsgType, const QMessageLogContext&, const QString& message) { messages << message; });
  // A button that is not part of the panel at all.
  QPushButton stray;
  stray.setObjectName("stray");
  controller.setValueToDefaultsFromOutlet(&stray);
  // A control of the panel that is no outlet: the image well's file button.
  QPushButton* choose = nullptr;
  // The last button titled "Choose…" wins if there are several.
  for (QPushButton* button : panel.findChildren<QPushButton*>()) {
    if (button->text() == "Choose…") choose = button;
  }
  ASSERT_TRUE(choose);
  controller.setValueToDefaultsFromOutlet(choose);
  qInstallMessageHandler(previous);

  // One message per call, and neither call may write a key or perform a set-up.
  ASSERT_EQ(messages.size(), 2);
  // The first message carries the class, address and quoted object name, as the Qt debug stream
  // prints a QObject.
  EXPECT_TRUE(messages[0].startsWith("Unknown outlet QPushButton(0x")) << messages[0].toStdString();
  EXPECT_TRUE(messages[0].contains("\"stray\"")) << messages[0].toStdString();
  EXPECT_TRUE(messages[1].startsWith("Unknown outlet ")) << messages[1].toStdString();
  EXPECT_TRUE(written.empty());
  EXPECT_TRUE(recorder.steps.empty());
}

// An image well takes an image dropped as data or as a file, or chosen from
// a file; what is not an image changes nothing; Delete leaves a blank image.
TEST_F(PreferencePanelTest, ImageWellsTakeDroppedOrChosenImages) {
  auto* well = control<TOLMImageWell>("borderImage");
  QTemporaryDir folder;
  const QString picture = folder.filePath("picture.png");
  ASSERT_TRUE(sampleImage().save(picture));
  // A non-image file given a .png name, so the extension alone cannot make it accepted.
  const QString text = folder.filePath("notes.png");
  {
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
  }

  QMimeData asFile;
  asFile.setUrls({QUrl::fromLocalFile(picture)});
  EXPECT_TRUE(drop(well, &asFile));
  expectStored("borderImage", sampleImage());

  forget();
  QMimeData notAnImage;
  notAnImage.setUrls({QUrl::fromLocalFile(text)});
  EXPECT_FALSE(drop(well, &notAnImage));
  // The chooser is replaced by a function returning a fixed path, so no dialog opens.
  well->setFileChooser([&](QWidget*, const QString&) { return text; });
  EXPECT_FALSE(well->chooseFile());
  EXPECT_TRUE(written.empty());
  EXPECT_TRUE(recorder.steps.empty());

  // A large picture is kept at most 2048 on its longer side.
  QImage large(3000, 1000, QImage::Format_RGB32);
  large.fill(Qt::darkCyan);
  const QString largeFile = folder.filePath("large.png");
  ASSERT_TRUE(large.save(largeFile));
  well->setFileChooser([&](QWidget*, const QString&) { return largeFile; });
  // Space on the focused well runs the injected chooser.
  QTest::keyClick(well, Qt::Key_Space);
  EXPECT_EQ(prefs.borderImage(false).size(), QSize(2048, 682));
  EXPECT_EQ(recorder.steps, std::vector<std::string>{"setUpClock"});

  forget();
  QTest::keyClick(well, Qt::Key_Delete);
  const QImage blank = prefs.borderImage(false);
  // Delete stores a 128 × 128 blank whose centre pixel is fully transparent, and writes only the
  // image key.
  EXPECT_EQ(blank.size(), QSize(128, 128));
  EXPECT_EQ(blank.pixelColor(64, 64).alpha(), 0);
  EXPECT_EQ(written, std::vector<std::string>{"borderImage"});
}

// --- keyboard and palette

QString mnemonicText(const QWidget* widget) {
  // A label counts only when bound to a buddy, since an unbound label's Alt letter has nothing to
  // focus. Buttons count by their own text, and other widgets have none.
  if (const auto* label = qobject_cast<const QLabel*>(widget)) return label->buddy() ? label->text() : QString();
  if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) return button->text();
  return {};
}

// Each page: every control is on the Tab chain and named by a label bound to
// it or by its own text; the Alt letters of a page are all different.
TEST_F(PreferencePanelTest, EveryPageWorksFromTheKeyboard) {
  // The panel must have exactly seven pages.
  QTabWidget* pages = panel.pages();
  ASSERT_EQ(pages->count(), 7);
  QSet<QWidget*> buddies;
  for (QLabel* label : panel.findChildren<QLabel*>()) {
    if (label->buddy()) buddies.insert(label->buddy());
    // Any label with an '&' must have a buddy for its Alt letter to work.
    if (label->text().contains('&')) {
      EXPECT_TRUE(label->buddy()) << label->text().toStdString();
    }
  }
  for (int index = 0; index < pages->count(); ++index) {
    SCOPED_TRACE(pages->tabText(index).toStdString());
    pages->setCurrentIndex(index);
    QWidget* page = pages->widget(index);

    QList<QWidget*> controls;
    // The outlets on the current page, taken from the outlet list. Each matrix contributes its
    // cells, since it is the cells that take focus.
    for (const TOLMPreferenceOutlet& outlet : TOLMPreferenceOutlets()) {
      QWidget* widget = panel.outlet(QString::fromLatin1(outlet.outlet));
      ASSERT_TRUE(widget) << outlet.outlet;
      if (panel.pageOf(widget) != index) continue;
      if (auto* matrix = qobject_cast<TOLMCellMatrix*>(widget)) {
        for (int cell = 0; cell < matrix->numberOfCells(); ++cell) controls << matrix->cellAtIndex(cell);
        // A matrix is named by a label bound to its first cell or by that cell's own text.
        EXPECT_TRUE(buddies.contains(matrix->cellAtIndex(0)) || !matrix->cellAtIndex(0)->text().isEmpty());
      } else {
        controls << widget;
        // A checkbox is counted as named by its own text without further checks.
        const bool named = buddies.contains(widget) || qobject_cast<QCheckBox*>(widget);
        EXPECT_TRUE(named) << outlet.outlet << " has no label";
      }
    }
    ASSERT_FALSE(controls.isEmpty());
    // The chain is walked from the page's first control, and every other control must appear on
    // it.
    const QList<QWidget*> chain = tabChainFrom(controls.first(), 200);
    for (QWidget* widget : controls) {
      EXPECT_TRUE(chain.contains(widget)) << widget->objectName().toStdString() << " is not reached with Tab";
    }

    QSet<QKeySequence> keys;
    for (QWidget* widget : page->findChildren<QWidget*>()) {
      // QKeySequence::mnemonic gives the Alt-letter sequence for a text with '&', and an empty
      // sequence otherwise.
      const QKeySequence key = QKeySequence::mnemonic(mnemonicText(widget));
      if (key.isEmpty()) continue;
      EXPECT_FALSE(keys.contains(key)) << key.toString().toStdString() << " twice";
      keys.insert(key);
    }
  }

  // Ctrl+Tab goes to the next page from whatever control has the focus.
  for (const char* name : {"shouldDisplayDockedTime", "clockShape", "timeFont", "dockedTimeFontName", "todayOpacity", "messageSize", "kitchenColor", "kitchenSound"}) {
    // The list mixes checkboxes, pop-ups, a slider and a well, so no control may swallow Ctrl+Tab.
    QWidget* widget = control<QWidget>(name);
    const int page = panel.pageOf(widget);
    pages->setCurrentIndex(page);
    widget->setFocus(Qt::TabFocusReason);
    // The key goes to the widget that actually holds focus, which for an editable pop-up such as
    // messageSize is its line edit.
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(pages->currentIndex(), page + 1) << name;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(pages->currentIndex(), page) << name;
  }

  // An Alt letter takes the focus to its control; Escape closes the window.
  pages->setCurrentIndex(1);
  // On page 1, Alt+H must reach the clock shape pop-up.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_H, Qt::AltModifier);
  EXPECT_EQ(QApplication::focusWidget(), control<QComboBox>("clockShape"));
  // Down moves one item on from the current shape and stores it at once, giving "Rectangle" here.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
  EXPECT_EQ(prefs.clockShape(), "Rectangle");
  // Escape hides the panel window.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  EXPECT_FALSE(panel.isVisible());
}

// No colour of the panel is its own: it follows the desktop's palette, light
// or dark; only the colour wells show colours, the settings' own.
TEST_F(PreferencePanelTest, FollowsTheDesktopPalette) {
  for (QWidget* widget : panel.findChildren<QWidget*>()) {
    // No widget may set its own palette or style sheet, either of which would fix colours against
    // the desktop's.
    EXPECT_FALSE(widget->testAttribute(Qt::WA_SetPalette)) << widget->metaObject()->className();
    EXPECT_TRUE(widget->styleSheet().isEmpty()) << widget->metaObject()->className();
  }
  // Shown first, so the palette change reaches live widgets, and processEvents delivers it before
  // the reads.
  panel.show();
  const QPalette before = QApplication::palette();
  QPalette dark(QColor(40, 40, 44), QColor(30, 30, 32));
  dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
  QApplication::setPalette(dark);
  QApplication::processEvents();
  EXPECT_EQ(panel.palette().color(QPalette::Window), dark.color(QPalette::Window));
  // Even a colour well takes its text colour from the desktop palette; only the colour it shows
  // comes from the settings.
  EXPECT_EQ(control<TOLMColorWell>("todayColor")->palette().color(QPalette::WindowText), QColor(230, 230, 230));
  // Restores the application palette so later tests start from it.
  QApplication::setPalette(before);
}

}  // namespace
