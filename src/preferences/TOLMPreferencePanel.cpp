/*
 * Builds the preferences window as seven tab pages, one per group of settings. Each setting
 * control takes an outlet name of the outlet table as its object name, so the panel's other code
 * can find it by name through outlet() and find its page through pageOf(). Each page gets its own
 * PageBuilder, which makes the controls, records the order in which the keyboard should reach them
 * and binds caption labels to them. Each page method ends by chaining that Tab order. The
 * constructor adds the pages in order, then installs window-wide shortcuts for moving between
 * pages and for closing.
 */
#include "preferences/TOLMPreferencePanel.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <vector>

#include "platform/TOLMCellMatrix.h"
#include "preferences/TOLMColorWell.h"
#include "preferences/TOLMFloatSlider.h"
#include "preferences/TOLMImageWell.h"

namespace {

// Slider resolutions: opacities, volume, speed and ramp rates in hundredths;
// the snooze in whole minutes.
constexpr int kHundredths = 100;
constexpr int kWhole = 1;

// Rounds to the nearest whole percent by adding 0.5 before the int cast truncates: 0.456 gives
// 45.6 + 0.5 = 46.1, shown as "46%".
QString percent(double value) { return QStringLiteral("%1%").arg(static_cast<int>(value * 100 + 0.5)); }
// Always two decimals, so 1.5 shows as "× 1.50".
QString times(double value) { return QStringLiteral("× %1").arg(value, 0, 'f', 2); }
QString perSecond(double value) { return QStringLiteral("%1 /s").arg(value, 0, 'f', 2); }
// Truncates any fraction, so 12.9 would show as "12 min". With whole-number steps the value is
// already whole.
QString minutes(double value) { return QStringLiteral("%1 min").arg(static_cast<int>(value)); }

// Builds one page: makes each control with its outlet name, places it, and
// keeps the order in which the keyboard is to reach the controls.
class PageBuilder {
 public:
  // The builder does not parent what it makes. Controls and labels become children of the page
  // only when they are placed in a layout installed on it, and only then can findChild reach them.
  explicit PageBuilder(QWidget* page) : page_(page) {}

  // The object name is what outlet() searches for, so the string passed must equal the outlet in
  // the table entry.
  QCheckBox* check(const char* outlet, const QString& text) {
    auto* box = new QCheckBox(text);
    box->setObjectName(QString::fromLatin1(outlet));
    focus_.push_back(box);
    return box;
  }

  TOLMColorWell* colorWell(const char* outlet, const QString& name) {
    auto* well = new TOLMColorWell;
    well->setObjectName(QString::fromLatin1(outlet));
    well->setAccessibleName(name);
    focus_.push_back(well);
    return well;
  }

  // The well and a button that opens the file chooser, side by side.
  QWidget* imageWell(const char* outlet, const QString& name, TOLMImageWell** wellOut = nullptr) {
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    auto* well = new TOLMImageWell;
    well->setObjectName(QString::fromLatin1(outlet));
    well->setAccessibleName(name);
    well->setFixedSize(72, 72);
    auto* choose = new QPushButton(QStringLiteral("Choose…"));
    choose->setAutoDefault(false);
    choose->setAccessibleName(name + QStringLiteral(": choose a file"));
    // The well is the connection's context, so the connection ends if the well is destroyed before
    // the button.
    QObject::connect(choose, &QPushButton::clicked, well, [well] { well->chooseFile(); });
    row->addWidget(well);
    row->addWidget(choose, 0, Qt::AlignBottom);
    row->addStretch(1);
    focus_.push_back(well);
    focus_.push_back(choose);
    if (wellOut) *wellOut = well;
    lastFocus_ = well;
    return box;
  }

  // The slider with its value beside it.
  QWidget* slider(const char* outlet, const QString& name, double minimum, double maximum, int steps,
                  TOLMFloatSlider::Formatter format) {
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    auto* slider = new TOLMFloatSlider(minimum, maximum, steps);
    slider->setObjectName(QString::fromLatin1(outlet));
    slider->setAccessibleName(name);
    slider->setMinimumWidth(140);
    auto* value = new QLabel;
    value->setMinimumWidth(value->fontMetrics().horizontalAdvance(QStringLiteral("× 00.00 /s")));
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    slider->setValueLabel(value, std::move(format));
    row->addWidget(slider, 1);
    row->addWidget(value);
    focus_.push_back(slider);
    lastFocus_ = slider;
    return box;
  }

  QComboBox* popUp(const char* outlet, const QString& name, const QStringList& items) {
    auto* box = new QComboBox;
    box->setObjectName(QString::fromLatin1(outlet));
    box->setAccessibleName(name);
    box->addItems(items);
    // Long font names must not widen the window.
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(18);
    focus_.push_back(box);
    return box;
  }

  // Always two rows in one column. Both cells join the Tab chain in row order while the matrix
  // itself does not, and lastFocus_ is the row 0 cell, so a caption's mnemonic lands on the first
  // cell.
  TOLMCellMatrix* matrix(const char* outlet, const QString& name, const QStringList& titles, TOLMCellMatrix::Mode mode) {
    auto* cells = new TOLMCellMatrix(2, 1, titles, mode);
    cells->setObjectName(QString::fromLatin1(outlet));
    cells->setAccessibleName(name);
    for (int row = 0; row < 2; ++row) focus_.push_back(cells->cellAtRow_column(row, 0));
    lastFocus_ = cells->cellAtRow_column(0, 0);
    return cells;
  }

  // A label bound to a control (to the first cell of a matrix, the slider or
  // the well of a composite).
  QLabel* label(const QString& text, QWidget* control) {
    auto* caption = new QLabel(text);
    caption->setBuddy(control);
    return caption;
  }
  // lastFocus_ changes only in imageWell, slider and matrix. After a check box, colour well or
  // pop-up, this would bind to an earlier composite, so those controls use label() with the
  // control itself.
  QLabel* labelForLast(const QString& text) { return label(text, lastFocus_); }

  // The keyboard reaches the controls in the order they were made.
  // A control of no outlet, in the page's Tab order.
  void chainAfter(QWidget* control) { focus_.push_back(control); }

  // Links each control to the next: for [a, b, c] it sets a→b and b→c. With zero or one control it
  // does nothing. It runs once, after a page's last control is made, so each page gets a chain of
  // its own.
  void chainFocus() const {
    for (std::size_t i = 1; i < focus_.size(); ++i) QWidget::setTabOrder(focus_[i - 1], focus_[i]);
  }

  QWidget* page() const { return page_; }

 private:
  QWidget* page_;
  std::vector<QWidget*> focus_;
  QWidget* lastFocus_ = nullptr;
};

// Lets fields such as the slider rows widen with the window rather than keep their size hint.
QFormLayout* form() {
  auto* layout = new QFormLayout;
  layout->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
  return layout;
}

QLabel* note(const QString& text) {
  auto* label = new QLabel(text);
  label->setWordWrap(true);
  // A note, not a control: the palette's placeholder colour sets it apart.
  label->setForegroundRole(QPalette::PlaceholderText);
  return label;
}

}  // namespace

// Pages are added in tab order. The index arithmetic of the page shortcuts and the indices pageOf
// returns both follow this order.
TOLMPreferencePanel::TOLMPreferencePanel(QWidget* parent) : QWidget(parent, Qt::Window), pages_(new QTabWidget) {
  setObjectName(QStringLiteral("preferencesPanel"));
  setWindowTitle(QStringLiteral("Vekkaro Preferences"));
  pages_->setObjectName(QStringLiteral("preferencePages"));
  pages_->addTab(trayIconPage(), QStringLiteral("Tray Icon"));
  pages_->addTab(clockPage(), QStringLiteral("Desktop Clock"));
  pages_->addTab(calendarPage(), QStringLiteral("Calendar"));
  pages_->addTab(alarmsPage(), QStringLiteral("Alarms"));
  pages_->addTab(launchPage(), QStringLiteral("At Launch"));
  pages_->addTab(timersPage(), QStringLiteral("Timers"));
  pages_->addTab(editorPage(), QStringLiteral("Alarm Editor"));

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pages_);

  // Window-wide, so they work whatever control has the focus (a pop-up keeps
  // Ctrl+Tab from reaching the pages otherwise).
  auto* next = new QAction(this);
  next->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::Key_PageDown)});
  // Wraps past the last page: with seven pages, index 6 becomes (6 + 1) % 7 = 0.
  connect(next, &QAction::triggered, this, [this] { pages_->setCurrentIndex((pages_->currentIndex() + 1) % pages_->count()); });
  addAction(next);
  auto* previous = new QAction(this);
  // Qt usually reports Shift+Tab as Backtab, so both forms are listed.
  previous->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab),
                          QKeySequence(Qt::CTRL | Qt::Key_PageUp)});
  connect(previous, &QAction::triggered, this, [this] {
    // Adding the page count before subtracting keeps the left operand non-negative, so the
    // remainder wraps: index 0 becomes (0 + 7 - 1) % 7 = 6.
    pages_->setCurrentIndex((pages_->currentIndex() + pages_->count() - 1) % pages_->count());
  });
  addAction(previous);

  auto* close = new QAction(this);
  close->setShortcut(QKeySequence(Qt::Key_Escape));
  connect(close, &QAction::triggered, this, &QWidget::close);
  addAction(close);
}

QWidget* TOLMPreferencePanel::outlet(const QString& name) const {
  // An empty name returns null without searching. Otherwise findChild searches every descendant,
  // so each outlet name must be unique in the window. The start-at-login box has no object name,
  // so it cannot be found here.
  return name.isEmpty() ? nullptr : findChild<QWidget*>(name);
}

// Returns the index of the tab whose page contains the control. The result is -1 for null and for
// a widget on no page, including the page widgets themselves, since isAncestorOf is false for the
// widget itself.
int TOLMPreferencePanel::pageOf(const QWidget* control) const {
  for (int index = 0; index < pages_->count(); ++index) {
    const QWidget* page = pages_->widget(index);
    if (control && page->isAncestorOf(control)) return index;
  }
  return -1;
}

QWidget* TOLMPreferencePanel::trayIconPage() {
  auto* page = new QWidget;
  PageBuilder b(page);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(b.check("shouldDisplayDockedTime", QStringLiteral("Show the &time in the tray icon")));
  layout->addWidget(b.check("shouldDisplayDockedMilitaryTime", QStringLiteral("&24-hour time")));
  layout->addWidget(b.check("shouldDisplayDockDateMenu", QStringLiteral("Show today's &date in the tray menu")));

  auto* fields = form();
  auto* color = b.colorWell("dockedTimeColor", QStringLiteral("Time colour"));
  fields->addRow(b.label(QStringLiteral("Time &colour:"), color), color);
  auto* font = b.popUp("dockedTimeFontName", QStringLiteral("Time font"), {QStringLiteral("Fonts")});
  fields->addRow(b.label(QStringLiteral("&Font:"), font), font);
  QWidget* image = b.imageWell("dockImageDisplayedBehindTime", QStringLiteral("Image behind the time"));
  // Bound with labelForLast so the mnemonic goes to the well, not to the container row or the
  // Choose button.
  fields->addRow(b.labelForLast(QStringLiteral("Background &image:")), image);
  QWidget* opacity = b.slider("dockImageOpacity", QStringLiteral("Image opacity"), 0.0, 1.0, kHundredths, percent);
  fields->addRow(b.labelForLast(QStringLiteral("Image &opacity:")), opacity);
  layout->addLayout(fields);

  layout->addSpacing(8);
  layout->addWidget(b.check("shouldRemoveAppIconFromDock", QStringLiteral("&Run without a tray icon")));
  trayIconNote_ = note(QStringLiteral(
      "Takes effect the next time Vekkaro starts. Without the icon, start Vekkaro again to bring its alarm "
      "window forward; Quit is in the alarm window's Vekkaro menu."));
  // Named and kept as a member so other code can reach the note itself, unlike the other notes.
  trayIconNote_->setObjectName(QStringLiteral("trayIconNote"));
  layout->addWidget(trayIconNote_);
  layout->addStretch(1);
  b.chainFocus();
  return page;
}

QWidget* TOLMPreferencePanel::clockPage() {
  auto* page = new QWidget;
  PageBuilder b(page);
  auto* columns = new QHBoxLayout(page);

  auto* left = new QVBoxLayout;
  auto* fields = form();
  auto* shape = b.popUp("clockShape", QStringLiteral("Clock shape"),
                        {QStringLiteral("Oval"), QStringLiteral("Rectangle"), QStringLiteral("Rounded Rectangle"),
                         QStringLiteral("Diamond")});
  fields->addRow(b.label(QStringLiteral("S&hape:"), shape), shape);
  auto* font = b.popUp("timeFont", QStringLiteral("Time font"), {QStringLiteral("Fonts")});
  fields->addRow(b.label(QStringLiteral("&Font:"), font), font);
  auto* timeColor = b.colorWell("timeColor", QStringLiteral("Time colour"));
  fields->addRow(b.label(QStringLiteral("&Time colour:"), timeColor), timeColor);
  left->addLayout(fields);
  left->addWidget(b.check("shouldDisplaySeconds", QStringLiteral("Show &seconds")));
  left->addWidget(b.check("shouldDisplayDate", QStringLiteral("Show the &date")));
  left->addWidget(b.check("shouldFlashSeparator", QStringLiteral("F&lash the separator")));
  left->addWidget(b.check("shouldDisplayMilitaryStyle", QStringLiteral("&24-hour style")));
  left->addWidget(b.check("shouldDisplayResizeBox", QStringLiteral("Show the &resize box")));
  left->addStretch(1);

  // Both groups share one page, so each group has its own mnemonic letters. Interior uses I, C and
  // p; Border uses m, o and y. This keeps every & letter on the page unique.
  struct Part {
    const char* title;
    const char* vsColor;
    const char* image;
    const char* displayType;
    const char* color;
    const char* opacity;
    QString imageCell;
    QString colorCell;
    QString opacityLabel;
  };
  // Interior comes first, so it sits above Border and is reached first by Tab.
  const Part parts[] = {
      {"Interior", "interiorImageVsColor", "interiorImage", "interiorImageDisplayType", "interiorColor",
       "interiorOpacity", QStringLiteral("&Image"), QStringLiteral("&Colour"), QStringLiteral("O&pacity:")},
      {"Border", "borderImageVsColor", "borderImage", "borderImageDisplayType", "borderColor", "borderOpacity",
       QStringLiteral("I&mage"), QStringLiteral("Col&our"), QStringLiteral("Opacit&y:")},
  };
  auto* right = new QVBoxLayout;
  for (const Part& part : parts) {
    const QString title = QString::fromLatin1(part.title);
    auto* group = new QGroupBox(title);
    auto* groupFields = form();
    // At most one of the two is on; neither leaves the part clear.
    auto* fill = b.matrix(part.vsColor, title + QStringLiteral(" fill"), {part.imageCell, part.colorCell},
                          TOLMCellMatrix::Mode::Switches);
    groupFields->addRow(b.labelForLast(QStringLiteral("Fill with:")), fill);
    QWidget* image = b.imageWell(part.image, title + QStringLiteral(" image"));
    groupFields->addRow(b.labelForLast(QStringLiteral("Image:")), image);
    // A radio matrix stores 1.0 when row 0 is chosen. Picking "Scale to fit" stores 1.0 under the
    // part's DoesScaleToFit key, and "Tile" stores 0.0.
    auto* sizing = b.matrix(part.displayType, title + QStringLiteral(" image size"),
                            {QStringLiteral("Scale to fit"), QStringLiteral("Tile")}, TOLMCellMatrix::Mode::Radio);
    groupFields->addRow(b.labelForLast(QStringLiteral("Image size:")), sizing);
    auto* color = b.colorWell(part.color, title + QStringLiteral(" colour"));
    groupFields->addRow(b.label(QStringLiteral("Colour:"), color), color);
    QWidget* opacity = b.slider(part.opacity, title + QStringLiteral(" opacity"), 0.0, 1.0, kHundredths, percent);
    groupFields->addRow(b.labelForLast(part.opacityLabel), opacity);
    group->setLayout(groupFields);
    right->addWidget(group);
  }
  right->addStretch(1);

  columns->addLayout(left, 1);
  columns->addLayout(right, 1);
  b.chainFocus();
  return page;
}

QWidget* TOLMPreferencePanel::calendarPage() {
  auto* page = new QWidget;
  PageBuilder b(page);
  auto* layout = new QVBoxLayout(page);

  auto* fields = form();
  // Row 0, "On the desktop", stores 1.0 under isInDesktopMode, and "In a window" stores 0.0.
  auto* mode = b.matrix("calendarMode", QStringLiteral("Where the calendar is shown"),
                        {QStringLiteral("On the &desktop"), QStringLiteral("In a &window")}, TOLMCellMatrix::Mode::Radio);
  fields->addRow(b.labelForLast(QStringLiteral("Show the calendar:")), mode);
  layout->addLayout(fields);
  layout->addWidget(b.check("desktopCalendarIsDraggable", QStringLiteral("&Move and resize the desktop calendar with the mouse")));

  struct Row {
    QString label;
    QString name;
    const char* color;
    const char* opacity;
  };
  // This order sets both the layout and the Tab order. It is independent of the order of the
  // outlet table.
  const Row rows[] = {
      {QStringLiteral("&Background:"), QStringLiteral("Background"), "backgroundColor", "backgroundOpacity"},
      {QStringLiteral("&Separator lines:"), QStringLiteral("Separator lines"), "matrixSeparatorColor",
       "matrixSeparatorOpacity"},
      {QStringLiteral("Date bo&xes:"), QStringLiteral("Date boxes"), "dateBoxColor", "dateBoxOpacity"},
      {QStringLiteral("Day &numbers:"), QStringLiteral("Day numbers"), "dateNumberColor", "dateNumberOpacity"},
      {QStringLiteral("Month, &year and weekdays:"), QStringLiteral("Month, year and weekdays"),
       "monthYearDayOfWeekColor", "monthYearDayOfWeekOpacity"},
      {QStringLiteral("Se&lected day:"), QStringLiteral("Selected day"), "selectedDateColor", "selectedDateOpacity"},
      {QStringLiteral("&Holidays:"), QStringLiteral("Holidays"), "holidayColor", "holidayOpacity"},
      {QStringLiteral("&Today:"), QStringLiteral("Today"), "todayColor", "todayOpacity"},
  };
  // One line per part: its colour, then its opacity.
  auto* grid = new QGridLayout;
  int line = 0;
  for (const Row& row : rows) {
    // The colour is made before the slider, so Tab moves across each line from colour to opacity
    // before going down.
    auto* color = b.colorWell(row.color, row.name + QStringLiteral(" colour"));
    QWidget* opacity = b.slider(row.opacity, row.name + QStringLiteral(" opacity"), 0.0, 1.0, kHundredths, percent);
    grid->addWidget(b.label(row.label, color), line, 0);
    grid->addWidget(color, line, 1);
    // Called right after the slider is made, so the "opacity" caption is bound to this line's
    // slider. It has no & and so no mnemonic.
    grid->addWidget(b.labelForLast(QStringLiteral("opacity")), line, 2, Qt::AlignRight);
    grid->addWidget(opacity, line, 3);
    ++line;
  }
  // Placed in column 3 under the other sliders, with its caption in column 0. Column 3 alone
  // stretches, so the extra width goes to the sliders.
  QWidget* window = b.slider("calendarWindowOpacity", QStringLiteral("Window opacity"), 0.0, 1.0, kHundredths, percent);
  grid->addWidget(b.labelForLast(QStringLiteral("Window o&pacity:")), line, 0);
  grid->addWidget(window, line, 3);
  grid->setColumnStretch(3, 1);
  layout->addLayout(grid);
  layout->addStretch(1);
  b.chainFocus();
  return page;
}

QWidget* TOLMPreferencePanel::alarmsPage() {
  auto* page = new QWidget;
  PageBuilder b(page);
  auto* layout = new QVBoxLayout(page);

  auto* music = new QGroupBox(QStringLiteral("Music"));
  auto* musicFields = form();
  QWidget* volume = b.slider("musicVolume", QStringLiteral("Volume"), 0.0, 1.0, kHundredths, percent);
  musicFields->addRow(b.labelForLast(QStringLiteral("&Volume:")), volume);
  QWidget* speed = b.slider("musicSpeed", QStringLiteral("Speed"), 0.1, 3.0, kHundredths, times);
  musicFields->addRow(b.labelForLast(QStringLiteral("S&peed:")), speed);
  // A row with no caption, so the check box spans the full width of the form.
  musicFields->addRow(b.check("volumeOverridesSystemVolume",
                              QStringLiteral("Raise the system volume to &full when an alarm rings")));
  // The range runs from 1 to 60 with whole steps, so a snooze is never shorter than one minute.
  QWidget* snooze = b.slider("snoozeTime", QStringLiteral("Snooze"), 1, 60, kWhole, minutes);
  musicFields->addRow(b.labelForLast(QStringLiteral("S&nooze:")), snooze);
  music->setLayout(musicFields);
  layout->addWidget(music);

  auto* ramps = new QGroupBox(QStringLiteral("Ramps while a song plays"));
  auto* rampFields = form();
  // Row 0, "Rise and fall", writes sinusoidalVolumeEnabled and row 1, "Rise once", writes
  // linearVolumeEnabled, following the table's flag-pair entry.
  auto* volumeRamp = b.matrix("customVolumeEnabled", QStringLiteral("Volume ramp"),
                              {QStringLiteral("&Rise and fall"), QStringLiteral("Rise &once")},
                              TOLMCellMatrix::Mode::Switches);
  rampFields->addRow(b.labelForLast(QStringLiteral("Volume:")), volumeRamp);
  QWidget* volumeRate =
      b.slider("customVolume", QStringLiteral("Volume change per second"), 0.01, 1.0, kHundredths, perSecond);
  rampFields->addRow(b.labelForLast(QStringLiteral("Volume c&hange per second:")), volumeRate);
  auto* speedRamp = b.matrix("customRateEnabled", QStringLiteral("Speed ramp"),
                             {QStringLiteral("Rise &and fall"), QStringLiteral("Rise on&ce")},
                             TOLMCellMatrix::Mode::Switches);
  rampFields->addRow(b.labelForLast(QStringLiteral("Speed:")), speedRamp);
  QWidget* speedRate =
      b.slider("customSpeed", QStringLiteral("Speed change per second"), 0.01, 2.0, kHundredths, perSecond);
  rampFields->addRow(b.labelForLast(QStringLiteral("Speed chan&ge per second:")), speedRate);
  ramps->setLayout(rampFields);
  layout->addWidget(ramps);

  auto* messages = new QGroupBox(QStringLiteral("Messages"));
  auto* messageFields = form();
  messageFields->addRow(b.check("speaksAlarmMessages", QStringLiteral("Speak alarm &messages")));
  auto* font = b.popUp("messageFont", QStringLiteral("Message font"), {QStringLiteral("Fonts")});
  messageFields->addRow(b.label(QStringLiteral("Message fon&t:"), font), font);
  // The combo box is made empty, then made editable so any size can be typed. NoInsert keeps typed
  // text out of the list. AdjustToContents replaces the sizing popUp sets, so this box keeps a
  // narrow width of at least four characters.
  auto* size = b.popUp("messageSize", QStringLiteral("Message size"), {});
  size->setEditable(true);
  size->setInsertPolicy(QComboBox::NoInsert);
  size->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  size->setMinimumContentsLength(4);
  for (int points : {9, 10, 11, 12, 13, 14, 18, 24, 36, 48, 64, 72}) size->addItem(QString::number(points));
  messageFields->addRow(b.label(QStringLiteral("Si&ze:"), size), size);
  auto* color = b.colorWell("messageColor", QStringLiteral("Message colour"));
  messageFields->addRow(b.label(QStringLiteral("Co&lour:"), color), color);
  messages->setLayout(messageFields);
  layout->addWidget(messages);
  layout->addStretch(1);
  b.chainFocus();
  return page;
}

QWidget* TOLMPreferencePanel::launchPage() {
  auto* page = new QWidget;
  PageBuilder b(page);
  auto* layout = new QVBoxLayout(page);
  // A plain caption with no buddy. It is not in the Tab chain.
  layout->addWidget(new QLabel(QStringLiteral("Open these windows when Vekkaro starts:")));
  layout->addWidget(b.check("alarmsWindowOpen", QStringLiteral("&Alarms")));
  layout->addWidget(b.check("calendarWindowOpen", QStringLiteral("&Calendar")));
  layout->addWidget(b.check("dateInspectorWindowOpen", QStringLiteral("&Date inspector")));
  layout->addWidget(b.check("clockWindowOpen", QStringLiteral("C&lock")));
  layout->addWidget(b.check("eventManagerWindowOpen", QStringLiteral("&Event manager")));
  layout->addWidget(b.check("kitchenWindowOpen", QStringLiteral("&Kitchen timer")));
  layout->addWidget(b.check("stopWatchWindowOpen", QStringLiteral("&Stopwatch")));
  layout->addWidget(note(QStringLiteral("Takes effect the next time Vekkaro starts.")));
  layout->addSpacing(12);
  // Not a setting: its state is the autostart entry, so it has no outlet.
  startAtLoginBox_ = new QCheckBox(QStringLiteral("Start Vekkaro &when I log in"));
  startAtLoginBox_->setAccessibleName(QStringLiteral("Start Vekkaro when I log in"));
  b.chainAfter(startAtLoginBox_);
  layout->addWidget(startAtLoginBox_);
  // Starts hidden and word-wrapped, and it is not in the Tab chain.
  startAtLoginProblem_ = new QLabel;
  startAtLoginProblem_->setWordWrap(true);
  startAtLoginProblem_->hide();
  layout->addWidget(startAtLoginProblem_);
  layout->addStretch(1);
  b.chainFocus();
  return page;
}

QWidget* TOLMPreferencePanel::timersPage() {
  auto* page = new QWidget;
  PageBuilder b(page);
  auto* layout = new QVBoxLayout(page);

  // The two groups share one page, so their mnemonics differ: B, D, F and S for the kitchen timer,
  // and k, i and o for the stopwatch.
  auto* kitchen = new QGroupBox(QStringLiteral("Kitchen timer"));
  auto* kitchenFields = form();
  auto* background = b.colorWell("kitchenColor", QStringLiteral("Kitchen timer background"));
  kitchenFields->addRow(b.label(QStringLiteral("&Background:"), background), background);
  auto* digits = b.colorWell("kitchenFontColor", QStringLiteral("Kitchen timer digits"));
  kitchenFields->addRow(b.label(QStringLiteral("&Digits:"), digits), digits);
  auto* font = b.popUp("kitchenFontName", QStringLiteral("Kitchen timer font"), {QStringLiteral("Fonts")});
  kitchenFields->addRow(b.label(QStringLiteral("&Font:"), font), font);
  auto* sound = b.popUp("kitchenSound", QStringLiteral("Kitchen timer sound"), {QStringLiteral("Sounds")});
  kitchenFields->addRow(b.label(QStringLiteral("&Sound:"), sound), sound);
  kitchen->setLayout(kitchenFields);
  layout->addWidget(kitchen);

  auto* stopWatch = new QGroupBox(QStringLiteral("Stopwatch"));
  auto* stopWatchFields = form();
  auto* stopWatchBackground = b.colorWell("stopWatchColor", QStringLiteral("Stopwatch background"));
  stopWatchFields->addRow(b.label(QStringLiteral("Bac&kground:"), stopWatchBackground), stopWatchBackground);
  auto* stopWatchDigits = b.colorWell("stopWatchFontColor", QStringLiteral("Stopwatch digits"));
  stopWatchFields->addRow(b.label(QStringLiteral("D&igits:"), stopWatchDigits), stopWatchDigits);
  auto* stopWatchFont = b.popUp("stopWatchFontName", QStringLiteral("Stopwatch font"), {QStringLiteral("Fonts")});
  stopWatchFields->addRow(b.label(QStringLiteral("F&ont:"), stopWatchFont), stopWatchFont);
  stopWatch->setLayout(stopWatchFields);
  layout->addWidget(stopWatch);
  layout->addStretch(1);
  b.chainFocus();
  return page;
}

QWidget* TOLMPreferencePanel::editorPage() {
  auto* page = new QWidget;
  PageBuilder b(page);
  auto* layout = new QVBoxLayout(page);
  // This control's table entry has no step, so a change here is only stored and applies to editors
  // opened afterwards.
  layout->addWidget(b.check("simpleAlarmsEnabled", QStringLiteral("Edit alarms in the &simple sheet")));
  layout->addWidget(note(QStringLiteral(
      "The simple sheet sets a time on chosen weekdays and one song. Switched off, New and Edit open the "
      "advanced sheet, where dates, months, periods, music sources and commands can be set.")));
  layout->addStretch(1);
  b.chainFocus();
  return page;
}
