#pragma once

#include <QDialog>
#include <array>

class QPushButton;

// The command builder's layout: one button per kind of ready-made command,
// titled with the kind's name, and Cancel. Run application-modal.
class TOLMCustomScriptWindow : public QDialog {
  Q_OBJECT
 public:
  // The kinds, in the order of the buttons.
  static const std::array<const char*, 6> kKindTitles;

  explicit TOLMCustomScriptWindow(QWidget* parent);

  std::array<QPushButton*, 6> kindButtons{};
  QPushButton* cancelButton = nullptr;
};
