#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

#include "dates/TOLMDate.h"
#include "events/TOLMRepetitiveEvent.h"

class QMenu;
class QPainter;
class QRectF;
class TOLMCalendarMatrix;

// One day of the month grid: its date (none for a blank cell), the repeating
// events that fall on it, and its context menu listing the day's schedule,
// events and notes. Drawn by the grid: the fill (selected, today or an
// ordinary day), a corner mark when events fall on the day, the day number.
class TOLMCalendarCell {
 public:
  using Events = std::vector<std::shared_ptr<TOLMRepetitiveEvent>>;

  explicit TOLMCalendarCell(TOLMCalendarMatrix& controlView);
  ~TOLMCalendarCell();
  TOLMCalendarCell(const TOLMCalendarCell&) = delete;
  TOLMCalendarCell& operator=(const TOLMCalendarCell&) = delete;

  // setDisplayDate: the day (at 00:00:00) or none; asks the event manager for
  // the day's events and rebuilds the menu.
  void setDisplayDate(const std::optional<TOLMDate>& date);
  const std::optional<TOLMDate>& cellDate() const { return date_; }
  // The events as the event manager reported them when the date was set.
  const std::optional<Events>& events() const { return events_; }
  bool hasEvents() const { return events_ && !events_->empty(); }
  // The cell has a date whose day is today's.
  bool dateIsToday() const;
  bool isDateOf(int year, int month, int day) const;
  bool shouldHighlight() const { return date_.has_value(); }
  // Selected in the grid (state on).
  bool isSelected() const;
  // The day of the month ("%d"), or "" for a blank cell.
  const QString& title() const { return title_; }

  // The cell's action: the date and the events into the inspector.
  void loadCellDataInToInspector();
  // Rebuilds the menu from the day's record and events.
  void setUpMenu();
  // The menu's items, in order ("" is a blank line).
  const QStringList& menuItems() const { return menuItems_; }
  // The context menu: selects the cell first when it is not selected; none
  // for a blank cell.
  QMenu* menu();

  // drawInteriorWithFrame:inView:, with the grid's painter; today is the
  // current local date (the grid works it out once per paint).
  void drawInteriorWithFrame(QPainter& painter, const QRectF& frame, const TOLMDate& today) const;

 private:
  TOLMCalendarMatrix& controlView_;
  std::optional<TOLMDate> date_;
  std::optional<Events> events_;
  QString title_;
  QStringList menuItems_;
  // Made from menuItems_ when first shown after a change.
  std::unique_ptr<QMenu> theMenu_;
  bool menuIsCurrent_ = false;
};
