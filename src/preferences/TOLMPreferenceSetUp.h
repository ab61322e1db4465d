#pragma once

#include <string_view>

// What the preferences panel calls after the user changed a setting: each
// component reads the settings of its kind again. A component overrides the
// names it answers to and inherits doing nothing for the others, so the panel
// can call a name on every component without knowing which answer.
class TOLMPreferenceSetUp {
 public:
  // One of the names below; the panel's table pairs each control with one.
  using Step = void (TOLMPreferenceSetUp::*)();

  virtual ~TOLMPreferenceSetUp() = default;

  virtual void setUpController() {}
  virtual void setUpClock() {}
  virtual void setUpCalendar() {}
  virtual void setUpMatrix() {}
  virtual void applyPrefChanges() {}
  virtual void setUpMessages() {}
  virtual void setUpKitchen() {}
  virtual void setUpStopWatch() {}

  // The step called by that name ("setUpMessages"); null for any other name.
  static Step stepNamed(std::string_view name);
};
