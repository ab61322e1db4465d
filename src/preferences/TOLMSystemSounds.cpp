/*
 * Lists sound files from two folders and turns a name back into its file. Files in the application
 * folder count when their name ends in "aiff"; files in the theme folder count when their suffix
 * is oga, ogg or wav. Each call to names or pathForName reads both folders again, so nothing is
 * cached. Names are file names without their last extension, and both methods walk the
 * application's entries before the theme's, so a listed name resolves to the file it was listed
 * for.
 */
#include "preferences/TOLMSystemSounds.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <utility>

#include "platform/TOLMApplicationFiles.h"

namespace {

// "Two.dots.aiff" -> "Two.dots"; a name without a dot stays whole.
QString withoutExtension(const QString& entry) {
  const qsizetype dot = entry.lastIndexOf(QLatin1Char('.'));
  // With dot > 0, a name whose only dot comes first, such as ".wav", stays whole instead of
  // becoming empty.
  return dot > 0 ? entry.left(dot) : entry;
}

QStringList filesIn(const QString& folder) {
  // An empty path would make QDir read the current directory, so it lists nothing instead.
  if (folder.isEmpty()) return {};
  const QDir dir(folder);
  if (!dir.exists()) return {};
  // Only files, sorted by name, so the order of names() follows the file names.
  return dir.entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
}

}  // namespace

TOLMSystemSounds::TOLMSystemSounds(QString applicationFolder, QString themeFolder)
    : applicationFolder_(std::move(applicationFolder)), themeFolder_(std::move(themeFolder)) {}

TOLMSystemSounds TOLMSystemSounds::standard() { return {applicationSoundsFolder(), desktopThemeFolder()}; }

QString TOLMSystemSounds::applicationSoundsFolder() {
  const QString found = TOLMApplicationFiles::find(QStringLiteral("sounds"));
  // When the lookup finds nothing, the result is "sounds" beside the executable even if that
  // folder is missing; filesIn then lists nothing for it.
  return found.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/sounds") : found;
}

QString TOLMSystemSounds::desktopThemeFolder() { return QStringLiteral("/usr/share/sounds/freedesktop/stereo"); }

QList<TOLMSystemSounds::Entry> TOLMSystemSounds::applicationEntries(const QString& folder) {
  QList<Entry> entries;
  for (const QString& entry : filesIn(folder)) {
    // The suffix test needs no dot: "Glassaiff" is listed whole.
    if (entry.endsWith(QLatin1String("aiff"))) entries.append({withoutExtension(entry), folder + QLatin1Char('/') + entry});
  }
  return entries;
}

QList<TOLMSystemSounds::Entry> TOLMSystemSounds::themeEntries(const QString& folder) {
  QList<Entry> entries;
  for (const QString& entry : filesIn(folder)) {
    // The formats a freedesktop sound theme may use.
    const QString suffix = QFileInfo(entry).suffix();
    // The comparison is case-sensitive: "bell.WAV" is not listed.
    if (suffix == QLatin1String("oga") || suffix == QLatin1String("ogg") || suffix == QLatin1String("wav")) {
      entries.append({withoutExtension(entry), folder + QLatin1Char('/') + entry});
    }
  }
  return entries;
}

QStringList TOLMSystemSounds::applicationSoundsIn(const QString& folder) {
  QStringList names;
  for (const Entry& entry : applicationEntries(folder)) names << entry.name;
  return names;
}

QStringList TOLMSystemSounds::names() const {
  QStringList names;
  QSet<QString> seen;
  for (const QList<Entry>& entries : {applicationEntries(applicationFolder_), themeEntries(themeFolder_)}) {
    for (const Entry& entry : entries) {
      // The first entry seen wins: with "bell.aiff" in the application folder and "bell.oga" in
      // the theme, "bell" is listed once.
      if (seen.contains(entry.name)) continue;
      seen.insert(entry.name);
      names << entry.name;
    }
  }
  return names;
}

std::optional<QString> TOLMSystemSounds::pathForName(const QString& name) const {
  // An empty name is answered without reading either folder.
  if (name.isEmpty()) return std::nullopt;
  for (const QList<Entry>& entries : {applicationEntries(applicationFolder_), themeEntries(themeFolder_)}) {
    for (const Entry& entry : entries) {
      // Searches in the same order that names() removes duplicates in, so "bell" gives the
      // application's file.
      if (entry.name == name) return entry.path;
    }
  }
  return std::nullopt;
}
