/*
 * Builds four parentless menus and deletes them itself: the application, Window and Help menus,
 * which go into a menu bar, and the tray menu. Window toggles are added to both the Window menu
 * and the tray menu. Each action calls a callback stored later, and an unset callback does
 * nothing. Each time the tray menu opens, informational items from the provider are rebuilt at its
 * top.
 */
#include "shell/TOLMMainMenu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSet>
#include <QWidget>

namespace {

// Raising and activating bring a window forward that is shown but sits behind others.
void toggle(QWidget* window) {
  if (window->isVisible()) {
    window->hide();
  } else {
    window->show();
    window->raise();
    window->activateWindow();
  }
}

// The text as shown: "&&" is an ampersand, a single "&" only marks the next letter.
QString visibleText(const QString& text) {
  QString visible;
  for (qsizetype i = 0; i < text.size(); ++i) {
    // Example: "Save && &Quit" becomes "Save & Quit"; a lone "&" at the very end is kept as it is.
    if (text[i] == QLatin1Char('&') && i + 1 < text.size()) ++i;
    visible += text[i];
  }
  return visible;
}

// Doubling each ampersand makes it show as itself instead of marking a key.
QString escaped(QString title) { return title.replace(QLatin1Char('&'), QLatin1String("&&")); }

// The title with Alt+its first letter.
QString withMnemonic(const QString& title) { return QLatin1Char('&') + escaped(title); }

// The title marked at its first letter that no other item of the menu uses, so
// each item keeps a key of its own; unmarked when every letter is taken.
QString withFreeMnemonic(const QString& title, const QMenu* menu) {
  // Each existing item gives the lowercase character after its first "&" that is not followed by
  // another "&".
  QSet<QChar> taken;
  for (const QAction* action : menu->actions()) {
    const QString text = action->text();
    const qsizetype mark = text.indexOf(QRegularExpression(QStringLiteral("&[^&]")));
    if (mark >= 0) taken.insert(text[mark + 1].toLower());
  }
  for (qsizetype i = 0; i < title.size(); ++i) {
    // The search ignores case. Example: with "c" taken, "Clock" becomes "C&lock".
    if (!title[i].isLetterOrNumber() || taken.contains(title[i].toLower())) continue;
    return escaped(title.left(i)) + QLatin1Char('&') + escaped(title.mid(i));
  }
  return escaped(title);
}

// The desktop's key for preferences; Ctrl+, where it names none (as GNOME's
// applications use).
QList<QKeySequence> preferencesShortcuts() {
  QList<QKeySequence> keys = QKeySequence::keyBindings(QKeySequence::Preferences);
  if (keys.isEmpty()) keys << QKeySequence(Qt::CTRL | Qt::Key_Comma);
  return keys;
}

}  // namespace

TOLMMainMenu::TOLMMainMenu(QObject* parent)
    : QObject(parent),
      applicationMenu_(new QMenu(withMnemonic(QStringLiteral("Application")))),
      windowMenu_(new QMenu(withMnemonic(QStringLiteral("Window")))),
      helpMenu_(new QMenu(withMnemonic(QStringLiteral("Help")))),
      trayMenu_(new QMenu()) {
  // The title's own "&" marks P, so later items added through withFreeMnemonic avoid P.
  preferences_ = applicationMenu_->addAction(QStringLiteral("&Preferences…"));
  preferences_->setShortcuts(preferencesShortcuts());
  // Triggering before setPreferencesAction is called does nothing.
  connect(preferences_, &QAction::triggered, this, [this] { if (showPreferences_) showPreferences_(); });
  applicationMenu_->addSeparator();
  QAction* quit = applicationMenu_->addAction(QStringLiteral("&Quit Vekkaro"));
  quit->setShortcut(QKeySequence::Quit);
  connect(quit, &QAction::triggered, this, [this] { if (quit_) quit_(); });
  QAction* help = helpMenu_->addAction(QStringLiteral("Vekkaro &Help"));
  help->setShortcut(QKeySequence::HelpContents);
  connect(help, &QAction::triggered, this, [this] { if (showHelp_) showHelp_(); });
  // The tray menu starts as separator, Preferences…, Quit, and insertToggle counts on these three
  // staying last.
  trayMenu_->addSeparator();
  trayPreferences_ = trayMenu_->addAction(QStringLiteral("&Preferences…"));
  connect(trayPreferences_, &QAction::triggered, this, [this] { if (showPreferences_) showPreferences_(); });
  QAction* trayQuit = trayMenu_->addAction(QStringLiteral("&Quit Vekkaro"));
  connect(trayQuit, &QAction::triggered, this, [this] { if (quit_) quit_(); });
  connect(trayMenu_, &QMenu::aboutToShow, this, [this] { refreshDockMenuItems(); });
}

// The menus have no parent, so nothing else deletes them.
TOLMMainMenu::~TOLMMainMenu() {
  delete applicationMenu_;
  delete windowMenu_;
  delete helpMenu_;
  delete trayMenu_;
}

void TOLMMainMenu::installIn(QMenuBar* bar) {
  bar->addMenu(applicationMenu_);
  bar->addMenu(windowMenu_);
  bar->addMenu(helpMenu_);
}

void TOLMMainMenu::setApplicationMenuTitle(const QString& title) { applicationMenu_->setTitle(withMnemonic(title)); }

QString TOLMMainMenu::applicationMenuTitle() const { return visibleText(applicationMenu_->title()); }

void TOLMMainMenu::addWindow(const QString& title, QWidget* window) {
  insertToggle(title, window, [window] { toggle(window); });
}

void TOLMMainMenu::addWindowToggle(const QString& title, std::function<void()> toggle) {
  insertToggle(title, this, std::move(toggle));
}

void TOLMMainMenu::insertToggle(const QString& title, QObject* context, const std::function<void()>& toggle) {
  for (QMenu* menu : {windowMenu_, trayMenu_}) {
    QAction* action = new QAction(withFreeMnemonic(title, menu), menu);
    // Qt drops the connection when the context object is destroyed, so a deleted window leaves its
    // item inert.
    connect(action, &QAction::triggered, context, [toggle] { toggle(); });
    // In the tray menu, above the separator before Preferences… and Quit.
    QAction* before = menu == trayMenu_ ? menu->actions().value(menu->actions().size() - 3) : nullptr;
    menu->insertAction(before, action);
  }
}

void TOLMMainMenu::setDockMenuProvider(std::function<QStringList()> provider) {
  dockMenuProvider_ = std::move(provider);
}

void TOLMMainMenu::refreshDockMenuItems() {
  // The old items are deleted first, so repeated openings do not pile them up.
  for (QAction* item : dockMenuItems_) {
    trayMenu_->removeAction(item);
    delete item;
  }
  dockMenuItems_.clear();
  if (!dockMenuProvider_) return;
  // Inserting each item before the same first action keeps the provider's order. Example: ["A",
  // "B"] above X gives A, B, X. An empty menu gives a null action, so the items are appended.
  QAction* first = trayMenu_->actions().value(0);
  for (const QString& title : dockMenuProvider_()) {
    auto* item = new QAction(title, trayMenu_);
    trayMenu_->insertAction(first, item);
    dockMenuItems_.append(item);
  }
}

void TOLMMainMenu::setPreferencesAction(std::function<void()> showPreferences) {
  showPreferences_ = std::move(showPreferences);
}

void TOLMMainMenu::setHelpAction(std::function<void()> showHelp) { showHelp_ = std::move(showHelp); }

void TOLMMainMenu::setQuitAction(std::function<void()> quit) { quit_ = std::move(quit); }
