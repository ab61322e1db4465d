/*
 * Members are built in the order declared: the UTC zone scope and the temporary folder come first,
 * then the notification center, the run loop, the defaults store writing its plist into that
 * folder, and the controller joining all three. The constructor then resets the defaults. The
 * helpers turn times of day into instants, move virtual time, and store colours and images
 * archived as the preferences keep them.
 */
#pragma once

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QString>
#include <QTemporaryDir>
#include <ostream>

#include "archive/TOLMArchiver.h"
#include "dates/TOLMUtcInstant.h"
#include "dates/TOLMZoneScope.h"
#include "platform/TOLMDefaultsStore.h"
#include "platform/TOLMNotificationCenter.h"
#include "platform/TOLMQtConversions.h"
#include "platform/TOLMVirtualRunLoop.h"
#include "preferences/TOLMPreferenceController.h"

// Readable failures for texts.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

// Factory preferences in a temporary store, on virtual time in UTC, starting
// on 4 July 2026 at 12:00:30.
class TOLMPreferencesFixture : public ::testing::Test {
 protected:
  TOLMPreferencesFixture() { prefs.resetDefaults(); }

  // Builds the instant to the whole minute and adds second afterwards, so fractions such as 30.5
  // are kept.
  static double at(int hour, int minute, double second, int day = 4) {
    return TOLMUtcInstant(2026, 7, day, hour, minute, 0) + second;
  }
  // advance takes a duration, so the target becomes its distance from now; a target before now
  // passes a negative amount.
  void advanceTo(double instant) { loop.advance(instant - loop.now()); }
  void setColor(const char* key, const QColor& color) {
    store.setData(key, TOLMArchiver::archivedDataWithRootObject(
                           TOLMArchiveObject::color(TOLMQtConversions::colorFromQColor(color))));
  }
  void setImage(const char* key, const QImage& image) {
    store.setData(key, TOLMArchiver::archivedDataWithRootObject(
                           TOLMArchiveObject::image(TOLMQtConversions::imageFromQImage(image))));
  }

  // Declared first so the zone holds while the loop and store are built and while they are
  // destroyed.
  TOLMZoneScope zone{"UTC"};
  QTemporaryDir dir;
  TOLMNotificationCenter center;
  TOLMVirtualRunLoop loop{center, at(12, 0, 30)};
  TOLMDefaultsStore store{(dir.path() + "/Vekkaro.plist").toStdString(), &loop};
  TOLMPreferenceController prefs{store, loop, center};
};
