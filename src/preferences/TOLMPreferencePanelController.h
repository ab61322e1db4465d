#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <utility>
#include <vector>

#include "preferences/TOLMPreferenceOutlets.h"

class QWidget;
class TOLMPreferenceController;
class TOLMPreferencePanel;
class TOLMPreferenceSetUpList;

// The preferences panel's logic: fills the panel's lists once, shows the
// stored values, and stores each change the user makes, then has the
// components that use the setting read it again.
//
// Every control sends the one action, setValueToDefaultsFromOutlet, with
// itself as the sender. The sender is looked up by identity in the outlet
// table (TOLMPreferenceOutlets): its kind says how the value is read from the
// control and written (and how a stored value is shown), its keys where, and
// its step which set-up is performed on every component of the set-up list.
class TOLMPreferencePanelController : public QObject {
  Q_OBJECT
 public:
  // Installs the panel's set-up in the start-up sequence of prefs; the panel
  // and the set-up list must outlive the controller.
  TOLMPreferencePanelController(TOLMPreferenceController& prefs, TOLMPreferencePanel& panel,
                                const TOLMPreferenceSetUpList& setUps, QObject* parent = nullptr);
  ~TOLMPreferencePanelController() override;

  // Once at start-up: the font and sound lists, the slider limits.
  void setUpStupidIBStuff();
  // Every control from the stored values (colours and images without their
  // opacity); stores nothing.
  void updateInterfaceFromDefaults(QObject* sender = nullptr);
  // Stores the value of the control that changed and makes it take effect.
  void setValueToDefaultsFromOutlet(QObject* sender);

  // Brings the panel forward.
  void showPanel();

  TOLMPreferencePanel& panel() const { return panel_; }

  // The whole number at the start of a text, as a size typed in a field is
  // read: leading blanks and a sign allowed, the rest ignored, 0 when there
  // are no digits; kept within the int range.
  static int intValue(const QString& text);
  // The message size stored for a typed size: its absolute value, 0 becoming
  // 12, at most kLargestMessageSize.
  static int messageSizeFor(int typed);
  static constexpr int kDefaultMessageSize = 12;
  static constexpr int kLargestMessageSize = 999;

 private:
  TOLMPreferenceController& prefs_;
  TOLMPreferencePanel& panel_;
  const TOLMPreferenceSetUpList& setUps_;
  // Each control of the table with its row, in table order; and by identity.
  std::vector<std::pair<QWidget*, const TOLMPreferenceOutlet*>> controls_;
  QHash<const QObject*, const TOLMPreferenceOutlet*> outlets_;
};
