/*
 * Lists every control of the preferences panel in one constant table. Each entry pairs the
 * control's object name with its kind, the setting key or keys it writes, and the set-up step to
 * run on every component once the value is stored. Two helpers build the entries: `one` for a
 * control that writes a single key, and `pair` for a two-switch matrix whose rows write separate
 * keys. The table is built at compile time in the panel's group order. It is handed out by
 * reference through one accessor, so callers walk the same array instead of rebuilding it.
 */
#include "preferences/TOLMPreferenceOutlets.h"

namespace {

using K = TOLMOutletKind;
using S = TOLMPreferenceSetUp;

// An entry for a control that writes one key. The second key is left null, which is how readers of
// the table tell it apart from a flag-pair matrix.
constexpr TOLMPreferenceOutlet one(const char* outlet, K kind, const char* key, S::Step step) {
  return {outlet, kind, key, nullptr, step};
}
// The kind is always FlagPairMatrix, and the first key belongs to row 0. For example,
// "borderImageVsColor" writes its row 0 switch (the Image cell on the clock page) to
// borderImageEnabled and its row 1 switch (Colour) to borderColorEnabled. The panel's cell order
// must therefore match the key order given here.
constexpr TOLMPreferenceOutlet pair(const char* outlet, const char* rowZeroKey, const char* rowOneKey, S::Step step) {
  return {outlet, K::FlagPairMatrix, rowZeroKey, rowOneKey, step};
}

// Listing more entries than TOLMPreferenceOutletCount will not compile, so adding a control means
// raising that count too. Outlet names are looked up as object names in the panel, and several
// differ from the key they write: "calendarMode" writes isInDesktopMode, "customVolume" writes
// customVolumeRate, and "shouldDisplayDockDateMenu" writes shouldDisplayDockedDateMenu. Lookups
// must therefore go by outlet, not by key.
constexpr std::array<TOLMPreferenceOutlet, TOLMPreferenceOutletCount> kOutlets = {{
  // Tray icon
  one("shouldDisplayDockedTime", K::CheckBox, "shouldDisplayDockedTime", &S::setUpController),
  one("shouldDisplayDockedMilitaryTime", K::CheckBox, "shouldDisplayDockedMilitaryTime", &S::setUpController),
  one("shouldDisplayDockDateMenu", K::CheckBox, "shouldDisplayDockedDateMenu", &S::setUpController),
  // Read once at launch: whether the tray icon is shown at all.
  one("shouldRemoveAppIconFromDock", K::CheckBox, "shouldRemoveAppIconFromDock", nullptr),
  one("dockedTimeColor", K::ColorWell, "dockedTimeColor", &S::setUpController),
  one("dockedTimeFontName", K::PopUp, "dockedTimeFontName", &S::setUpController),
  one("dockImageDisplayedBehindTime", K::ImageWell, "dockImageDisplayedBehindTime", &S::setUpController),
  one("dockImageOpacity", K::Slider, "dockImageOpacity", &S::setUpController),
  // Desktop clock
  one("borderImage", K::ImageWell, "borderImage", &S::setUpClock),
  one("borderColor", K::ColorWell, "borderColor", &S::setUpClock),
  one("interiorImage", K::ImageWell, "interiorImage", &S::setUpClock),
  one("interiorColor", K::ColorWell, "interiorColor", &S::setUpClock),
  pair("borderImageVsColor", "borderImageEnabled", "borderColorEnabled", &S::setUpClock),
  pair("interiorImageVsColor", "interiorImageEnabled", "interiorColorEnabled", &S::setUpClock),
  one("borderImageDisplayType", K::ChoiceMatrix, "borderImageDoesScaleToFit", &S::setUpClock),
  one("interiorImageDisplayType", K::ChoiceMatrix, "interiorImageDoesScaleToFit", &S::setUpClock),
  one("borderOpacity", K::Slider, "borderOpacity", &S::setUpClock),
  one("interiorOpacity", K::Slider, "interiorOpacity", &S::setUpClock),
  one("shouldDisplaySeconds", K::CheckBox, "shouldDisplaySeconds", &S::setUpClock),
  one("shouldDisplayDate", K::CheckBox, "shouldDisplayDate", &S::setUpClock),
  one("shouldFlashSeparator", K::CheckBox, "shouldFlashSeparator", &S::setUpClock),
  one("shouldDisplayMilitaryStyle", K::CheckBox, "shouldDisplayMilitaryStyle", &S::setUpClock),
  one("shouldDisplayResizeBox", K::CheckBox, "shouldDisplayResizeBox", &S::setUpClock),
  one("timeColor", K::ColorWell, "timeColor", &S::setUpClock),
  one("timeFont", K::PopUp, "timeFont", &S::setUpClock),
  one("clockShape", K::PopUp, "clockShape", &S::setUpClock),
  // Calendar
  one("calendarMode", K::ChoiceMatrix, "isInDesktopMode", &S::setUpCalendar),
  one("dateBoxColor", K::ColorWell, "dateBoxColor", &S::setUpMatrix),
  one("matrixSeparatorColor", K::ColorWell, "matrixSeparatorColor", &S::setUpMatrix),
  one("backgroundColor", K::ColorWell, "backgroundColor", &S::setUpCalendar),
  one("dateNumberColor", K::ColorWell, "dateNumberColor", &S::setUpMatrix),
  one("monthYearDayOfWeekColor", K::ColorWell, "monthYearDayOfWeekColor", &S::setUpMatrix),
  one("selectedDateColor", K::ColorWell, "selectedDateColor", &S::setUpMatrix),
  one("holidayColor", K::ColorWell, "holidayColor", &S::setUpMatrix),
  one("todayColor", K::ColorWell, "todayColor", &S::setUpMatrix),
  one("todayOpacity", K::Slider, "todayOpacity", &S::setUpMatrix),
  one("monthYearDayOfWeekOpacity", K::Slider, "monthYearDayOfWeekOpacity", &S::setUpMatrix),
  one("backgroundOpacity", K::Slider, "backgroundOpacity", &S::setUpCalendar),
  one("dateBoxOpacity", K::Slider, "dateBoxOpacity", &S::setUpMatrix),
  one("dateNumberOpacity", K::Slider, "dateNumberOpacity", &S::setUpMatrix),
  one("matrixSeparatorOpacity", K::Slider, "matrixSeparatorOpacity", &S::setUpMatrix),
  one("selectedDateOpacity", K::Slider, "selectedDateOpacity", &S::setUpMatrix),
  one("holidayOpacity", K::Slider, "holidayOpacity", &S::setUpMatrix),
  one("desktopCalendarIsDraggable", K::CheckBox, "desktopCalendarIsDraggable", &S::setUpMatrix),
  one("calendarWindowOpacity", K::Slider, "calendarWindowOpacity", &S::setUpCalendar),
  // Alarm music and messages
  one("musicVolume", K::Slider, "musicVolume", &S::applyPrefChanges),
  one("musicSpeed", K::Slider, "musicSpeed", &S::applyPrefChanges),
  one("volumeOverridesSystemVolume", K::CheckBox, "volumeOverridesSystemVolume", &S::applyPrefChanges),
  one("snoozeTime", K::WholeSlider, "snoozeTime", &S::applyPrefChanges),
  one("speaksAlarmMessages", K::CheckBox, "speaksAlarmMessages", &S::applyPrefChanges),
  pair("customVolumeEnabled", "sinusoidalVolumeEnabled", "linearVolumeEnabled", &S::applyPrefChanges),
  one("customVolume", K::Slider, "customVolumeRate", &S::applyPrefChanges),
  pair("customRateEnabled", "sinusoidalSpeedEnabled", "linearSpeedEnabled", &S::applyPrefChanges),
  one("customSpeed", K::Slider, "customSpeedRate", &S::applyPrefChanges),
  // Windows opened at launch: read at the next launch only.
  one("alarmsWindowOpen", K::CheckBox, "alarmsWindowIsOpen", nullptr),
  one("calendarWindowOpen", K::CheckBox, "calendarsWindowIsOpen", nullptr),
  one("dateInspectorWindowOpen", K::CheckBox, "dateInspectorWindowIsOpen", nullptr),
  one("clockWindowOpen", K::CheckBox, "clockWindowIsOpen", nullptr),
  one("eventManagerWindowOpen", K::CheckBox, "eventManagerWindowOpen", nullptr),
  one("kitchenWindowOpen", K::CheckBox, "kitchenWindowOpen", nullptr),
  one("stopWatchWindowOpen", K::CheckBox, "stopWatchWindowOpen", nullptr),
  // Kitchen timer and stopwatch
  one("kitchenColor", K::ColorWell, "kitchenColor", &S::setUpKitchen),
  one("stopWatchColor", K::ColorWell, "stopWatchColor", &S::setUpStopWatch),
  one("kitchenFontColor", K::ColorWell, "kitchenFontColor", &S::setUpKitchen),
  one("stopWatchFontColor", K::ColorWell, "stopWatchFontColor", &S::setUpStopWatch),
  one("kitchenFontName", K::PopUp, "kitchenFontName", &S::setUpKitchen),
  one("kitchenSound", K::PopUp, "kitchenSound", &S::setUpKitchen),
  one("stopWatchFontName", K::PopUp, "stopWatchFontName", &S::setUpStopWatch),
  // Messages (the message window belongs to the firing queue)
  one("messageFont", K::PopUp, "messageFont", &S::setUpMessages),
  one("messageSize", K::SizeComboBox, "messageSize", &S::setUpMessages),
  one("messageColor", K::ColorWell, "messageColor", &S::setUpMessages),
  // Alarm editor: read each time an editor opens.
  one("simpleAlarmsEnabled", K::CheckBox, "simpleAlarmsEnabled", nullptr),
}};

}  // namespace

// Returns the one static table by reference, so each caller sees the same entries in the same
// order.
const std::array<TOLMPreferenceOutlet, TOLMPreferenceOutletCount>& TOLMPreferenceOutlets() { return kOutlets; }
