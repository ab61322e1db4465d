/*
 * Builds the ready-made commands window: a short intro, a grid with one row per kind, and a Cancel
 * button. The window only lays out widgets and wires nothing itself, so TOLMCustomScriptBuilder
 * connects kindButtons and cancelButton.
 */
#include "editors/TOLMCustomScriptWindow.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// The button texts and the builder's lookup both come from this order, which must match the
// builder's Kind values.
const std::array<const char*, 6> TOLMCustomScriptWindow::kKindTitles = {
    "Open App", "Open File/Folder", "Open File/Folder in App", "Backup file/folder (tgz)", "Empty Trash", "Logout"};

TOLMCustomScriptWindow::TOLMCustomScriptWindow(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("customScripts"));
  setWindowTitle(tr("Ready-Made Commands"));
  setWindowModality(Qt::ApplicationModal);

  auto* layout = new QVBoxLayout(this);
  auto* intro = new QLabel(tr("Add a command that runs when the alarm fires:"), this);
  layout->addWidget(intro);

  // Entry i explains kind i, so this order must follow kKindTitles.
  const char* explanations[6] = {
      "Starts an application (a .desktop file).",
      "Opens a file, or every item in a folder, with its usual application.",
      "Opens a file, or every item in a folder, with the application you choose.",
      "Packs a file or folder into a compressed .tgz archive in a folder you choose.",
      "Empties the trash.",
      "Ends the desktop session Vekkaro runs in."};
  auto* grid = new QGridLayout();
  for (int i = 0; i < 6; ++i) {
    // The button's text is the kind's name, which the builder goes by.
    kindButtons[i] = new QPushButton(QString::fromLatin1(kKindTitles[i]), this);
    // Without auto-default, pressing Enter in the dialog does not fire a kind button or open a
    // panel.
    kindButtons[i]->setAutoDefault(false);
    auto* explanation = new QLabel(tr(explanations[i]), this);
    explanation->setWordWrap(true);
    grid->addWidget(kindButtons[i], i, 0);
    grid->addWidget(explanation, i, 1);
  }
  // Only the explanation column stretches, so the wrapped text takes up the spare width.
  grid->setColumnStretch(1, 1);
  layout->addLayout(grid);

  auto* buttons = new QHBoxLayout();
  cancelButton = new QPushButton(tr("Cancel"), this);
  cancelButton->setAutoDefault(false);
  buttons->addStretch(1);
  buttons->addWidget(cancelButton);
  layout->addLayout(buttons);
  // The width is fixed at 560 and the height comes from the layout's size hint at that moment.
  resize(560, sizeHint().height());
}
