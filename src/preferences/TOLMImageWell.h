#pragma once

#include <QFrame>
#include <QImage>
#include <QString>
#include <functional>

class QMimeData;

// A framed image that takes a new image dropped on it (image data or an image
// file) or chosen from a file (double click, Space or Enter); Delete puts a
// blank image in its place. A taken image is shown and announced.
class TOLMImageWell : public QFrame {
  Q_OBJECT
 public:
  // Images larger than this on either side are scaled down before they are
  // taken: the settings file holds the image, and is written whole.
  static constexpr int kLargestSide = 2048;
  // The blank image Delete leaves.
  static constexpr int kBlankSide = 128;

  // Returns the path of the file picked, or an empty text.
  using FileChooser = std::function<QString(QWidget* parent, const QString& title)>;

  explicit TOLMImageWell(QWidget* parent = nullptr);

  const QImage& image() const { return image_; }
  // Shows the image; announces nothing.
  void setImage(const QImage& image);
  // Replaces the file dialog (tests choose without one).
  void setFileChooser(FileChooser chooser) { chooser_ = std::move(chooser); }

  // Asks for an image file and takes it; false when none was taken.
  bool chooseFile();
  // Takes the image of a file; false (and nothing changes) when it is none.
  bool takeImageFromFile(const QString& path);
  // The image the data carries, directly or as a local image file; null if none.
  static QImage imageFromMimeData(const QMimeData* data);

  QSize sizeHint() const override;

 signals:
  // The user put a new image in the well.
  void imageChosen(const QImage& image);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  void take(QImage image);

  QImage image_;
  FileChooser chooser_;
};
