#pragma once

#include <vector>

#include "preferences/TOLMPreferenceSetUp.h"

// The components the preferences panel reaches: the composition root adds
// each one that reads settings, the panel performs a step on all of them.
class TOLMPreferenceSetUpList {
 public:
  // The component must outlive the list or be removed first.
  void add(TOLMPreferenceSetUp& component);
  void remove(TOLMPreferenceSetUp& component);
  // Runs the step on every component, in the order they were added; a null
  // step does nothing.
  void perform(TOLMPreferenceSetUp::Step step) const;

 private:
  std::vector<TOLMPreferenceSetUp*> components_;
};
