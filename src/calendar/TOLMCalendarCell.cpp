/*
 * Each cell keeps three things for its day: the date (none for a blank cell), the events the
 * grid's event lookup reports for that date, and the text of its context menu. setDisplayDate
 * refreshes all three, and setUpMenu rebuilds the menu text from the day's stored record and those
 * events. menu() builds the QMenu only on request, and only when the text has changed since it was
 * last built. Selection, preferences and the event mark come from the grid, so a cell draws
 * correctly only while its TOLMCalendarMatrix outlives it.
 */
#include "calendar/TOLMCalendarCell.h"

#include <QMenu>
#include <QPainter>
#include <QRectF>

#include "calendar/TOLMCalendarData.h"
#include "calendar/TOLMCalendarDateEditorDataSource.h"
#include "calendar/TOLMCalendarMatrix.h"
#include "events/TOLMEventLookup.h"
#include "preferences/TOLMPreferenceController.h"

TOLMCalendarCell::TOLMCalendarCell(TOLMCalendarMatrix& controlView) : controlView_(controlView) {}

TOLMCalendarCell::~TOLMCalendarCell() = default;

void TOLMCalendarCell::setDisplayDate(const std::optional<TOLMDate>& date) {
  date_ = date;
  // Cleared before the lookup, so a blank cell, or a grid with no event lookup, ends with no
  // events instead of keeping the previous date's.
  events_.reset();
  if (date_) {
    if (const TOLMEventLookup* lookup = controlView_.events()) events_ = lookup->eventsMatchingDate(*date_);
  }
  // A blank cell gets an empty title, and drawInteriorWithFrame then draws no number.
  title_ = date_ ? QString::number(date_->day()) : QString();
  // Runs for blank cells too and leaves their item list empty; menu() returns null for them
  // anyway.
  setUpMenu();
}

bool TOLMCalendarCell::isDateOf(int year, int month, int day) const {
  return date_ && date_->year() == year && date_->month() == month && date_->day() == day;
}

bool TOLMCalendarCell::dateIsToday() const {
  if (!date_) return false;
  const TOLMDate today = TOLMDate::init();
  return isDateOf(today.year(), today.month(), today.day());
}

// Compares identity, not date: two cells with the same date are never both selected.
bool TOLMCalendarCell::isSelected() const { return controlView_.selectedCell() == this; }

void TOLMCalendarCell::loadCellDataInToInspector() { controlView_.loadCellDataInToInspector_events(date_, events_); }

// Sections come in the order Schedule, Events, Miscellaneous, each entry indented three spaces,
// and a blank item separates a section from anything before it. For example, one time "9:00" with
// message "Dentist" plus notes "a\nb" gives: Schedule, "   9:00 Dentist", "", Miscellaneous, "
// a", "   b".
void TOLMCalendarCell::setUpMenu() {
  QStringList items;
  if (date_) {
    const auto record = controlView_.requestDateInfo(*date_);
    // A "times" that is not a list, or a "misc" that is not text, reads as absent here.
    const auto times = record ? TOLMCalendarData::timesOf(*record) : nullptr;
    const auto misc = record ? TOLMCalendarData::miscOf(*record) : std::nullopt;
    const bool hasTimes = times && !times->empty();
    const bool hasNotes = misc && !misc->empty();
    if (hasTimes || hasNotes || hasEvents()) {
      if (hasTimes) {
        items << QStringLiteral("Schedule");
        for (const TOLMArchiveObject& item : *times) {
          const auto entry = item.dictionaryValue();
          const std::string* time = entry ? TOLMCalendarDateEditorDataSource::textOf(*entry, "time") : nullptr;
          const std::string* message = entry ? TOLMCalendarDateEditorDataSource::textOf(*entry, "message") : nullptr;
          // A missing time or message leaves its slot empty, so an entry with only the message
          // "Call" shows as four spaces then "Call".
          items << QStringLiteral("   %1 %2").arg(time ? QString::fromStdString(*time) : QString(),
                                                 message ? QString::fromStdString(*message) : QString());
        }
      }
      if (hasEvents()) {
        if (!items.isEmpty()) items << QString();
        items << QStringLiteral("Events");
        for (const auto& event : *events_) {
          const std::string message = event->messageForDate(*date_);
          const QString name = QString::fromStdString(event->name());
          // The colon and message appear only when the event reports a non-empty message for this
          // date.
          items << (message.empty() ? QStringLiteral("   %1").arg(name)
                                    : QStringLiteral("   %1: %2").arg(name, QString::fromStdString(message)));
        }
      }
      if (hasNotes) {
        if (!items.isEmpty()) items << QString();
        items << QStringLiteral("Miscellaneous");
        // Each line of the notes becomes its own item, so an empty line in the notes gives an item
        // of just the indent.
        for (const QString& line : QString::fromStdString(*misc).split(QLatin1Char('\n'))) {
          items << QStringLiteral("   %1").arg(line);
        }
      }
    } else {
      // A dated cell with nothing stored still gets one item, so its menu never opens empty.
      items << QStringLiteral("No info for this date");
    }
  }
  menuItems_ = std::move(items);
  // Marks the built QMenu as stale; the next menu() call replaces it.
  menuIsCurrent_ = false;
}

QMenu* TOLMCalendarCell::menu() {
  if (!date_) return nullptr;
  // Selecting first makes the inspector and the menu show the same day.
  if (!isSelected()) controlView_.performClick(*this);
  // The click may have refilled the grid (and so this cell).
  if (!date_) return nullptr;
  if (!theMenu_ || !menuIsCurrent_) {
    // The old menu is dropped and rebuilt whole from menuItems_.
    theMenu_ = std::make_unique<QMenu>();
    // Items only show text: no action, no key.
    for (const QString& title : menuItems_) {
      QString shown = title;
      // Qt reads a single '&' as a mnemonic marker, so it is doubled to show literally: "R&D"
      // stays "R&D" instead of "RD" with an underlined D.
      theMenu_->addAction(shown.replace(QLatin1Char('&'), QLatin1String("&&")));
    }
    menuIsCurrent_ = true;
  }
  return theMenu_.get();
}

void TOLMCalendarCell::drawInteriorWithFrame(QPainter& painter, const QRectF& frame, const TOLMDate& today) const {
  const TOLMPreferenceController& prefs = controlView_.preferences();
  const bool isToday = isDateOf(today.year(), today.month(), today.day());
  // Selected wins over today, and today wins over an ordinary day.
  const QColor fill = isSelected() ? prefs.selectedDateColor(true)
                      : isToday    ? prefs.todayColor(true)
                                   : prefs.dateBoxColor(true);
  // save and restore keep the pen change from reaching the next cell the grid paints.
  painter.save();
  painter.fillRect(frame, fill);
  // The mark image is requested at the cell's own size and drawn from its top-left corner.
  if (hasEvents()) painter.drawImage(frame.topLeft(), controlView_.eventMarkOfSize(frame.size().toSize()));
  if (!title_.isEmpty()) {
    painter.setPen(prefs.dateNumberColor(true));
    painter.drawText(frame, Qt::AlignCenter, title_);
  }
  painter.restore();
}
