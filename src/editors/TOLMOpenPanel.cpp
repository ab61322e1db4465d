#include "editors/TOLMOpenPanel.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QList>
#include <QUrl>

std::optional<QString> TOLMOpenPanel::runModalForTypes(QWidget* parent, const Request& request) {
  QFileDialog panel(parent, request.title);
  panel.setAcceptMode(QFileDialog::AcceptOpen);
  if (!request.directory.isEmpty()) panel.setDirectory(request.directory);
  if (!request.places.isEmpty()) {
    QList<QUrl> urls = panel.sidebarUrls();
    for (const QString& place : request.places) {
      const QUrl url = QUrl::fromLocalFile(place);
      if (!urls.contains(url)) urls << url;
    }
    panel.setSidebarUrls(urls);
  }
  if (request.chooseDirectories) {
    panel.setFileMode(QFileDialog::Directory);
    panel.setOption(QFileDialog::ShowDirsOnly, true);
  } else {
    panel.setFileMode(QFileDialog::ExistingFile);
    if (!request.fileTypes.isEmpty()) {
      QStringList patterns;
      for (const QString& type : request.fileTypes) patterns << QStringLiteral("*.") + type;
      panel.setNameFilter(QFileDialog::tr("Allowed files (%1)").arg(patterns.join(QLatin1Char(' '))));
    }
  }
  if (panel.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList chosen = panel.selectedFiles();
  if (chosen.isEmpty()) return std::nullopt;
  const QString canonical = QFileInfo(chosen.front()).canonicalFilePath();
  return canonical.isEmpty() ? chosen.front() : canonical;
}

QStringList TOLMOpenPanel::musicFileTypes() {
  // The desktop's own sounds are Ogg files (oga), so those can be chosen too.
  return {QStringLiteral("aiff"), QStringLiteral("aif"), QStringLiteral("mp3"),  QStringLiteral("wav"),
          QStringLiteral("wave"), QStringLiteral("avi"), QStringLiteral("swf"),  QStringLiteral("dv"),
          QStringLiteral("mpeg"), QStringLiteral("midi"), QStringLiteral("mid"), QStringLiteral("mpg"),
          QStringLiteral("oga"),  QStringLiteral("ogg")};
}
