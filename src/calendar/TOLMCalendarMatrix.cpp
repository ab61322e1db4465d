/*
 * Drives the month grid: it keeps one held date, fills 42 cell objects from that date's month, and
 * draws them with the separator colour in the gaps between them. Navigation works by changing the
 * held date and then calling setCellDisplay, which refills the cells, sets the caption, clears the
 * selection and empties the inspector. Mouse presses become a row and column through the same
 * geometry that paints the cells, so hits and drawing always agree. setUpMatrix runs once the
 * launch notification arrives; it applies the colours and arms the midnight timer that repaints
 * today's cell.
 */
#include "calendar/TOLMCalendarMatrix.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "calendar/TOLMCalendarCell.h"
#include "calendar/TOLMCalendarDateEditor.h"
#include "calendar/TOLMCalendarJumpWindow.h"
#include "dates/TOLMCivilCalendar.h"
#include "dates/TOLMClock.h"
#include "platform/TOLMRunLoop.h"
#include "preferences/TOLMPreferenceController.h"

namespace {

constexpr std::int64_t kDay = 86400;

// The local seconds of a day's midnight.
std::int64_t midnightOf(std::int64_t year, int month, int day) {
  // carriedDays counts days on a continuous scale, so multiplying by kDay gives seconds that can
  // be offset by whole days, as setCellDisplay does.
  return TOLMCivilCalendar::carriedDays(year, month, day) * kDay;
}

// The leading integer of a text, as a text field's intValue reads it: blanks,
// a sign and digits; 0 when there are none; clamped to the int range.
int intValueOf(const QString& text) {
  const std::string s = text.trimmed().toStdString();
  std::size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  long long value = 0;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
    // The cap at 2^40 keeps value * 10 inside long long however many digits follow; the clamp
    // below then brings it to the int range.
    value = std::min<long long>(value * 10 + (s[i] - '0'), 1LL << 40);
  }
  if (negative) value = -value;
  return static_cast<int>(std::clamp<long long>(value, std::numeric_limits<int>::min(),
                                                std::numeric_limits<int>::max()));
}

}  // namespace

int secondsTillNextDay() {
  const double now = TOLMClock::now();
  const TOLMDate today = TOLMDate::initWithCalendarDate(now);
  // That day's midnight plus one calendar day, read in the local zone.
  const std::int32_t fields[6] = {today.year(), today.month(), today.day() + 1, 0, 0, 0};
  const double next = TOLMDate::initWithIntArray(fields).getDate();
  // Example: at 23:59:30 local time the next midnight is 30.x seconds ahead, and this returns 30.
  return static_cast<int>(std::trunc(next - now));
}

TOLMCalendarMatrix::TOLMCalendarMatrix(TOLMPreferenceController& prefs, TOLMRunLoop& loop,
                                       TOLMNotificationCenter& center, QWidget* parent)
    : QWidget(parent),
      prefs_(prefs),
      loop_(loop),
      calendarDate_(TOLMDate::init()),
      jumpWindow_(std::make_unique<TOLMCalendarJumpWindow>()),
      changeOfDateTimer_(loop) {
  setObjectName(QStringLiteral("calendarMatrix"));
  backgroundColor_ = Qt::transparent;
  setMinimumSize(kColumns * 4, kRows * 4);
  cells_.reserve(kCells);
  // Each cell is given the grid so it can reach the preferences and events through it.
  for (int i = 0; i < kCells; ++i) cells_.push_back(std::make_unique<TOLMCalendarCell>(*this));
  QObject::connect(jumpWindow_->jumpButton(), &QPushButton::clicked, this, [this] { jumpDecider(QStringLiteral("Jump")); });
  QObject::connect(jumpWindow_->cancelButton(), &QPushButton::clicked, this,
                   [this] { jumpDecider(jumpWindow_->cancelButton()->text()); });
  // setUpObserver_ holds the registration; setUpMatrix runs only when launching has finished.
  setUpObserver_ = center.addObserver(NSApplicationDidFinishLaunchingNotification, nullptr,
                                      [this](const TOLMNotification&) { setUpMatrix(); });
  // Gives numberFont_ a size before the first resize or paint.
  layOutNumbers();
}

TOLMCalendarMatrix::~TOLMCalendarMatrix() = default;

// ---- set-up and filling

void TOLMCalendarMatrix::setUpMatrix() {
  const QColor labels = prefs_.monthYearDayOfWeekColor(true);
  QList<QLabel*> coloured = weekdayLabels_;
  // The caption is coloured together with the weekday labels only once it has been set.
  if (displayDate_) coloured.prepend(displayDate_);
  for (QLabel* label : coloured) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, labels);
    label->setPalette(palette);
  }
  backgroundColor_ = prefs_.matrixSeparatorColor(true);
  setCellDisplay();
  // firstLaunch_ is cleared afterwards, so the inspector reopens at the first set-up only.
  if (prefs_.dateInspectorWindowIsOpen() && firstLaunch_ && dateEditor_) dateEditor_->openWindow();
  firstLaunch_ = false;
  // One second after each local midnight; follows clock steps and zone changes.
  changeOfDateTimer_.fireEveryMidnight([this] { checkChangeOfDate(); });
}

void TOLMCalendarMatrix::setCellDisplay() {
  const std::int32_t year = calendarDate_.year();
  const int month = calendarDate_.month();
  // The 1st's weekday number is how many blank cells come first. For example, a value of 3 leaves
  // cells 0 to 2 empty, puts the 1st in cell 3, and leaves blank every cell after the month's last
  // day.
  int leading = TOLMDate::dayOfWeekForYear_month_day(year, month, 1);
  int remaining = TOLMDate::maxDaysForYear_month(year, month);
  const std::int64_t first = midnightOf(year, month, 1);
  std::int64_t day = 0;
  for (const auto& cell : cells_) {
    if (leading > 0) {
      cell->setDisplayDate(std::nullopt);
      --leading;
    } else if (remaining > 0) {
      // Each date is the 1st's midnight plus whole days, so there is one cell per day with no
      // clock time.
      cell->setDisplayDate(TOLMDate::initWithLocalSeconds(first + day * kDay));
      ++day;
      --remaining;
    } else {
      cell->setDisplayDate(std::nullopt);
    }
  }
  if (displayDate_) {
    // Year -44 shows as "<month> 44 B.C."; year 0 and positive years show "A.D.".
    const long long magnitude = std::llabs(static_cast<long long>(year));
    displayDate_->setText(QStringLiteral("%1 %2 %3")
                              .arg(QString::fromStdString(monthForNumber(month)))
                              .arg(magnitude)
                              .arg(year < 0 ? QStringLiteral("B.C.") : QStringLiteral("A.D.")));
  }
  // Deselecting here keeps a selection from pointing at a cell that now holds another date.
  deselectSelectedCell();
  loadCellDataInToInspector_events(std::nullopt, std::nullopt);
  update();
}

void TOLMCalendarMatrix::checkChangeOfDate() {
  // The wall-clock timer has re-armed itself for the next midnight.
  update();
}

// ---- navigation

void TOLMCalendarMatrix::stepMonths(long long months) {
  // The year and month are combined into one month count so that steps can cross year boundaries.
  // Example: December 2023 is 2023*12 + 11 = 24287; adding 1 gives 24288, which is year 2024,
  // month 1.
  const long long index = static_cast<long long>(calendarDate_.year()) * 12 + (calendarDate_.month() - 1) + months;
  // floorDiv rounds down, so index -1 gives year -1 and month 12, the month before January of year
  // 0.
  const long long year = TOLMCivilCalendar::floorDiv(index, 12);
  // The grid shows years a 32-bit field holds; a step past them does nothing.
  if (year < std::numeric_limits<std::int32_t>::min() + 1 || year > std::numeric_limits<std::int32_t>::max() - 1) {
    return;
  }
  const int month = static_cast<int>(index - year * 12 + 1);
  // The 31st steps to the last day of a shorter month, not into the month after.
  const int day = std::min(calendarDate_.day(), TOLMCivilCalendar::daysInMonth(year, month));
  // The clock time of the held date is carried over to the new day.
  calendarDate_ = TOLMDate::initWithLocalSeconds(midnightOf(year, month, day) + calendarDate_.hour() * 3600 +
                                                 calendarDate_.minute() * 60 + calendarDate_.second());
  showMonthAndEmptyInspector();
}

void TOLMCalendarMatrix::showMonthAndEmptyInspector() {
  setCellDisplay();
  // Empties the inspector a second time through the editor, in addition to the call setCellDisplay
  // makes.
  if (dateEditor_) dateEditor_->swicthToDate_withEvents(std::nullopt, std::nullopt);
}

void TOLMCalendarMatrix::incrementMonth(QObject*) { stepMonths(1); }
void TOLMCalendarMatrix::decrementMonth(QObject*) { stepMonths(-1); }
void TOLMCalendarMatrix::incrementYear(QObject*) { stepMonths(12); }
void TOLMCalendarMatrix::decrementYear(QObject*) { stepMonths(-12); }

void TOLMCalendarMatrix::jumpToMonth_year(int month, int year) {
  if (month < 1 || month > 12) return;
  // This accepts the same year range as stepMonths, which keeps its step one year inside the int32
  // limits.
  if (year <= std::numeric_limits<std::int32_t>::min() || year >= std::numeric_limits<std::int32_t>::max()) return;
  // A jump lands on the 1st at midnight, whatever day and time were held before.
  calendarDate_ = TOLMDate::initWithLocalSeconds(midnightOf(year, month, 1));
  showMonthAndEmptyInspector();
}

void TOLMCalendarMatrix::jumpToMonthYear(QObject*) {
  TOLMCalendarJumpWindow& window = *jumpWindow_;
  // Prefills the window with the held month and year, selecting the year so that typing replaces
  // it.
  window.monthJump()->setCurrentIndex(calendarDate_.month() - 1);
  window.yearJump()->setText(QString::number(calendarDate_.year()));
  window.yearJump()->selectAll();
  window.yearJump()->setFocus();
  // exec returns what jumpDecider passed to done, which is 1 for Jump and 0 otherwise; only the
  // low byte is kept.
  const int result = window.exec() & 0xFF;
  const int year = intValueOf(window.yearJump()->text());
  // The field is rewritten as a plain number even on Cancel. For example, "2024abc" becomes
  // "2024".
  window.yearJump()->setText(QString::number(year));
  if (result != 0) jumpToMonth_year(window.monthJump()->currentIndex() + 1, year);
  window.close();
}

void TOLMCalendarMatrix::jumpDecider(const QString& senderTitle) {
  jumpWindow_->done(senderTitle == QLatin1String("Jump") ? 1 : 0);
}

// ---- cells and selection

TOLMCalendarCell& TOLMCalendarMatrix::cellAtIndex(int index) const {
  // An index out of range is clamped rather than rejected: -1 gives cell 0 and 50 gives cell 41.
  return *cells_[static_cast<std::size_t>(std::clamp(index, 0, kCells - 1))];
}

TOLMCalendarCell& TOLMCalendarMatrix::cellAtRow_column(int row, int column) const {
  return cellAtIndex(row * kColumns + column);
}

TOLMCalendarCell* TOLMCalendarMatrix::selectedCell() const { return selected_; }

void TOLMCalendarMatrix::selectCell(TOLMCalendarCell* cell) {
  // A cell without a date cannot be selected; a null cell clears the selection.
  if (cell && !cell->cellDate()) return;
  selected_ = cell;
  update();
}

void TOLMCalendarMatrix::deselectSelectedCell() {
  selected_ = nullptr;
  update();
}

void TOLMCalendarMatrix::performClick(TOLMCalendarCell& cell) {
  selectCell(&cell);
  cell.loadCellDataInToInspector();
}

void TOLMCalendarMatrix::loadCellDataInToInspector_events(const std::optional<TOLMDate>& date,
                                                          const std::optional<Events>& events) {
  if (dateEditor_) dateEditor_->swicthToDate_withEvents(date, events);
}

TOLMCalendarData::Record TOLMCalendarMatrix::requestDateInfo(const TOLMDate& date) const {
  if (!dateEditor_) return nullptr;
  return dateEditor_->dictionaryForYear_month_day(date.year(), date.month(), date.day());
}

// ---- geometry and mouse

QRectF TOLMCalendarMatrix::cellFrameAtRow_column(int row, int column) const {
  // Example: at width 300 a cell is (300 - 12) / 7, about 41.14 wide. Column 0 spans 0 to 41,
  // column 1 spans 43 to 84, and the 2-pixel gap between them is 41 to 43.
  const double cellWidth = (width() - (kColumns - 1) * kIntercellSpacing) / kColumns;
  const double cellHeight = (height() - (kRows - 1) * kIntercellSpacing) / kRows;
  // On whole pixels, so the cells' edges and the gaps stay sharp.
  const double left = std::round(column * (cellWidth + kIntercellSpacing));
  const double top = std::round(row * (cellHeight + kIntercellSpacing));
  const double right = std::round(column * (cellWidth + kIntercellSpacing) + cellWidth);
  const double bottom = std::round(row * (cellHeight + kIntercellSpacing) + cellHeight);
  return {left, top, std::max(0.0, right - left), std::max(0.0, bottom - top)};
}

bool TOLMCalendarMatrix::getRow_column_forPoint(int& row, int& column, QPointF point) const {
  const double cellWidth = (width() - (kColumns - 1) * kIntercellSpacing) / kColumns;
  const double cellHeight = (height() - (kRows - 1) * kIntercellSpacing) / kRows;
  if (cellWidth <= 0 || cellHeight <= 0 || point.x() < 0 || point.y() < 0) return false;
  // Dividing by cell plus gap gives the candidate column. With the width above, x = 42 gives
  // column 0, but that frame ends at 41, so the point lies in the gap and the call returns false.
  const int c = static_cast<int>(point.x() / (cellWidth + kIntercellSpacing));
  const int r = static_cast<int>(point.y() / (cellHeight + kIntercellSpacing));
  if (c >= kColumns || r >= kRows) return false;
  if (!cellFrameAtRow_column(r, c).contains(point)) return false;  // in a gap
  row = r;
  column = c;
  return true;
}

void TOLMCalendarMatrix::mouseDown(QPointF point, int clickCount) {
  int row = 0;
  int column = 0;
  if (!getRow_column_forPoint(row, column, point)) return;
  TOLMCalendarCell& cell = cellAtRow_column(row, column);
  // A double click opens the inspector window and then is handled as a press.
  if (clickCount == 2 && dateEditor_) dateEditor_->openWindow();
  // A press on a blank cell clears both the selection and the inspector; a press on the cell that
  // is already selected does nothing more.
  if (!cell.cellDate()) {
    deselectSelectedCell();
    loadCellDataInToInspector_events(std::nullopt, std::nullopt);
  } else if (!cell.isSelected()) {
    performClick(cell);
  }
}

void TOLMCalendarMatrix::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) mouseDown(event->position(), 1);
  // On to the window, which may move or resize (the desktop window).
  event->ignore();
}

void TOLMCalendarMatrix::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) mouseDown(event->position(), 2);
  event->ignore();
}

void TOLMCalendarMatrix::mouseMoveEvent(QMouseEvent* event) { event->ignore(); }

void TOLMCalendarMatrix::mouseReleaseEvent(QMouseEvent* event) { event->ignore(); }

void TOLMCalendarMatrix::contextMenuEvent(QContextMenuEvent* event) {
  int row = 0;
  int column = 0;
  // A click in a gap or outside the cells passes the event on. Any click on a cell is accepted,
  // even when that cell has no menu.
  if (!getRow_column_forPoint(row, column, event->pos())) return event->ignore();
  if (QMenu* menu = cellAtRow_column(row, column).menu()) menu->exec(event->globalPos());
  event->accept();
}

// ---- drawing

void TOLMCalendarMatrix::layOutNumbers() {
  // Two digits fit the cell with room around them.
  const QRectF cell = cellFrameAtRow_column(0, 0);
  // Example: a 41x30 cell gives min(15, 13.1), so 13 pixels; the size never goes below 7.
  const int pixels = std::max(7, static_cast<int>(std::min(cell.height() * 0.5, cell.width() * 0.32)));
  // The font is rebuilt only when the size or the widget's font family has changed.
  if (numberFont_.pixelSize() != pixels || numberFont_.family() != font().family()) {
    numberFont_ = font();
    numberFont_.setPixelSize(pixels);
  }
}

void TOLMCalendarMatrix::resizeEvent(QResizeEvent*) { layOutNumbers(); }

const QImage& TOLMCalendarMatrix::eventMarkOfSize(QSize size) const {
  const QColor color = prefs_.holidayColor(true);
  // A colour change drops every cached mark, since all of them were filled in the old colour.
  if (color != eventMarkColor_) {
    eventMarks_.clear();
    eventMarkColor_ = color;
  }
  // Sizes of a few neighbouring widths and heights at a time (cells on whole pixels).
  if (eventMarks_.size() > 16) eventMarks_.clear();
  QImage& mark = eventMarks_[{size.width(), size.height()}];
  if (mark.isNull()) {
    const qreal ratio = devicePixelRatioF();
    // The image is made at the device pixel ratio so it stays sharp on high-density screens; each
    // side is at least 1 pixel.
    mark = QImage(QSize(std::max(1, qRound(size.width() * ratio)), std::max(1, qRound(size.height() * ratio))),
                  QImage::Format_ARGB32_Premultiplied);
    mark.setDevicePixelRatio(ratio);
    mark.fill(Qt::transparent);
    QPainter painter(&mark);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The triangle (0,0), (w,h), (w,0) covers the top-right half of the cell.
    path.moveTo(0, 0);
    path.lineTo(size.width(), size.height());
    path.lineTo(size.width(), 0);
    path.closeSubpath();
    painter.fillPath(path, color);
  }
  return mark;
}

void TOLMCalendarMatrix::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  drawRect(painter);
}

void TOLMCalendarMatrix::drawRect(QPainter& painter) {
  painter.save();
  // The separator colour fills the gaps between the cells only, so each
  // cell's colour lies over the calendar's background rather than over the
  // separator; a row at a time, since a fill many lines high goes to Qt's
  // thread pool, whose hand-over costs more than the fill.
  for (int row = 0; row < kRows; ++row) {
    const QRectF first = cellFrameAtRow_column(row, 0);
    // Fills the vertical gaps inside this row, from each cell's right edge to the next cell's left
    // edge.
    for (int column = 0; column + 1 < kColumns; ++column) {
      const double left = cellFrameAtRow_column(row, column).right();
      const double right = cellFrameAtRow_column(row, column + 1).left();
      painter.fillRect(QRectF(left, first.top(), right - left, first.height()), backgroundColor_);
    }
    if (row + 1 < kRows) {
      const double bottom = cellFrameAtRow_column(row + 1, 0).top();
      // Fills the horizontal gap under this row across the full width, including the crossings
      // with the vertical gaps.
      painter.fillRect(QRectF(0, first.bottom(), width(), bottom - first.bottom()), backgroundColor_);
    }
  }
  // A hidden grid gets its resize events only when shown.
  layOutNumbers();
  painter.setFont(numberFont_);
  // Today is read once per paint, so every cell compares against the same date.
  const TOLMDate today = TOLMDate::init();
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      cellAtRow_column(row, column).drawInteriorWithFrame(painter, cellFrameAtRow_column(row, column), today);
    }
  }
  painter.restore();
}
