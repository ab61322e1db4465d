/*
 * Shared by the calendar tests. It provides recording fakes for the alarm and notice sinks, the
 * beep and the event lookup, plus builders for archived schedule entries, day records, events and
 * dates. CalendarFixture wires one grid, one inspector and one view to the preferences fixture's
 * loop and notification centre. Tests set up the calendar file, the fake events and the
 * preferences, then call launch. They read results back through helpers that map a day of month to
 * a cell, a cell to its index and frame, and a frame to a painted pixel.
 */
#pragma once

// The month grid and the date inspector on virtual time in a temporary
// folder, with recording stand-ins for the firing queue, the beep and the
// event manager.

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTableView>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "alarms/TOLMAlarm.h"
#include "alarms/TOLMAlarmSink.h"
#include "archive/TOLMArchiveObject.h"
#include "calendar/TOLMCalendarCell.h"
#include "calendar/TOLMCalendarDateEditor.h"
#include "calendar/TOLMCalendarDateEditorWindow.h"
#include "calendar/TOLMCalendarMatrix.h"
#include "calendar/TOLMCalendarView.h"
#include "dates/TOLMDate.h"
#include "events/TOLMEventLookup.h"
#include "events/TOLMRepetitiveEvent.h"
#include "platform/TOLMArchiveFile.h"
#include "platform/TOLMNoticeSink.h"
#include "shell/TOLMBeep.h"
#include "support/TOLMPreferencesFixture.h"

namespace calendar_test {

namespace fs = std::filesystem;
using Events = std::vector<std::shared_ptr<TOLMRepetitiveEvent>>;

// The firing queue: what reached it, and when.
class RecordingQueue : public TOLMAlarmSink, public TOLMNoticeSink {
 public:
  // Keeps a reference, so the loop must outlive the queue.
  explicit RecordingQueue(const TOLMRunLoop& loop) : loop_(loop) {}
  // alarms and times grow together, so times[i] is the loop time at which alarms[i] arrived.
  void addAlarmToQueue(std::shared_ptr<TOLMAlarm> alarm) override {
    alarms.push_back(std::move(alarm));
    times.push_back(loop_.now());
  }
  void showNotice(const std::string& line) override { notices.push_back(line); }
  // The alarm messages, in arrival order.
  std::vector<std::string> messages() const {
    std::vector<std::string> result;
    for (const auto& alarm : alarms) result.push_back(alarm->alarmMessage());
    return result;
  }

  std::vector<std::shared_ptr<TOLMAlarm>> alarms;
  std::vector<double> times;
  std::vector<std::string> notices;

 private:
  const TOLMRunLoop& loop_;
};

class CountingBeep : public TOLMBeep {
 public:
  void beep() override { ++count; }
  int count = 0;
};

// The event manager: the events given for a day.
class FakeEvents : public TOLMEventLookup {
 public:
  // Looks up by year, month and day only, so the time of day is ignored, and an unknown day gives
  // an empty list. asked counts every lookup and is mutable so this const method can raise it.
  Events eventsMatchingDate(const TOLMDate& date) const override {
    ++asked;
    const auto found = byDay.find({date.year(), date.month(), date.day()});
    return found == byDay.end() ? Events{} : found->second;
  }
  std::map<std::tuple<int, int, int>, Events> byDay;
  mutable int asked = 0;
};

// An event with neither a first nor a last date.
inline std::shared_ptr<TOLMRepetitiveEvent> event(const std::string& name, const std::string& message) {
  return TOLMRepetitiveEvent::initWithName_message_firstDate_lastDate(name, message, std::nullopt, std::nullopt);
}

// One archived schedule entry with string time and message fields and two flags; showMessage and
// beep default to on.
inline TOLMArchiveObject entry(const std::string& time, const std::string& message, bool showMessage = true,
                               bool beep = true) {
  TOLMArchiveDictionary fields;
  fields["time"] = TOLMArchiveObject::string(time);
  fields["message"] = TOLMArchiveObject::string(message);
  fields["showMessage"] = TOLMArchiveObject::boolean(showMessage);
  fields["beep"] = TOLMArchiveObject::boolean(beep);
  return TOLMArchiveObject::dictionary(std::move(fields));
}

// The "times" list is always set, while "misc" is set only when given, so record({}) has no note
// key and record({}, "") has an empty note.
inline std::shared_ptr<TOLMArchiveDictionary> record(std::vector<TOLMArchiveObject> times,
                                                     std::optional<std::string> misc = std::nullopt) {
  auto fields = std::make_shared<TOLMArchiveDictionary>();
  (*fields)["times"] = TOLMArchiveObject::list(std::move(times));
  if (misc) (*fields)["misc"] = TOLMArchiveObject::string(*misc);
  return fields;
}

inline TOLMDate day(int year, int month, int dayOfMonth, int hour = 0, int minute = 0, int second = 0) {
  const std::int32_t fields[6] = {year, month, dayOfMonth, hour, minute, second};
  return TOLMDate::initWithIntArray(fields);
}

// The texts of a time list: "time message show beep".
inline std::vector<std::string> describe(const std::shared_ptr<TOLMArchiveList>& times) {
  std::vector<std::string> lines;
  if (!times) return lines;
  for (const TOLMArchiveObject& item : *times) {
    const auto fields = item.dictionaryValue();
    const auto text = [&](const char* key) {
      const std::string* value = fields ? TOLMCalendarDateEditorDataSource::textOf(*fields, key) : nullptr;
      return value ? *value : std::string("<none>");
    };
    const auto flag = [&](const char* key) {
      return fields && TOLMCalendarDateEditorDataSource::flagOf(*fields, key) ? "on" : "off";
    };
    lines.push_back(text("time") + " " + text("message") + " " + flag("showMessage") + " " + flag("beep"));
  }
  return lines;
}

// Factory settings in UTC, on 4 July 2026 (a Saturday) at 12:00:30.
class CalendarFixture : public TOLMPreferencesFixture {
 protected:
  // The grid reaches the inspector and the fake events, and the inspector reaches the grid and the
  // counting beep, all before any test calls launch.
  CalendarFixture() {
    matrix->setDateEditor(&editor);
    matrix->setEvents(&events);
    editor.setMatrix(matrix);
    editor.setBeep(&beep);
    view.resize(301, 246);
  }

  void launch() { center.postNotificationName(NSApplicationDidFinishLaunchingNotification); }
  std::string calendarPath() const { return dataDirectory + "/calendar"; }
  // Builds the tree in memory, creates the data folder and writes the whole calendar as one
  // archive; days not listed get no record.
  void writeCalendarFile(const std::map<std::tuple<int, int, int>, std::shared_ptr<TOLMArchiveDictionary>>& days) {
    TOLMCalendarData data;
    for (const auto& [key, fields] : days) {
      data.setDictionary_forYear_month_day(fields, std::get<0>(key), std::get<1>(key), std::get<2>(key));
    }
    fs::create_directories(dataDirectory);
    ASSERT_TRUE(TOLMArchiveFile::archiveRootObject_toFile(TOLMArchiveObject::dictionary(data.root()), calendarPath()));
  }
  // The calendar as the file holds it now.
  TOLMCalendarData fileContent() const {
    TOLMCalendarData data;
    const auto read = TOLMArchiveFile::unarchiveObjectWithFile(calendarPath());
    EXPECT_TRUE(read.ok()) << read.error();
    if (read.ok() && !read.value().isNone()) {
      EXPECT_TRUE(data.takeTree(read.value()));
    }
    return data;
  }
  // nullopt when the file is absent or its time cannot be read.
  std::optional<fs::file_time_type> fileTime() const {
    std::error_code error;
    const auto time = fs::last_write_time(calendarPath(), error);
    if (error) return std::nullopt;
    return time;
  }

  // The cell of a day of the shown month.
  TOLMCalendarCell* cellOf(int dayOfMonth) const {
    for (int i = 0; i < TOLMCalendarMatrix::kCells; ++i) {
      TOLMCalendarCell& cell = matrix->cellAtIndex(i);
      if (cell.cellDate() && cell.cellDate()->day() == dayOfMonth) return &cell;
    }
    return nullptr;
  }
  // -1 when the cell is not one of the grid's.
  int indexOf(const TOLMCalendarCell* cell) const {
    for (int i = 0; i < TOLMCalendarMatrix::kCells; ++i) {
      if (&matrix->cellAtIndex(i) == cell) return i;
    }
    return -1;
  }
  // Cells are row-major: with seven columns, index 8 is row 1, column 1.
  QPointF centreOfIndex(int index) const {
    return matrix->cellFrameAtRow_column(index / TOLMCalendarMatrix::kColumns, index % TOLMCalendarMatrix::kColumns)
        .center();
  }
  QPointF centreOf(int dayOfMonth) const { return centreOfIndex(indexOf(cellOf(dayOfMonth))); }
  // A click on a day of the shown month.
  void select(int dayOfMonth) { matrix->mouseDown(centreOf(dayOfMonth), 1); }
  QString heading() const { return editor.window().dateBeingEdited()->text(); }
  QPlainTextEdit* notes() const { return editor.window().miscInformation(); }
  // The colour the grid paints in a cell, near its bottom-left corner: clear
  // of the day number and of the event mark.
  QColor fillOf(const QImage& image, int index) const {
    const QRectF frame =
        matrix->cellFrameAtRow_column(index / TOLMCalendarMatrix::kColumns, index % TOLMCalendarMatrix::kColumns);
    return image.pixelColor((frame.topLeft() + QPointF(2, frame.height() - 3)).toPoint());
  }
  // Paints straight into a transparent image the size of the grid, with no window involved, so
  // tests resize the grid first.
  QImage paintGrid() const {
    QImage image(matrix->size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    matrix->drawRect(painter);
    return image;
  }

  std::string dataDirectory = (dir.path() + "/Vekkaro").toStdString();
  RecordingQueue queue{loop};
  FakeEvents events;
  CountingBeep beep;
  // The queue serves as both the alarm sink and the notice sink, so alarms and notices land in one
  // object.
  TOLMCalendarDateEditor editor{loop, center, dataDirectory, &queue, &queue};
  TOLMCalendarMatrix* matrix = new TOLMCalendarMatrix(prefs, loop, center);
  // Owns the grid; goes before the inspector.
  TOLMCalendarView view{prefs, matrix};
};

// Each channel, alpha too, may differ by at most 2: (200, 0, 0) matches (198, 2, 0) but not (197,
// 0, 0).
inline bool sameColour(const QColor& a, const QColor& b) {
  const auto near = [](int x, int y) { return x - y <= 2 && y - x <= 2; };
  return near(a.red(), b.red()) && near(a.green(), b.green()) && near(a.blue(), b.blue()) &&
         near(a.alpha(), b.alpha());
}

}  // namespace calendar_test
