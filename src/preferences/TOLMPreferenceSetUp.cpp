/*
 * Maps a step's name to a member pointer on the matching virtual of TOLMPreferenceSetUp, so a name
 * kept in the panel's table becomes a call that reaches every component's override.
 */
#include "preferences/TOLMPreferenceSetUp.h"

#include <utility>

TOLMPreferenceSetUp::Step TOLMPreferenceSetUp::stepNamed(std::string_view name) {
  static constexpr std::pair<std::string_view, Step> kSteps[] = {
      {"setUpController", &TOLMPreferenceSetUp::setUpController},
      {"setUpClock", &TOLMPreferenceSetUp::setUpClock},
      {"setUpCalendar", &TOLMPreferenceSetUp::setUpCalendar},
      {"setUpMatrix", &TOLMPreferenceSetUp::setUpMatrix},
      {"applyPrefChanges", &TOLMPreferenceSetUp::applyPrefChanges},
      {"setUpMessages", &TOLMPreferenceSetUp::setUpMessages},
      {"setUpKitchen", &TOLMPreferenceSetUp::setUpKitchen},
      {"setUpStopWatch", &TOLMPreferenceSetUp::setUpStopWatch},
  };
  // A linear search over the pairs with an exact, case-sensitive match, so "setupClock" gives
  // null.
  for (const auto& [stepName, step] : kSteps) {
    if (stepName == name) return step;
  }
  return nullptr;
}
