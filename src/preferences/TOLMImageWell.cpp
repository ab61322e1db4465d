/*
 * A frame that takes images from drops, a file chooser and the keyboard, all ending in take, which
 * shrinks an image larger than kLargestSide, shows it and emits imageChosen. setImage shows an
 * image without announcing it. Images are read through QImageReader, both for files and for
 * dropped local file URLs.
 */
#include "preferences/TOLMImageWell.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QImageReader>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QUrl>

namespace {

// One pattern per format the reader supports, so png and jpg give a filter of the form "Images
// (*.png *.jpg)".
QString imageFileFilter() {
  QStringList patterns;
  for (const QByteArray& format : QImageReader::supportedImageFormats()) {
    patterns << QStringLiteral("*.") + QString::fromLatin1(format);
  }
  return QStringLiteral("Images (%1)").arg(patterns.join(QLatin1Char(' ')));
}

QImage readImage(const QString& path) {
  QImageReader reader(path);
  // As the picture is seen, whatever orientation the camera recorded.
  reader.setAutoTransform(true);
  // A file that cannot be read gives a null image.
  return reader.read();
}

}  // namespace

TOLMImageWell::TOLMImageWell(QWidget* parent) : QFrame(parent) {
  setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  setFocusPolicy(Qt::StrongFocus);
  setAcceptDrops(true);
  setMinimumSize(64, 64);
  // The default chooser; setFileChooser replaces it.
  chooser_ = [](QWidget* dialogParent, const QString& title) {
    return QFileDialog::getOpenFileName(dialogParent, title, QString(), imageFileFilter());
  };
}

void TOLMImageWell::setImage(const QImage& image) {
  image_ = image;
  update();
}

bool TOLMImageWell::chooseFile() {
  const QString title = accessibleName().isEmpty() ? QStringLiteral("Choose an Image") : accessibleName();
  const QString path = chooser_ ? chooser_(window(), title) : QString();
  // A cancelled dialog gives an empty path, and nothing is read.
  return !path.isEmpty() && takeImageFromFile(path);
}

bool TOLMImageWell::takeImageFromFile(const QString& path) {
  QImage image = readImage(path);
  // An unreadable file leaves the current image in place.
  if (image.isNull()) return false;
  take(std::move(image));
  return true;
}

QImage TOLMImageWell::imageFromMimeData(const QMimeData* data) {
  if (!data) return {};
  // Image data wins; otherwise the local file URLs are tried in order and the first readable one
  // is taken, and remote URLs are skipped.
  if (data->hasImage()) {
    const QImage image = qvariant_cast<QImage>(data->imageData());
    if (!image.isNull()) return image;
  }
  for (const QUrl& url : data->urls()) {
    if (!url.isLocalFile()) continue;
    const QImage image = readImage(url.toLocalFile());
    if (!image.isNull()) return image;
  }
  return {};
}

void TOLMImageWell::take(QImage image) {
  // Scaled to fit within a 2048 square keeping its shape: 4000 by 3000 becomes 2048 by 1536, while
  // 1000 by 1000 is left as it is.
  if (image.width() > kLargestSide || image.height() > kLargestSide) {
    image = image.scaled(kLargestSide, kLargestSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  }
  setImage(image);
  // Announces the shown copy, so listeners get the scaled image.
  emit imageChosen(image_);
}

QSize TOLMImageWell::sizeHint() const { return {96, 96}; }

void TOLMImageWell::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  if (image_.isNull()) return;
  const QRect inside = contentsRect().adjusted(4, 4, -4, -4);
  // Fitted inside the frame but never enlarged: a 32 by 32 image in an 88 by 88 area is drawn at
  // 32 by 32, centred.
  const QSize size = image_.size().scaled(inside.size(), Qt::KeepAspectRatio).boundedTo(image_.size());
  const QRect target(inside.center().x() - size.width() / 2 + 1, inside.center().y() - size.height() / 2 + 1,
                     size.width(), size.height());
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(target, image_);
}

void TOLMImageWell::dragEnterEvent(QDragEnterEvent* event) {
  // Only looks at the kind of file here; it is read on the drop.
  const QMimeData* data = event->mimeData();
  bool carriesImage = data->hasImage();
  for (const QUrl& url : data->urls()) {
    // One readable local file is enough for the drag to be accepted.
    if (url.isLocalFile() && QImageReader(url.toLocalFile()).canRead()) carriesImage = true;
  }
  if (carriesImage) event->acceptProposedAction();
}

void TOLMImageWell::dropEvent(QDropEvent* event) {
  QImage image = imageFromMimeData(event->mimeData());
  // A drop that yields no image is not accepted, so the source sees it refused.
  if (image.isNull()) return;
  event->acceptProposedAction();
  take(std::move(image));
}

void TOLMImageWell::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
      chooseFile();
      return;
    case Qt::Key_Delete:
    case Qt::Key_Backspace: {
      // Goes through take, so the blank image is announced like any chosen one.
      QImage blank(kBlankSide, kBlankSide, QImage::Format_ARGB32_Premultiplied);
      blank.fill(Qt::transparent);
      take(std::move(blank));
      return;
    }
    default:
      QFrame::keyPressEvent(event);
  }
}

void TOLMImageWell::mouseDoubleClickEvent(QMouseEvent*) { chooseFile(); }
