#pragma once

#include <QObject>
#include <QImage>
#include <QString>
#include <functional>

class QMenu;
class QSystemTrayIcon;

// The application icon: on every window and, where the desktop has one, in the
// system tray with the application's menu.
class TOLMTrayIcon : public QObject {
  Q_OBJECT
 public:
  explicit TOLMTrayIcon(QObject* parent = nullptr);
  ~TOLMTrayIcon() override;

  // setApplicationIconImage:
  void setApplicationIconImage(const QImage& image);
  const QImage& applicationIconImage() const { return image_; }
  void setMenu(QMenu* menu);
  void show();
  bool isVisible() const;
  void setToolTip(const QString& text);
  QString toolTip() const;
  // What a left click does (the menu stays on the right button).
  void setClickHandler(std::function<void()> handler) { clicked_ = std::move(handler); }
  // As a left click on the icon.
  void click();

 private:
  std::function<void()> clicked_;
  QImage image_;
  QSystemTrayIcon* tray_ = nullptr;
};
