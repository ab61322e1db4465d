#pragma once

#include <QObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

// The main menu: the application menu, Window (toggles each window) and Help.
// The same menus serve the alarm window's menu bar and the tray icon.
class TOLMMainMenu : public QObject {
  Q_OBJECT
 public:
  explicit TOLMMainMenu(QObject* parent = nullptr);
  ~TOLMMainMenu() override;

  void installIn(QMenuBar* bar);
  // itemAtIndex: 0 setTitle:
  void setApplicationMenuTitle(const QString& title);
  QString applicationMenuTitle() const;
  void addWindow(const QString& title, QWidget* window);
  // A Window item (and tray item) whose owner shows or hides its window.
  void addWindowToggle(const QString& title, std::function<void()> toggle);
  // The items put at the top of the tray menu each time it opens (the
  // application's dock menu); they only inform.
  void setDockMenuProvider(std::function<QStringList()> provider);
  // "Preferences…" in the application menu (with the desktop's shortcut) and
  // in the tray menu.
  void setPreferencesAction(std::function<void()> showPreferences);
  QAction* preferencesItem() const { return preferences_; }
  QAction* trayPreferencesItem() const { return trayPreferences_; }
  void setHelpAction(std::function<void()> showHelp);
  void setQuitAction(std::function<void()> quit);
  QMenu* applicationMenu() const { return applicationMenu_; }
  QMenu* windowMenu() const { return windowMenu_; }
  QMenu* helpMenu() const { return helpMenu_; }
  // The tray's menu: Window items, then Preferences… and Quit.
  QMenu* trayMenu() const { return trayMenu_; }

 private:
  QMenu* applicationMenu_;
  QMenu* windowMenu_;
  QMenu* helpMenu_;
  QMenu* trayMenu_;
  void insertToggle(const QString& title, QObject* context, const std::function<void()>& toggle);
  void refreshDockMenuItems();

  std::function<QStringList()> dockMenuProvider_;
  QList<QAction*> dockMenuItems_;
  QAction* preferences_;
  QAction* trayPreferences_;
  std::function<void()> showPreferences_;
  std::function<void()> showHelp_;
  std::function<void()> quit_;
};
