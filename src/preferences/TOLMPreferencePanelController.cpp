/*
 * Connects each preference outlet listed by TOLMPreferenceOutlets() to the panel control of the
 * same name, and moves values between those controls and the defaults store. A table indexed by
 * outlet kind gives each kind three operations: hook the signal that commits a value, store the
 * value under the outlet's key(s), and show a stored value. A committed value goes through
 * setValueToDefaultsFromOutlet, which stores it and then performs the outlet's set-up step. Two
 * callbacks handed to the preference controller fill the font and sound pop-ups and bound the
 * sliders, or redraw every control from the store with signals blocked so that showing a value
 * does not store it again.
 */
#include "preferences/TOLMPreferencePanelController.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDebug>
#include <QLineEdit>
#include <QSignalBlocker>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/TOLMCellMatrix.h"
#include "platform/TOLMDefaultsStore.h"
#include "preferences/TOLMColorWell.h"
#include "preferences/TOLMFloatSlider.h"
#include "preferences/TOLMImageWell.h"
#include "preferences/TOLMPreferenceController.h"
#include "preferences/TOLMPreferencePanel.h"
#include "preferences/TOLMPreferenceSetUpList.h"

namespace {

using Send = std::function<void()>;

// What a kind of control does: which signal of it sends the action, how its
// value is stored under the outlet's key(s), how a stored value is shown.
struct KindOperations {
  // The class the control must inherit, checked in the constructor. Two kinds can share a class
  // (both sliders, both combo boxes), so the operations used come from the outlet's kind and not
  // from the control's class.
  const QMetaObject* type;
  // Connects the commit signal to send, with context as receiver, so the connections are dropped
  // when the controller is destroyed.
  void (*connect)(QWidget* control, QObject* context, Send send);
  void (*store)(TOLMPreferenceController& prefs, const TOLMPreferenceOutlet& outlet, QWidget* control);
  void (*show)(const TOLMPreferenceController& prefs, const TOLMPreferenceOutlet& outlet, QWidget* control);
};

// Also used by the connect operations, which the constructor calls only after the type check.
template <class T>
T* as(QWidget* control) {
  return static_cast<T*>(control);  // the type was checked when the outlets were looked up
}

// Booleans are stored as floats, 1.0 or 0.0, and read back with boolForKey.
double flag(bool on) { return on ? 1.0 : 0.0; }

// Makes one connection per cell, using the cell count at connect time; a two-cell matrix sends on
// a click of either cell.
void connectCells(QWidget* control, QObject* context, Send send) {
  auto* matrix = as<TOLMCellMatrix>(control);
  // After the matrix's own handling of the click (radio cells turn the other off).
  for (int index = 0; index < matrix->numberOfCells(); ++index) {
    QObject::connect(matrix->cellAtIndex(index), &QAbstractButton::clicked, context, [send] { send(); });
  }
}

void showPopUp(const TOLMPreferenceController& prefs, const TOLMPreferenceOutlet& outlet, QWidget* control) {
  auto* popUp = as<QComboBox>(control);
  // A missing key reads as an empty title.
  const QString title = QString::fromStdString(prefs.store().stringForKey(outlet.key).value_or(""));
  // A name not in the list (a font since removed, a default not installed) is
  // kept in the store; the empty pop-up shows it greyed until another is picked.
  popUp->setPlaceholderText(title);
  // findText gives -1 when the title is not listed, and index -1 clears the pop-up so that the
  // placeholder shows.
  popUp->setCurrentIndex(popUp->findText(title, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

// The size as the box's text, and its item when it lists it: the box then
// finds nothing more to commit when the field is left.
void showSize(QComboBox* box, int size) {
  // Blocks the box's own signals only; its line edit is a separate object.
  const QSignalBlocker blocker(box);
  const QString text = QString::number(size);
  // Set before the edit text: for an unlisted size such as 37 the index becomes -1, and
  // setEditText then puts "37" back in the field.
  box->setCurrentIndex(box->findText(text));
  box->setEditText(text);
}

// Indexed by TOLMOutletKind, so the entries must stay in the enum's order, as the comment above
// each names.
constexpr std::array<KindOperations, TOLMOutletKindCount> kKinds = {{
    // CheckBox
    {&QCheckBox::staticMetaObject,
     [](QWidget* c, QObject* context, Send send) {
       QObject::connect(as<QCheckBox>(c), &QAbstractButton::clicked, context, [send] { send(); });
     },
     [](TOLMPreferenceController& prefs, const TOLMPreferenceOutlet& o, QWidget* c) {
       prefs.store().setFloat(o.key, flag(as<QCheckBox>(c)->isChecked()));
     },
     [](const TOLMPreferenceController& prefs, const TOLMPreferenceOutlet& o, QWidget* c) {
       as<QCheckBox>(c)->setChecked(prefs.store().boolForKey(o.key));
     }},
    // ColorWell
    {&TOLMColorWell::staticMetaObject,
     [](QWidget* c, QObject* context, Send send) {
       QObject::connect(as<TOLMColorWell>(c), &TOLMColorWell::colorChosen, context, [send] { send(); });
     },
     [](TOLMPreferenceController& prefs, const TOLMPreferenceOutlet& o, QWidget* c) {
       prefs.setColorForKey(o.key, as<TOLMColorWell>(c)->color());
     },
     [](const TOLMPreferenceController& prefs, const TOLMPreferenceOutlet& o, QWidget* c) {
       as<TOLMColorWell>(c)->setColor(prefs.storedColor(o.key));
     }},
    // ImageWell
    {&TOLMImageWell::staticMetaObject,
     [](QWidget* c, QObject* context, Send send) {
       QObject::connect(as<TOLMImageWell>(c), &TOLMImageWell::imageChosen, context, [send] { send(); });
     },
     [](TOLMPreferenceController& prefs, const TOLMPreferenceOutlet& o, QWidget* c) {
       prefs.setImageForKey(o.key, as<TOLMImageWell>(c)->image());
     },
     [](const TOLMPreferenceController& prefs, const TOLMPreferenceOutlet& o, QWidget* c) {
       as<TOLMImageWell>(c)->setImage(prefs.storedImage(o.key));
     }},
    // Slider
    {&TOLMFloatSlider::staticMetaObject,
     [](QWidget* c, QObject* context, Send send) {
       // valueChanged comes with every change of the slider's value, so each step of a drag stores
       // the value and performs the step.
       QObject::connect(as<TOLMFloatSlider>(c), &QSlider::valueChanged, context, [send] { send(); });
     },
     [](TOLMPreferenceController& prefs, const TOLMPreferenceOutlet& o, QWidget* c) {
       prefs.store().setFloat(o.key, as<TOLMFloatSlider>(c)->floatValue());
     },
     [](const TOLMPreferenceController& prefs, const TOLMPreferenceOutlet& o, QWidget* c) {
       as<TOLMFloatSlider>(c)->setFloatValue(prefs.store().floatForKey(o.key));
     }},
    // WholeSlider
    {&TOLMFloatSlider::staticMetaObject,
     [](QWidget* c, QObject* context, Send send) {
       QObject::connect(as<TOLMFloatSlider>(c), &QSlider::valueChanged, context, [send] { send(); });
     },
     [](TOLMPreferenceController& prefs, const TOLMPreferenceOutlet& o, QWidget* c) {
       // Stored as a float, though only whole numbers; shown again through integerForKey.
       prefs.store().setFloat(o.key, as<TOLMFloatSlider>(c)->intValue());
     },
     [](const TOLMPreferenceController& prefs, const TOLMPreferenceOutlet& o, QWidget* c) {
       as<TOLMFloatSlider>(c)->setIntValue(prefs.store().integerForKey(o.key));
     }},
    // PopUp
    {&QComboBox::staticMetaObject,
     [](QWidget* c, QObject* context, Send send) {
       // activated comes only from the user's choice and not from setCurrentIndex, so showing a
       // stored title never sends.
       QObject::connect(as<QComboBox>(c), &QComboBox::activated, context, [send] { send(); });
     },
     [](TOLMPreferenceController& prefs, const TOLMPreferenceOutlet& o, QWidget* c) {
       auto* popUp = as<QComboBox>(c);
       // Index -1 means the stored name is not listed; the stored name is then left as it is.
       if (popUp->currentIndex() < 0) return;  // nothing picked
       prefs.store().setString(o.key, popUp->currentText().toStdString());
     },
     showPopUp},
    // ChoiceMatrix
    {&TOLMCellMatrix::staticMetaObject, connectCells,
     [](TOLMPreferenceController& prefs, const TOLMPreferenceOutlet& o, QWidget* c) {
       // Uses one key: row 0 selected stores 1.0 and any other row stores 0.0. Shown back as row 0
       // on when the key is true and row 1 on otherwise.
       prefs.store().setFloat(o.key, flag(as<TOLMCellMatrix>(c)->selectedIndex() == 0));
     },
     [](const TOLMPreferenceController& prefs, const TOLMPreferenceOutlet& o, QWidget* c) {
       auto* matrix = as<TOLMCellMatrix>(c);
       const bool rowZero = prefs.store().boolForKey(o.key);
       matrix->setState_atRow_column(rowZero, 0, 0);
       matrix->setState_atRow_column(!rowZero, 1, 0);
     }},
    // FlagPairMatrix
    {&TOLMCellMatrix::staticMetaObject, connectCells,
     [](TOLMPreferenceController& prefs, const TOLMPreferenceOutlet& o, QWidget* c) {
       auto* matrix = as<TOLMCellMatrix>(c);
       TOLMDefaultsStore& store = prefs.store();
       // At most one flag on: the cell just switched on wins over the one
       // that was on; switching the lit cell off leaves both off.
       const QSignalBlocker blocker(matrix);
       // The store still holds the old flags, so it tells which cell was already lit. Example: key
       // on, user lights row 1, both cells are on, row 0 is switched off, then the key is stored
       // as 0.0 and secondKey as 1.0.
       if (matrix->stateAtRow_column(0, 0) && store.boolForKey(o.key)) {
         matrix->setState_atRow_column(false, 0, 0);
       } else if (matrix->stateAtRow_column(1, 0) && store.boolForKey(o.secondKey)) {
         matrix->setState_atRow_column(false, 1, 0);
       }
       // Written only after the check above, which has to read the old flags.
       store.setFloat(o.key, flag(matrix->stateAtRow_column(0, 0)));
       store.setFloat(o.secondKey, flag(matrix->stateAtRow_column(1, 0)));
     },
     [](const TOLMPreferenceController& prefs, const TOLMPreferenceOutlet& o, QWidget* c) {
       auto* matrix = as<TOLMCellMatrix>(c);
       matrix->setState_atRow_column(prefs.store().boolForKey(o.key), 0, 0);
       matrix->setState_atRow_column(prefs.store().boolForKey(o.secondKey), 1, 0);
     }},
    // SizeComboBox
    {&QComboBox::staticMetaObject,
     [](QWidget* c, QObject* context, Send send) {
       auto* box = as<QComboBox>(c);
       // Once per commit: an item picked or typed and confirmed (Return, or
       // leaving the field after typing).
       QObject::connect(box, &QComboBox::activated, context, [send] { send(); });
       if (QLineEdit* field = box->lineEdit()) {
         QObject::connect(field, &QLineEdit::editingFinished, context, [field, send] {
           // Setting the text from code, as showSize does, clears isModified, so leaving a field
           // whose text came from the program sends nothing.
           if (field->isModified()) send();
         });
       }
     },
     [](TOLMPreferenceController& prefs, const TOLMPreferenceOutlet& o, QWidget* c) {
       auto* box = as<QComboBox>(c);
       // The typed text is parsed and bounded, then shown; "-12" shows as 12, and "0" or text with
       // no digits shows the default size.
       const int size = TOLMPreferencePanelController::messageSizeFor(TOLMPreferencePanelController::intValue(box->currentText()));
       showSize(box, size);
       // Parses again from the field, which now holds the bounded size, so the store always
       // matches what is shown.
       prefs.store().setFloat(o.key, TOLMPreferencePanelController::intValue(box->currentText()));
     },
     [](const TOLMPreferenceController& prefs, const TOLMPreferenceOutlet& o, QWidget* c) {
       showSize(as<QComboBox>(c), prefs.store().integerForKey(o.key));
     }},
}};

// The kind must be below TOLMOutletKindCount.
const KindOperations& operationsFor(TOLMOutletKind kind) { return kKinds[static_cast<std::size_t>(kind)]; }

// Blocks the control's signals, and those of a matrix's cells, while it is set.
class ControlBlocker {
 public:
  // Used while a stored value is shown. The cells of a matrix and a combo box's line edit carry
  // connections of their own, so blocking only the control would let them send and store the value
  // again; all the blockers are released when this object leaves scope.
  explicit ControlBlocker(QWidget* control) {
    blockers_.push_back(std::make_unique<QSignalBlocker>(control));
    if (auto* matrix = qobject_cast<TOLMCellMatrix*>(control)) {
      for (int index = 0; index < matrix->numberOfCells(); ++index) {
        blockers_.push_back(std::make_unique<QSignalBlocker>(matrix->cellAtIndex(index)));
      }
    }
    if (auto* box = qobject_cast<QComboBox*>(control); box && box->lineEdit()) {
      blockers_.push_back(std::make_unique<QSignalBlocker>(box->lineEdit()));
    }
  }

 private:
  std::vector<std::unique_ptr<QSignalBlocker>> blockers_;
};

// The pop-ups the font list fills, then the one the sound list fills.
constexpr const char* kFontPopUps[] = {"dockedTimeFontName", "timeFont", "kitchenFontName", "stopWatchFontName",
                                       "messageFont"};
constexpr const char* kSoundPopUp = "kitchenSound";

// A minimum of nullopt leaves the slider's own minimum in place.
struct SliderLimit {
  const char* outlet;
  double maximum;
  std::optional<double> minimum;
};
// Opacities never reach 1.0; the three whose image or colour can vanish
// altogether never reach 0 either.
constexpr SliderLimit kSliderLimits[] = {
    {"dockImageOpacity", 0.99, 0.01},         {"borderOpacity", 0.99, 0.01},
    {"interiorOpacity", 0.99, 0.01},          {"monthYearDayOfWeekOpacity", 0.99, std::nullopt},
    {"backgroundOpacity", 0.99, std::nullopt}, {"dateBoxOpacity", 0.99, std::nullopt},
    {"dateNumberOpacity", 0.99, std::nullopt}, {"holidayOpacity", 0.99, std::nullopt},
    {"matrixSeparatorOpacity", 0.99, std::nullopt}, {"selectedDateOpacity", 0.99, std::nullopt},
    {"calendarWindowOpacity", 0.99, std::nullopt},  {"todayOpacity", 0.99, std::nullopt},
};

}  // namespace

TOLMPreferencePanelController::TOLMPreferencePanelController(TOLMPreferenceController& prefs,
                                                             TOLMPreferencePanel& panel,
                                                             const TOLMPreferenceSetUpList& setUps, QObject* parent)
    : QObject(parent), prefs_(prefs), panel_(panel), setUps_(setUps) {
  for (const TOLMPreferenceOutlet& outlet : TOLMPreferenceOutlets()) {
    const KindOperations& kind = operationsFor(outlet.kind);
    QWidget* control = panel_.outlet(QString::fromLatin1(outlet.outlet));
    // A control that is missing or of the wrong class is warned about and skipped, so every
    // control kept below has passed the type check that as relies on.
    if (!control || !control->metaObject()->inherits(kind.type)) {
      qWarning("The preferences panel has no %s named %s", kind.type->className(), outlet.outlet);
      continue;
    }
    // controls_ keeps table order for redrawing; outlets_ maps each control back to its outlet
    // when it sends.
    controls_.emplace_back(control, &outlet);
    outlets_.insert(control, &outlet);
    // The lambda captures the control itself, which then serves as the sender to look up.
    kind.connect(control, this, [this, control] { setValueToDefaultsFromOutlet(control); });
  }
  prefs_.setPanelSetUp([this] { setUpStupidIBStuff(); }, [this] { updateInterfaceFromDefaults(); });
}

// Empty callbacks leave the preference controller holding nothing that calls into this object.
TOLMPreferencePanelController::~TOLMPreferencePanelController() { prefs_.setPanelSetUp({}, {}); }

void TOLMPreferencePanelController::setUpStupidIBStuff() {
  const QStringList fonts = TOLMPreferenceController::allFontsInAlphabeticalOrder();
  const QStringList sounds = TOLMPreferenceController::allSystemSounds();
  std::vector<std::pair<QComboBox*, const QStringList*>> popUps;
  // outlet<QComboBox> gives null for a missing or non-combo control; such entries are skipped
  // below. The five font pop-ups share one fetched list.
  for (const char* name : kFontPopUps) popUps.emplace_back(panel_.outlet<QComboBox>(QString::fromLatin1(name)), &fonts);
  popUps.emplace_back(panel_.outlet<QComboBox>(QString::fromLatin1(kSoundPopUp)), &sounds);
  for (const auto& [popUp, list] : popUps) {
    if (!popUp) continue;
    const QSignalBlocker blocker(popUp);
    popUp->addItems(*list);
  }
  // The layout's placeholder item goes; each pop-up holds exactly its list.
  for (const auto& [popUp, list] : popUps) {
    if (!popUp) continue;
    const QSignalBlocker blocker(popUp);
    // Item 0 is the layout's placeholder, removed after the lists are appended. A second call
    // would append the lists again and remove a real item, so this runs once per panel.
    popUp->removeItem(0);
  }
  for (const SliderLimit& limit : kSliderLimits) {
    auto* slider = panel_.outlet<TOLMFloatSlider>(QString::fromLatin1(limit.outlet));
    if (!slider) continue;
    const QSignalBlocker blocker(slider);
    // For example, dockImageOpacity ends up between 0.01 and 0.99.
    slider->setMaxValue(limit.maximum);
    if (limit.minimum) slider->setMinValue(*limit.minimum);
  }
}

void TOLMPreferencePanelController::updateInterfaceFromDefaults(QObject*) {
  // Only the controls kept by the constructor are redrawn; a skipped outlet keeps whatever the
  // layout gave it.
  for (const auto& [control, outlet] : controls_) {
    const ControlBlocker blocker(control);
    operationsFor(outlet->kind).show(prefs_, *outlet, control);
  }
}

void TOLMPreferencePanelController::setValueToDefaultsFromOutlet(QObject* sender) {
  // A sender not in the map is only warned about, described through QDebug, and nothing is stored.
  const TOLMPreferenceOutlet* outlet = outlets_.value(sender, nullptr);
  if (!outlet) {
    QString description;
    QDebug(&description).nospace() << sender;
    qWarning().noquote() << QStringLiteral("Unknown outlet %1").arg(description);
    return;
  }
  // Every key of the map is a control of the panel.
  operationsFor(outlet->kind).store(prefs_, *outlet, static_cast<QWidget*>(sender));
  // The step runs with the store already holding the new value.
  setUps_.perform(outlet->step);
}

void TOLMPreferencePanelController::showPanel() {
  // showNormal restores a minimized window first; raise and activateWindow then bring it in front
  // and give it focus.
  if (panel_.isMinimized()) panel_.showNormal();
  panel_.show();
  panel_.raise();
  panel_.activateWindow();
}

// Reads like C's atoi: leading whitespace, an optional sign, then digits up to the first
// non-digit. "  12abc" gives 12, "abc" or "" gives 0, and "-99999999999" gives -INT_MAX, never
// INT_MIN.
int TOLMPreferencePanelController::intValue(const QString& text) {
  qsizetype i = 0;
  while (i < text.size() && text[i].isSpace()) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
    negative = text[i] == QLatin1Char('-');
    ++i;
  }
  long long value = 0;
  for (; i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'); ++i) {
    value = value * 10 + (text[i].unicode() - u'0');
    // The value is held in long long and capped at INT_MAX as soon as it passes it.
    if (value > std::numeric_limits<int>::max()) {
      value = std::numeric_limits<int>::max();
      // The rest of the digits cannot make it larger than the range holds.
      while (i + 1 < text.size() && text[i + 1] >= QLatin1Char('0') && text[i + 1] <= QLatin1Char('9')) ++i;
    }
  }
  // Negating at most INT_MAX always fits in int.
  return static_cast<int>(negative ? -value : value);
}

int TOLMPreferencePanelController::messageSizeFor(int typed) {
  // intValue never gives INT_MIN, so the absolute value always exists.
  const int size = std::abs(typed);
  // Zero stands for no size given: "0", an empty field or text with no digits. Otherwise a sign is
  // dropped and the size capped, so -30 becomes 30 before the cap.
  if (size == 0) return kDefaultMessageSize;
  return std::min(size, kLargestMessageSize);
}
