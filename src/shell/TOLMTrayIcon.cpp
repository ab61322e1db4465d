/*
 * Wraps a QSystemTrayIcon owned through Qt's parent link. It forwards the icon, menu and tooltip
 * to it and turns a left click into the stored click handler.
 */
#include "shell/TOLMTrayIcon.h"

#include <QApplication>
#include <QMenu>
#include <QPixmap>
#include <QSystemTrayIcon>

TOLMTrayIcon::TOLMTrayIcon(QObject* parent) : QObject(parent), tray_(new QSystemTrayIcon(this)) {
  tray_->setToolTip(QStringLiteral("Vekkaro"));
  connect(tray_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
    // Only Trigger counts as a click, so double clicks and the context menu never reach the
    // handler.
    if (reason == QSystemTrayIcon::Trigger) click();
  });
}

TOLMTrayIcon::~TOLMTrayIcon() = default;

void TOLMTrayIcon::setApplicationIconImage(const QImage& image) {
  image_ = image;
  const QIcon icon(QPixmap::fromImage(image));
  QApplication::setWindowIcon(icon);
  tray_->setIcon(icon);
}

void TOLMTrayIcon::setMenu(QMenu* menu) { tray_->setContextMenu(menu); }

void TOLMTrayIcon::show() {
  // Without a tray on the desktop the icon stays hidden, and isVisible reports false.
  if (QSystemTrayIcon::isSystemTrayAvailable()) tray_->show();
}

bool TOLMTrayIcon::isVisible() const { return tray_->isVisible(); }

void TOLMTrayIcon::setToolTip(const QString& text) { tray_->setToolTip(text); }

QString TOLMTrayIcon::toolTip() const { return tray_->toolTip(); }

void TOLMTrayIcon::click() {
  if (clicked_) clicked_();
}
