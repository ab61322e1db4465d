#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QWidget>
#include <array>
#include <map>
#include <utility>
#include <memory>
#include <optional>
#include <vector>

#include "calendar/TOLMCalendarData.h"
#include "dates/TOLMDate.h"
#include "events/TOLMCellDisplay.h"
#include "events/TOLMRepetitiveEvent.h"
#include "platform/TOLMNotificationCenter.h"
#include "platform/TOLMWallClockTimer.h"
#include "preferences/TOLMPreferenceSetUp.h"

class QLabel;
class QPainter;
class TOLMCalendarCell;
class TOLMCalendarDateEditor;
class TOLMCalendarJumpWindow;
class TOLMEventLookup;
class TOLMPreferenceController;
class TOLMRunLoop;

// The seconds from now to the next local midnight (the day's midnight plus
// one calendar day, so days of 23 or 25 hours count right), truncated.
int secondsTillNextDay();

// The month grid: six rows of seven day cells, Sunday first, for the month of
// the held date, with the caption and the weekday labels it colours. At most
// one cell is selected; selecting a day loads it into the date inspector. The
// background shows in the gaps between the cells as the separator colour.
// Presses are handled, then passed on to the window (the desktop window moves
// or resizes on them).
class TOLMCalendarMatrix : public QWidget, public TOLMPreferenceSetUp, public TOLMCellDisplay {
  Q_OBJECT
 public:
  using Events = std::vector<std::shared_ptr<TOLMRepetitiveEvent>>;
  static constexpr int kRows = 6;
  static constexpr int kColumns = 7;
  static constexpr int kCells = kRows * kColumns;
  // The gap between cells, where the separator colour shows.
  static constexpr double kIntercellSpacing = 2.0;

  // Registers setUpMatrix for did-finish-launching; holds the current date.
  TOLMCalendarMatrix(TOLMPreferenceController& prefs, TOLMRunLoop& loop, TOLMNotificationCenter& center,
                     QWidget* parent = nullptr);
  ~TOLMCalendarMatrix() override;

  // Outlets. The caption and the weekday labels (Sunday first) belong to the
  // layout; the grid sets their colour and the caption's text.
  void setDisplayDate(QLabel* caption) { displayDate_ = caption; }
  QLabel* displayDate() const { return displayDate_; }
  void setWeekdayLabels(QList<QLabel*> labels) { weekdayLabels_ = std::move(labels); }
  void setDateEditor(TOLMCalendarDateEditor* editor) { dateEditor_ = editor; }
  void setEvents(const TOLMEventLookup* events) { events_ = events; }
  TOLMCalendarJumpWindow& jumpWindow() const { return *jumpWindow_; }

  // preferences, events: what the cells reach through their control view.
  const TOLMPreferenceController& preferences() const { return prefs_; }
  const TOLMEventLookup* events() const { return events_; }

  void setUpMatrix() override;
  // Refills the 42 cells and the caption for the held month, clears the
  // selection and empties the inspector.
  void setCellDisplay() override;
  // The change-of-date timer's action: today's colour moves; the month stays.
  void checkChangeOfDate();
  // When the change-of-date timer fires next; none before the first set-up.
  std::optional<double> changeOfDateFireDate() const { return changeOfDateTimer_.fireDate(); }

  // Navigation; the sender is not used.
  void incrementMonth(QObject* sender = nullptr);
  void decrementMonth(QObject* sender = nullptr);
  void incrementYear(QObject* sender = nullptr);
  void decrementYear(QObject* sender = nullptr);
  // Runs the jump window; on Jump shows the month and year chosen there.
  void jumpToMonthYear(QObject* sender = nullptr);
  // The jump window's buttons: "Jump" ends it with 1, any other with 0.
  void jumpDecider(const QString& senderTitle);
  // month 1 to 12.
  void jumpToMonth_year(int month, int year);
  const TOLMDate& calendarDate() const { return calendarDate_; }

  // A press at a point of the grid (Qt's coordinates), clicked count times.
  void mouseDown(QPointF point, int clickCount);
  // The cell under a point; false in a gap or outside.
  bool getRow_column_forPoint(int& row, int& column, QPointF point) const;
  QRectF cellFrameAtRow_column(int row, int column) const;

  void loadCellDataInToInspector_events(const std::optional<TOLMDate>& date, const std::optional<Events>& events);
  // The inspector's record for the date (made empty when missing).
  TOLMCalendarData::Record requestDateInfo(const TOLMDate& date) const;

  // Cells in order: row by row from the top, left to right.
  TOLMCalendarCell& cellAtRow_column(int row, int column) const;
  TOLMCalendarCell& cellAtIndex(int index) const;
  TOLMCalendarCell* selectedCell() const;
  void selectCell(TOLMCalendarCell* cell);
  void deselectSelectedCell();
  // performClick: selects the cell and runs its action.
  void performClick(TOLMCalendarCell& cell);

  // Paints the grid (the painter's coordinates are the grid's).
  void drawRect(QPainter& painter);
  // The corner mark of a day with events, in holidayColor: the half of a cell
  // above its diagonal from the top-left to the bottom-right corner. Made once
  // per cell size and colour (filling an antialiased path wakes Qt's thread
  // pool; drawing the made image does not).
  const QImage& eventMarkOfSize(QSize size) const;
  const QColor& separatorColor() const { return backgroundColor_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  // Steps the held month; the day is kept where the new month has it.
  void stepMonths(long long months);
  void showMonthAndEmptyInspector();
  void layOutNumbers();

  TOLMPreferenceController& prefs_;
  TOLMRunLoop& loop_;
  TOLMDate calendarDate_;
  QLabel* displayDate_ = nullptr;
  TOLMCalendarDateEditor* dateEditor_ = nullptr;
  const TOLMEventLookup* events_ = nullptr;
  QList<QLabel*> weekdayLabels_;
  bool firstLaunch_ = true;
  std::unique_ptr<TOLMCalendarJumpWindow> jumpWindow_;
  TOLMWallClockTimer changeOfDateTimer_;
  std::vector<std::unique_ptr<TOLMCalendarCell>> cells_;
  TOLMCalendarCell* selected_ = nullptr;
  QColor backgroundColor_;
  QFont numberFont_;
  mutable std::map<std::pair<int, int>, QImage> eventMarks_;
  mutable QColor eventMarkColor_;
  TOLMObserverToken setUpObserver_;
};
