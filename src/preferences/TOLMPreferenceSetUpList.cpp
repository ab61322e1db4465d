/*
 * Holds the components a step reaches, each at most once, and calls a step on each of them through
 * its member pointer.
 */
#include "preferences/TOLMPreferenceSetUpList.h"

#include <algorithm>

void TOLMPreferenceSetUpList::add(TOLMPreferenceSetUp& component) {
  // Adding a component already listed changes nothing, so a step never runs twice on one
  // component.
  if (std::find(components_.begin(), components_.end(), &component) == components_.end()) {
    components_.push_back(&component);
  }
}

void TOLMPreferenceSetUpList::remove(TOLMPreferenceSetUp& component) { std::erase(components_, &component); }

void TOLMPreferenceSetUpList::perform(TOLMPreferenceSetUp::Step step) const {
  if (!step) return;
  // A copy: a step may add or remove a component.
  const std::vector<TOLMPreferenceSetUp*> components = components_;
  for (TOLMPreferenceSetUp* component : components) (component->*step)();
}
