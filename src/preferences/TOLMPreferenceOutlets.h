#pragma once

#include <array>
#include <cstddef>

#include "preferences/TOLMPreferenceSetUp.h"

// The kinds of control the preferences panel is made of; each kind has one way
// of sending its change, of storing its value and of showing a stored value.
enum class TOLMOutletKind {
  CheckBox,        // stores its state as the float 1.0 or 0.0
  ColorWell,       // stores its colour archived
  ImageWell,       // stores its image archived
  Slider,          // stores its float value
  WholeSlider,     // stores its whole-number value as a float
  PopUp,           // stores the title of its selected item
  ChoiceMatrix,    // two radio cells: stores 1.0 when row 0 is chosen, else 0.0
  FlagPairMatrix,  // two switches, at most one of them on: stores each under its own key
  SizeComboBox,    // a font size typed or picked: stored non-negative, 0 becoming 12
};
inline constexpr std::size_t TOLMOutletKindCount = 9;

// One control of the panel: the control (its object name in the panel), what
// it writes, and the set-up that makes the change take effect.
struct TOLMPreferenceOutlet {
  const char* outlet;
  TOLMOutletKind kind;
  const char* key;
  // The row 1 key of a flag-pair matrix; null otherwise.
  const char* secondKey;
  // Performed on every component once the value is stored; null: the value is
  // only stored (read at the next launch or when it is next needed).
  TOLMPreferenceSetUp::Step step;
};

inline constexpr std::size_t TOLMPreferenceOutletCount = 72;

// Every control of the panel, in the order of the panel's groups.
const std::array<TOLMPreferenceOutlet, TOLMPreferenceOutletCount>& TOLMPreferenceOutlets();
