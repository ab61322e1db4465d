#include "editors/TOLMOpenPanel.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QList>
#include <QUrl>

namespace {

// Qt's panel takes a folder only in its folders-only mode; this one also
// takes the folder that is selected (or open) when the user presses Open.
// Double-clicking a folder still goes into it.
class FileOrFolderPanel : public QFileDialog {
 public:
  using QFileDialog::QFileDialog;
  bool takesFolders = false;
  void accept() override {
    const QStringList chosen = selectedFiles();
    if (takesFolders && chosen.size() == 1 && QFileInfo(chosen.front()).isDir()) {
      QDialog::accept();
      return;
    }
    QFileDialog::accept();
  }
};

}  // namespace

std::optional<QString> TOLMOpenPanel::runModalForTypes(QWidget* parent, const Request& request) {
  FileOrFolderPanel panel(parent, request.title);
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
  if (request.chooseFilesAndDirectories) {
    // Only the panel of our own can be told to take a folder as well.
    panel.setOption(QFileDialog::DontUseNativeDialog, true);
    panel.setFileMode(QFileDialog::ExistingFile);
    panel.takesFolders = true;
  } else if (request.chooseDirectories) {
    panel.setFileMode(QFileDialog::Directory);
    panel.setOption(QFileDialog::ShowDirsOnly, true);
  } else {
    panel.setFileMode(QFileDialog::ExistingFile);
    if (!request.fileTypes.isEmpty()) {
      QStringList patterns;
      bool withoutExtension = false;
      for (const QString& type : request.fileTypes) {
        if (type.isEmpty()) {
          withoutExtension = true;
        } else {
          patterns << QStringLiteral("*.") + type;
        }
      }
      QStringList filters{QFileDialog::tr("Allowed files (%1)").arg(patterns.join(QLatin1Char(' ')))};
      // A name filter cannot pick out files without an extension: offer every file too.
      if (withoutExtension) filters << QFileDialog::tr("All files (*)");
      panel.setNameFilters(filters);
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
