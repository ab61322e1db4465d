/*
 * Reads and writes the program's preferences through a defaults store, filling it from the
 * preference defaults table on first launch or when the stored version is older. Colours and
 * images are stored as archived data and rectangles as text. Decoded colours, images and fonts are
 * cached per table slot; a value built from two keys, such as a colour with an opacity, sits in
 * the first key's slot and records the second key's slot. The store's change observer clears a
 * slot and every derived value depending on it; a null key clears all.
 */
#include "preferences/TOLMPreferenceController.h"

#include <QDir>
#include <QPainter>
#include <QCoreApplication>
#include <algorithm>

#include "archive/TOLMArchiver.h"
#include "archive/TOLMUnarchiver.h"
#include "platform/TOLMApplicationImage.h"
#include "platform/TOLMDefaultsStore.h"
#include "platform/TOLMFontNames.h"
#include "platform/TOLMQtConversions.h"
#include "platform/TOLMRunLoop.h"
#include "preferences/TOLMPreferenceKeys.h"
#include "preferences/TOLMStatusWindow.h"
#include "preferences/TOLMSystemSounds.h"

namespace {

// Every colour and image written to the store is archived through this.
TOLMDefaultsStore::Data archived(const TOLMArchiveObject& object) {
  return TOLMArchiver::archivedDataWithRootObject(object);
}

// Missing data, or data that fails to unarchive, gives an empty object, so callers take their
// fallback when it holds no colour or image.
TOLMArchiveObject unarchived(const std::optional<TOLMDefaultsStore::Data>& data) {
  if (!data) return {};
  auto result = TOLMUnarchiver::unarchiveObjectWithData(*data);
  return result ? result.value() : TOLMArchiveObject();
}

// A key with no table entry gives a default-constructed colour.
TOLMColor defaultColor(const char* key) {
  const TOLMPreferenceDefault* entry = TOLMPreferenceDefaultForKey(key);
  if (!entry) return {};
  return {entry->color[0], entry->color[1], entry->color[2], entry->color[3]};
}

// Anything other than the application image is a fully transparent 128 by 128 square.
QImage defaultImage(TOLMDefaultImage which) {
  if (which == TOLMDefaultImage::ApplicationImage) return TOLMApplicationImage::image(128);
  QImage blank(128, 128, QImage::Format_ARGB32_Premultiplied);
  blank.fill(Qt::transparent);
  return blank;
}

// The blank default is stored as a 128 by 128 image built directly, not converted from a drawn
// QImage.
TOLMImage storedFormOf(TOLMDefaultImage which) {
  if (which == TOLMDefaultImage::Blank128) return TOLMImage{128, 128, {}};
  return TOLMQtConversions::imageFromQImage(defaultImage(which));
}

}  // namespace

// Nothing is read here: the defaults are written only when the observed launch notification
// arrives, while the store observer is registered at once.
TOLMPreferenceController::TOLMPreferenceController(TOLMDefaultsStore& store, TOLMRunLoop& loop,
                                                   TOLMNotificationCenter& center, QObject* parent)
    : QObject(parent), store_(store), loop_(loop) {
  willFinishObserver_ = center.addObserver(NSApplicationWillFinishLaunchingNotification, nullptr,
                                           [this](const TOLMNotification&) { setUpDefaults(); });
  storeObserver_ = store_.addChangeObserver([this](const std::string* key) { storeDidChange(key); });
}

TOLMPreferenceController::~TOLMPreferenceController() { store_.removeChangeObserver(storeObserver_); }

// The slot is the entry's index in the defaults table, found by pointer difference; a key outside
// the table gives kNoSlot, and its values are never cached.
std::size_t TOLMPreferenceController::slotForKey(const char* key) {
  const TOLMPreferenceDefault* entry = TOLMPreferenceDefaultForKey(key);
  return entry ? static_cast<std::size_t>(entry - TOLMPreferenceDefaults().data()) : kNoSlot;
}

void TOLMPreferenceController::storeDidChange(const std::string* key) {
  // A null key stands for a change to any key, so every cached value goes.
  if (!key) {
    cache_.fill(Cached{});
    return;
  }
  const std::size_t slot = slotForKey(key->c_str());
  if (slot == kNoSlot) return;
  // Clears the key's own entry, then every derived value built from it: after a change to
  // borderOpacity, the faded borderColor kept in borderColor's slot is rebuilt on its next read.
  cache_[slot] = Cached{};
  for (Cached& entry : cache_) {
    if (entry.dependsOn != slot) continue;
    entry.derivedValid = false;
    entry.derivedColor = QColor();
    entry.derivedImage = QImage();
    entry.derivedFont = QFont();
  }
}

// setUpDefaults runs the first, then the second, after the store holds its values; either may be
// empty.
void TOLMPreferenceController::setPanelSetUp(std::function<void()> setUpStupidIBStuff,
                                             std::function<void()> updateInterfaceFromDefaults) {
  setUpStupidIBStuff_ = std::move(setUpStupidIBStuff);
  updateInterfaceFromDefaults_ = std::move(updateInterfaceFromDefaults);
}

void TOLMPreferenceController::setUpDefaults() {
  // Shown for the whole setup and closed once the loop has run for a second.
  TOLMStatusWindow statusWindow;
  statusWindow.startAnimation();
  statusWindow.show();
  statusWindow.raise();

  // A first launch writes the whole table; a later one rewrites it only when the stored version is
  // below TOLMPreferenceVersion, so a current store keeps what the user set.
  if (!store_.boolForKey("written_to")) {
    resetDefaults();
  } else {
    const double version = store_.floatForKey("preference_version");
    if (version < TOLMPreferenceVersion) writeNewDefaultsForVersion(version);
  }
  if (setUpStupidIBStuff_) setUpStupidIBStuff_();
  if (updateInterfaceFromDefaults_) updateInterfaceFromDefaults_();

  // Wait without freezing the screen, so the indicator keeps moving.
  loop_.runFor(1.0);

  statusWindow.stopAnimation();
  statusWindow.close();
}

// Overwrites every key in the table with its default: whole numbers as floats, colours and images
// archived, rectangles as text.
void TOLMPreferenceController::resetDefaults(QObject*) {
  for (const TOLMPreferenceDefault& entry : TOLMPreferenceDefaults()) {
    switch (entry.form) {
      case TOLMPreferenceForm::Boolean:
        // A table number of 0 gives false; any other, 0.5 included, gives true.
        store_.setBool(entry.key, entry.number != 0.0);
        break;
      case TOLMPreferenceForm::Float:
      case TOLMPreferenceForm::WholeNumber:
        store_.setFloat(entry.key, entry.number);
        break;
      case TOLMPreferenceForm::Text:
        store_.setString(entry.key, entry.text);
        break;
      case TOLMPreferenceForm::Color:
        store_.setData(entry.key, archived(TOLMArchiveObject::color(
                                      {entry.color[0], entry.color[1], entry.color[2], entry.color[3]})));
        break;
      case TOLMPreferenceForm::Image:
        store_.setData(entry.key, archived(TOLMArchiveObject::image(storedFormOf(entry.image))));
        break;
      case TOLMPreferenceForm::Rectangle:
        store_.setString(entry.key, TOLMQtConversions::stringFromRect(
                                        QRectF(entry.rect[0], entry.rect[1], entry.rect[2], entry.rect[3]))
                                        .toStdString());
        break;
    }
  }
}

void TOLMPreferenceController::writeNewDefaultsForVersion(double version) {
  // Older key sets are not migrated key by key: they are replaced whole.
  if (version < TOLMPreferenceVersion) resetDefaults();
}

// Each accessor finds its key's slot in the table once.
#define VK_SLOT(key) [] { static const std::size_t slot = slotForKey(key); return slot; }()
// Each macro defines one accessor reading the given store key, which may differ from the
// accessor's name.
#define VK_BOOL(name, key) \
  bool TOLMPreferenceController::name() const { return store_.boolForKey(key); }
#define VK_FLOAT(name, key) \
  float TOLMPreferenceController::name() const { return static_cast<float>(store_.floatForKey(key)); }
#define VK_TEXT(name, key) \
  QString TOLMPreferenceController::name() const { return QString::fromStdString(store_.stringForKey(key).value_or("")); }
// Every VK_SLOT expansion is its own lambda, so each accessor keeps its own slot, found on its
// first call.
#define VK_FONT(name, key) \
  QFont TOLMPreferenceController::name(double pointSize) const { return fontForKey(key, VK_SLOT(key), pointSize); }
#define VK_COLOR(name, key) \
  QColor TOLMPreferenceController::name() const { return colorForKey(key, VK_SLOT(key)); }
// With applyOpacity the colour's alpha comes from the opacity key; without it the stored colour
// returns with its own alpha.
#define VK_COLOR_OPACITY(name, key, opacityKey)                                                   \
  QColor TOLMPreferenceController::name(bool applyOpacity) const {                                \
    return colorWithOpacity(key, VK_SLOT(key), opacityKey, VK_SLOT(opacityKey), applyOpacity);    \
  }
#define VK_IMAGE_OPACITY(name, key, opacityKey)                                                   \
  QImage TOLMPreferenceController::name(bool applyOpacity) const {                                \
    return imageWithOpacity(key, VK_SLOT(key), opacityKey, VK_SLOT(opacityKey), applyOpacity);    \
  }

// Booleans are read straight from the store, uncached; volumeOverridesSysVol is the one whose key
// differs from its name.
VK_BOOL(shouldDisplayDockedTime, "shouldDisplayDockedTime")
VK_BOOL(shouldDisplayDockedMilitaryTime, "shouldDisplayDockedMilitaryTime")
VK_BOOL(shouldDisplayDockedDateMenu, "shouldDisplayDockedDateMenu")
VK_BOOL(shouldRemoveAppIconFromDock, "shouldRemoveAppIconFromDock")
VK_BOOL(borderColorEnabled, "borderColorEnabled")
VK_BOOL(borderImageEnabled, "borderImageEnabled")
VK_BOOL(interiorColorEnabled, "interiorColorEnabled")
VK_BOOL(interiorImageEnabled, "interiorImageEnabled")
VK_BOOL(borderImageDoesScaleToFit, "borderImageDoesScaleToFit")
VK_BOOL(interiorImageDoesScaleToFit, "interiorImageDoesScaleToFit")
VK_BOOL(shouldDisplaySeconds, "shouldDisplaySeconds")
VK_BOOL(shouldDisplayDate, "shouldDisplayDate")
VK_BOOL(shouldFlashSeparator, "shouldFlashSeparator")
VK_BOOL(shouldDisplayMilitaryStyle, "shouldDisplayMilitaryStyle")
VK_BOOL(shouldDisplayResizeBox, "shouldDisplayResizeBox")
VK_BOOL(isInDesktopMode, "isInDesktopMode")
VK_BOOL(desktopCalendarIsDraggable, "desktopCalendarIsDraggable")
VK_BOOL(volumeOverridesSysVol, "volumeOverridesSystemVolume")
VK_BOOL(speaksAlarmMessages, "speaksAlarmMessages")
VK_BOOL(sinusoidalVolumeEnabled, "sinusoidalVolumeEnabled")
VK_BOOL(linearVolumeEnabled, "linearVolumeEnabled")
VK_BOOL(sinusoidalSpeedEnabled, "sinusoidalSpeedEnabled")
VK_BOOL(linearSpeedEnabled, "linearSpeedEnabled")
VK_BOOL(alarmsWindowIsOpen, "alarmsWindowIsOpen")
VK_BOOL(calendarsWindowIsOpen, "calendarsWindowIsOpen")
VK_BOOL(dateInspectorWindowIsOpen, "dateInspectorWindowIsOpen")
VK_BOOL(clockWindowIsOpen, "clockWindowIsOpen")
VK_BOOL(eventManagerWindowOpen, "eventManagerWindowOpen")
VK_BOOL(kitchenWindowOpen, "kitchenWindowOpen")
VK_BOOL(stopWatchWindowOpen, "stopWatchWindowOpen")
VK_BOOL(simpleAlarmsEnabled, "simpleAlarmsEnabled")

VK_FLOAT(dockImageOpacity, "dockImageOpacity")
VK_FLOAT(borderOpacity, "borderOpacity")
VK_FLOAT(interiorOpacity, "interiorOpacity")
VK_FLOAT(dateBoxOpacity, "dateBoxOpacity")
VK_FLOAT(matrixSeparatorOpacity, "matrixSeparatorOpacity")
VK_FLOAT(backgroundOpacity, "backgroundOpacity")
VK_FLOAT(dateNumberOpacity, "dateNumberOpacity")
VK_FLOAT(monthYearDayOfWeekOpacity, "monthYearDayOfWeekOpacity")
VK_FLOAT(selectedDateOpacity, "selectedDateOpacity")
VK_FLOAT(holidayOpacity, "holidayOpacity")
VK_FLOAT(todayOpacity, "todayOpacity")
VK_FLOAT(calendarWindowOpacity, "calendarWindowOpacity")
VK_FLOAT(musicVolume, "musicVolume")
VK_FLOAT(musicSpeed, "musicSpeed")
VK_FLOAT(customVolumeRate, "customVolumeRate")
VK_FLOAT(customSpeedRate, "customSpeedRate")

int TOLMPreferenceController::snoozeTime() const { return store_.integerForKey("snoozeTime"); }
int TOLMPreferenceController::messageSize() const { return store_.integerForKey("messageSize"); }

// A missing key reads as empty text; the font accessors below read these same keys.
VK_TEXT(dockedTimeFontName, "dockedTimeFontName")
VK_TEXT(timeFontName, "timeFont")
VK_TEXT(clockShape, "clockShape")
VK_TEXT(messageFont, "messageFont")
VK_TEXT(kitchenFontName, "kitchenFontName")
VK_TEXT(stopWatchFontName, "stopWatchFontName")
VK_TEXT(kitchenSound, "kitchenSound")

VK_FONT(dockedTimeFont, "dockedTimeFontName")
VK_FONT(timeFont, "timeFont")
VK_FONT(kitchenFont, "kitchenFontName")
VK_FONT(stopWatchFont, "stopWatchFontName")

QFont TOLMPreferenceController::messageTextFont() const {
  const std::size_t nameSlot = VK_SLOT("messageFont");
  const std::size_t sizeSlot = VK_SLOT("messageSize");
  // With either key outside the table nothing is cached and the font is built on every call.
  if (nameSlot == kNoSlot || sizeSlot == kNoSlot) return fontForKey("messageFont", nameSlot, messageSize());
  Cached& entry = cache_[nameSlot];
  // Kept in the name slot's derived value, recording the size slot, so a messageSize change clears
  // it through storeDidChange and a messageFont change resets the whole entry. A messageSize of 14
  // gives the named font at 14 points; 0 keeps its resolved size.
  if (!entry.derivedValid || entry.dependsOn != sizeSlot) {
    entry.derivedFont = fontForKey("messageFont", nameSlot, messageSize());
    entry.dependsOn = sizeSlot;
    entry.derivedValid = true;
  }
  return entry.derivedFont;
}

// Plain colours, decoded once per slot and kept until their key changes.
VK_COLOR(dockedTimeColor, "dockedTimeColor")
VK_COLOR(timeColor, "timeColor")
VK_COLOR(messageColor, "messageColor")
VK_COLOR(kitchenColor, "kitchenColor")
VK_COLOR(stopWatchColor, "stopWatchColor")
VK_COLOR(kitchenFontColor, "kitchenFontColor")
VK_COLOR(stopWatchFontColor, "stopWatchFontColor")

VK_COLOR_OPACITY(borderColor, "borderColor", "borderOpacity")
VK_COLOR_OPACITY(interiorColor, "interiorColor", "interiorOpacity")
VK_COLOR_OPACITY(dateBoxColor, "dateBoxColor", "dateBoxOpacity")
VK_COLOR_OPACITY(matrixSeparatorColor, "matrixSeparatorColor", "matrixSeparatorOpacity")
VK_COLOR_OPACITY(backgroundColor, "backgroundColor", "backgroundOpacity")
VK_COLOR_OPACITY(dateNumberColor, "dateNumberColor", "dateNumberOpacity")
VK_COLOR_OPACITY(monthYearDayOfWeekColor, "monthYearDayOfWeekColor", "monthYearDayOfWeekOpacity")
VK_COLOR_OPACITY(selectedDateColor, "selectedDateColor", "selectedDateOpacity")
VK_COLOR_OPACITY(holidayColor, "holidayColor", "holidayOpacity")
VK_COLOR_OPACITY(todayColor, "todayColor", "todayOpacity")
VK_IMAGE_OPACITY(dockImageDisplayedBehindTime, "dockImageDisplayedBehindTime", "dockImageOpacity")
VK_IMAGE_OPACITY(borderImage, "borderImage", "borderOpacity")
VK_IMAGE_OPACITY(interiorImage, "interiorImage", "interiorOpacity")

#undef VK_SLOT
#undef VK_BOOL
#undef VK_FLOAT
#undef VK_TEXT
#undef VK_FONT
#undef VK_COLOR
#undef VK_COLOR_OPACITY
#undef VK_IMAGE_OPACITY

QColor TOLMPreferenceController::colorForKey(const char* key, std::size_t slot) const {
  const auto decode = [&] {
    const TOLMArchiveObject object = unarchived(store_.dataForKey(key));
    // A missing or damaged value shows the factory colour rather than nothing.
    const TOLMColor* color = object.colorValue();
    return TOLMQtConversions::qColorFromColor(color ? *color : defaultColor(key));
  };
  // A key outside the table is decoded on every call.
  if (slot == kNoSlot) return decode();
  Cached& entry = cache_[slot];
  // Decoded on the first read after the slot was cleared; later reads return the cached copy.
  if (!entry.valid) {
    entry.color = decode();
    entry.valid = true;
  }
  return entry.color;
}

QColor TOLMPreferenceController::colorWithOpacity(const char* colorKey, std::size_t colorSlot,
                                                  const char* opacityKey, std::size_t opacitySlot,
                                                  bool applyOpacity) const {
  const auto apply = [&] {
    QColor color = colorForKey(colorKey, colorSlot);
    // The stored alpha is replaced, not multiplied: opacity 0.4 gives alpha 0.4 whatever the
    // stored colour had, and 1.3 is held to 1.
    color.setAlphaF(std::clamp(static_cast<float>(store_.floatForKey(opacityKey)), 0.0f, 1.0f));
    return color;
  };
  // The plain colour comes from its own cache and leaves the derived value alone.
  if (!applyOpacity) return colorForKey(colorKey, colorSlot);
  if (colorSlot == kNoSlot || opacitySlot == kNoSlot) return apply();
  Cached& entry = cache_[colorSlot];
  // Rebuilt when storeDidChange has cleared it or when the entry last recorded another key.
  if (!entry.derivedValid || entry.dependsOn != opacitySlot) {
    entry.derivedColor = apply();
    entry.dependsOn = opacitySlot;
    entry.derivedValid = true;
  }
  return entry.derivedColor;
}

QImage TOLMPreferenceController::imageForKey(const char* key, std::size_t slot) const {
  // A stored image wins; otherwise the table's default image, and a key outside the table gets the
  // blank square.
  const auto decode = [&] {
    const TOLMArchiveObject object = unarchived(store_.dataForKey(key));
    if (const TOLMImage* image = object.imageValue()) return TOLMQtConversions::qImageFromImage(*image);
    const TOLMPreferenceDefault* entry = TOLMPreferenceDefaultForKey(key);
    return defaultImage(entry ? entry->image : TOLMDefaultImage::Blank128);
  };
  if (slot == kNoSlot) return decode();
  Cached& entry = cache_[slot];
  if (!entry.valid) {
    entry.image = decode();
    entry.valid = true;
  }
  return entry.image;
}

QImage TOLMPreferenceController::imageWithOpacity(const char* imageKey, std::size_t imageSlot,
                                                  const char* opacityKey, std::size_t opacitySlot,
                                                  bool applyOpacity) const {
  const auto apply = [&] {
    const QImage stored = imageForKey(imageKey, imageSlot);
    // Drawn on a transparent canvas at the painter's opacity, so every alpha is scaled: at 0.5 an
    // opaque pixel ends half transparent, and a half-transparent one ends at a quarter.
    QImage result(stored.size(), QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.setOpacity(std::clamp(store_.floatForKey(opacityKey), 0.0, 1.0));
    painter.drawImage(QPointF(0, 0), stored);
    painter.end();
    return result;
  };
  if (!applyOpacity) return imageForKey(imageKey, imageSlot);
  if (imageSlot == kNoSlot || opacitySlot == kNoSlot) return apply();
  Cached& entry = cache_[imageSlot];
  if (!entry.derivedValid || entry.dependsOn != opacitySlot) {
    entry.derivedImage = apply();
    entry.dependsOn = opacitySlot;
    entry.derivedValid = true;
  }
  return entry.derivedImage;
}

// Finds the slot on every call, for keys chosen at run time, but shares the accessors' cache.
QColor TOLMPreferenceController::storedColor(const char* key) const { return colorForKey(key, slotForKey(key)); }

QImage TOLMPreferenceController::storedImage(const char* key) const { return imageForKey(key, slotForKey(key)); }

void TOLMPreferenceController::setColorForKey(const char* key, const QColor& color) {
  // Writes through the store only; the cached colour is dropped when the store reports the change
  // to storeDidChange.
  store_.setData(key, archived(TOLMArchiveObject::color(TOLMQtConversions::colorFromQColor(color))));
}

void TOLMPreferenceController::setImageForKey(const char* key, const QImage& image) {
  store_.setData(key, archived(TOLMArchiveObject::image(TOLMQtConversions::imageFromQImage(image))));
}

QFont TOLMPreferenceController::fontForKey(const char* key, std::size_t slot, double pointSize) const {
  // Resolved once per slot with a size argument of 0; font is a copy, so the size set below never
  // changes the cached font.
  const auto resolve = [&] {
    return TOLMFontNames::fontWithName(QString::fromStdString(store_.stringForKey(key).value_or("")), 0);
  };
  QFont font;
  if (slot == kNoSlot) {
    font = resolve();
  } else {
    Cached& entry = cache_[slot];
    if (!entry.valid) {
      entry.font = resolve();
      entry.valid = true;
    }
    font = entry.font;
  }
  // Only a positive size is applied: 12.5 gives 12.5 points, while 0 or less keeps the resolved
  // size.
  if (pointSize > 0) font.setPointSizeF(pointSize);
  return font;
}

QRectF TOLMPreferenceController::frameForKey(const char* key, const QRectF& fallback) const {
  const QRectF frame = TOLMQtConversions::rectFromString(QString::fromStdString(store_.stringForKey(key).value_or("")));
  // A frame with zero width or height is never returned; the fallback takes its place.
  if (frame.width() == 0 || frame.height() == 0) return fallback;
  return frame;
}

// Stored as text under clk_win, as the desktop calendar's frame is under desktop_cal.
QRectF TOLMPreferenceController::clockWindowFrame() const { return frameForKey("clk_win", QRectF(205, 604, 213, 120)); }

QRectF TOLMPreferenceController::desktopCalendarWindowFrame() const {
  return frameForKey("desktop_cal", QRectF(190, 530, 224, 150));
}

void TOLMPreferenceController::setClockWindowFrame(const QRectF& frame) {
  store_.setString("clk_win", TOLMQtConversions::stringFromRect(frame).toStdString());
}

void TOLMPreferenceController::setDesktopCalendarWindowFrame(const QRectF& frame) {
  store_.setString("desktop_cal", TOLMQtConversions::stringFromRect(frame).toStdString());
}

// "Zeta" sorts before "alpha", since capitals come before small letters in this comparison.
QStringList TOLMPreferenceController::allFontsInAlphabeticalOrder() {
  QStringList names = TOLMFontNames::availableFontNames();
  // Plain case-sensitive comparison, as the pop-up menus expect.
  std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) { return a.compare(b) < 0; });
  return names;
}

QString TOLMPreferenceController::systemSoundsDirectory() { return TOLMSystemSounds::applicationSoundsFolder(); }

// The application's own sounds, then the desktop's sound theme.
QStringList TOLMPreferenceController::allSystemSounds() { return TOLMSystemSounds::standard().names(); }

QStringList TOLMPreferenceController::allSystemSoundsInDirectory(const QString& directory) {
  return TOLMSystemSounds::applicationSoundsIn(directory);
}
