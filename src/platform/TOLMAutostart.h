#pragma once

#include <string>

#include "base/TOLMResult.h"

// Starting the program when the user logs in, through an XDG autostart entry:
// $XDG_CONFIG_HOME/autostart/vekkaro.desktop (~/.config/autostart without
// it). The entry is the state: it is on while the file is there, so a file
// made or removed by hand, or by the desktop's own settings, is what the
// program shows. An entry the desktop has switched off (Hidden=true or
// X-GNOME-Autostart-enabled=false) counts as off.
class TOLMAutostart {
 public:
  // entryPath: the desktop entry; program: the executable it starts.
  TOLMAutostart(std::string entryPath, std::string program);
  // This user's entry, starting the running executable.
  static TOLMAutostart standard();
  // $XDG_CONFIG_HOME/autostart/vekkaro.desktop, or $HOME/.config/... when the
  // variable is unset, empty or not an absolute path.
  static std::string standardEntryPath();

  bool isEnabled() const;
  // Writes the entry (durably, making the folder when missing) or removes it.
  // Removing an entry that is not there succeeds.
  TOLMStatus setEnabled(bool on) const;

  const std::string& entryPath() const { return entryPath_; }
  // The entry's text for a program at the given path.
  static std::string entryText(const std::string& program);
  // The path as one argument of a desktop entry's Exec key.
  static std::string execArgument(const std::string& program);

 private:
  std::string entryPath_;
  std::string program_;
};
