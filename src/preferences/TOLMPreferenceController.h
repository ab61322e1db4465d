#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QObject>
#include <QRectF>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/TOLMNotificationCenter.h"
#include "preferences/TOLMPreferenceKeys.h"

class TOLMDefaultsStore;
class TOLMRunLoop;
class TOLMStatusWindow;

// Owns every user setting: writes the factory defaults, decides at start-up
// whether the stored settings are current, and answers each component through
// one accessor per setting. Numbers, flags and texts are read from the store
// at every call; decoded colours and images (also at their opacity) and
// resolved fonts are kept until the store reports a change of their key (or
// of the opacity or size they depend on), so a painter may ask freely.
class TOLMPreferenceController : public QObject {
  Q_OBJECT
 public:
  TOLMPreferenceController(TOLMDefaultsStore& store, TOLMRunLoop& loop, TOLMNotificationCenter& center,
                           QObject* parent = nullptr);
  ~TOLMPreferenceController() override;

  // Start-up, on the will-finish-launching notification.
  void setUpDefaults();
  void resetDefaults(QObject* sender = nullptr);
  void writeNewDefaultsForVersion(double version);
  // The panel's own set-up; installed by the panel when it exists.
  void setPanelSetUp(std::function<void()> setUpStupidIBStuff, std::function<void()> updateInterfaceFromDefaults);

  bool shouldDisplayDockedTime() const;
  bool shouldDisplayDockedMilitaryTime() const;
  bool shouldDisplayDockedDateMenu() const;
  bool shouldRemoveAppIconFromDock() const;
  bool borderColorEnabled() const;
  bool borderImageEnabled() const;
  bool interiorColorEnabled() const;
  bool interiorImageEnabled() const;
  bool borderImageDoesScaleToFit() const;
  bool interiorImageDoesScaleToFit() const;
  bool shouldDisplaySeconds() const;
  bool shouldDisplayDate() const;
  bool shouldFlashSeparator() const;
  bool shouldDisplayMilitaryStyle() const;
  bool shouldDisplayResizeBox() const;
  bool isInDesktopMode() const;
  bool desktopCalendarIsDraggable() const;
  bool volumeOverridesSysVol() const;
  bool speaksAlarmMessages() const;
  bool sinusoidalVolumeEnabled() const;
  bool linearVolumeEnabled() const;
  bool sinusoidalSpeedEnabled() const;
  bool linearSpeedEnabled() const;
  bool alarmsWindowIsOpen() const;
  bool calendarsWindowIsOpen() const;
  bool dateInspectorWindowIsOpen() const;
  bool clockWindowIsOpen() const;
  bool eventManagerWindowOpen() const;
  bool kitchenWindowOpen() const;
  bool stopWatchWindowOpen() const;
  bool simpleAlarmsEnabled() const;

  float dockImageOpacity() const;
  float borderOpacity() const;
  float interiorOpacity() const;
  float dateBoxOpacity() const;
  float matrixSeparatorOpacity() const;
  float backgroundOpacity() const;
  float dateNumberOpacity() const;
  float monthYearDayOfWeekOpacity() const;
  float selectedDateOpacity() const;
  float holidayOpacity() const;
  float todayOpacity() const;
  float calendarWindowOpacity() const;
  float musicVolume() const;
  float musicSpeed() const;
  float customVolumeRate() const;
  float customSpeedRate() const;

  int snoozeTime() const;
  int messageSize() const;

  // Stored text; an empty string when the key is missing.
  QString dockedTimeFontName() const;
  QString timeFontName() const;
  QString clockShape() const;
  QString messageFont() const;
  QString kitchenFontName() const;
  QString stopWatchFontName() const;
  QString kitchenSound() const;

  // The stored font names resolved to installed fonts (resolving scans every
  // installed family, so the result is kept until the name changes).
  QFont dockedTimeFont(double pointSize) const;
  QFont timeFont(double pointSize) const;
  QFont kitchenFont(double pointSize) const;
  QFont stopWatchFont(double pointSize) const;
  // messageFont at messageSize.
  QFont messageTextFont() const;

  QColor dockedTimeColor() const;
  QColor timeColor() const;
  QColor messageColor() const;
  QColor kitchenColor() const;
  QColor stopWatchColor() const;
  QColor kitchenFontColor() const;
  QColor stopWatchFontColor() const;

  // With applyOpacity the paired opacity replaces the colour's alpha / is the
  // opacity the image is drawn at.
  QColor borderColor(bool applyOpacity) const;
  QColor interiorColor(bool applyOpacity) const;
  QColor dateBoxColor(bool applyOpacity) const;
  QColor matrixSeparatorColor(bool applyOpacity) const;
  QColor backgroundColor(bool applyOpacity) const;
  QColor dateNumberColor(bool applyOpacity) const;
  QColor monthYearDayOfWeekColor(bool applyOpacity) const;
  QColor selectedDateColor(bool applyOpacity) const;
  QColor holidayColor(bool applyOpacity) const;
  QColor todayColor(bool applyOpacity) const;
  QImage dockImageDisplayedBehindTime(bool applyOpacity) const;
  QImage borderImage(bool applyOpacity) const;
  QImage interiorImage(bool applyOpacity) const;

  // A colour or image key as stored (no opacity applied), and storing one in
  // the archive's form; for the preferences panel.
  QColor storedColor(const char* key) const;
  QImage storedImage(const char* key) const;
  void setColorForKey(const char* key, const QColor& color);
  void setImageForKey(const char* key, const QImage& image);

  QRectF clockWindowFrame() const;
  QRectF desktopCalendarWindowFrame() const;
  void setClockWindowFrame(const QRectF& frame);
  void setDesktopCalendarWindowFrame(const QRectF& frame);

  static QStringList allFontsInAlphabeticalOrder();
  // The sounds folder shipped with the application.
  static QString systemSoundsDirectory();
  static QStringList allSystemSounds();
  static QStringList allSystemSoundsInDirectory(const QString& directory);

  TOLMDefaultsStore& store() const { return store_; }

  // The position of a key in the key table; kNoSlot for a key not in it.
  static constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);
  static std::size_t slotForKey(const char* key);

 private:
  // What is kept for one key of the table: its decoded value, and the form
  // derived from it and a second key (the opacity applied, the font at a size).
  struct Cached {
    bool valid = false;
    QColor color;
    QImage image;
    QFont font;
    bool derivedValid = false;
    std::size_t dependsOn = kNoSlot;
    QColor derivedColor;
    QImage derivedImage;
    QFont derivedFont;
  };

  QColor colorForKey(const char* key, std::size_t slot) const;
  QColor colorWithOpacity(const char* colorKey, std::size_t colorSlot, const char* opacityKey,
                          std::size_t opacitySlot, bool applyOpacity) const;
  QImage imageForKey(const char* key, std::size_t slot) const;
  QImage imageWithOpacity(const char* imageKey, std::size_t imageSlot, const char* opacityKey,
                          std::size_t opacitySlot, bool applyOpacity) const;
  QFont fontForKey(const char* key, std::size_t slot, double pointSize) const;
  QRectF frameForKey(const char* key, const QRectF& fallback) const;
  void storeDidChange(const std::string* key);

  TOLMDefaultsStore& store_;
  TOLMRunLoop& loop_;
  TOLMObserverToken willFinishObserver_;
  std::function<void()> setUpStupidIBStuff_;
  std::function<void()> updateInterfaceFromDefaults_;
  mutable std::array<Cached, TOLMPreferenceKeyCount> cache_;
  std::uint64_t storeObserver_ = 0;
};
