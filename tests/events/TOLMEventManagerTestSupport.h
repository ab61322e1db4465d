/*
 * EventManagerTest builds a time zone scope, a temporary home, a notification center, a virtual
 * run loop and a preference controller over a defaults store, in member order. launch creates the
 * event creator and premade controller over these and posts the finished-launching notification;
 * quit posts will-terminate. Tests move virtual time with advanceTo and edit the event table
 * through its model. They then check what the Sinks recorded in delivered, alarms and notices,
 * along with the beep count and grid refills. Free helpers build events and read or write the
 * archived events file under the data directory.
 */
#pragma once

// The event manager on virtual time in a temporary home, with recording
// stand-ins for the firing queue, the notice sink, the beep and the month grid.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "alarms/TOLMAlarm.h"
#include "alarms/TOLMAlarmSink.h"
#include "archive/TOLMArchiveObject.h"
#include "archive/TOLMArchiver.h"
#include "dates/TOLMDate.h"
#include "dates/TOLMZoneScope.h"
#include "events/TOLMCellDisplay.h"
#include "events/TOLMPremadeEventSheet.h"
#include "events/TOLMPremadeRepetitiveEventController.h"
#include "events/TOLMRepetitiveEvent-Easter.h"
#include "events/TOLMRepetitiveEvent.h"
#include "events/TOLMRepetitiveEventCreator.h"
#include "events/TOLMRepetitiveEventWindow.h"
#include "events/TOLMRuleBox.h"
#include "platform/TOLMArchiveFile.h"
#include "platform/TOLMCellMatrix.h"
#include "platform/TOLMDefaultsStore.h"
#include "platform/TOLMNoticeSink.h"
#include "platform/TOLMNotificationCenter.h"
#include "platform/TOLMTableDataSourceModel.h"
#include "platform/TOLMVirtualRunLoop.h"
#include "preferences/TOLMPreferenceController.h"
#include "shell/TOLMBeep.h"
#include "support/TOLMTemporaryHome.h"

namespace events_test {

namespace fs = std::filesystem;
using Event = std::shared_ptr<TOLMRepetitiveEvent>;
using List = TOLMRepetitiveEvent::List;

// Hour, minute and second default to 0, so a date alone means midnight.
inline TOLMDate fields(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
  const std::int32_t f[6] = {year, month, day, hour, minute, second};
  return TOLMDate::initWithIntArray(f);
}

// Converts the fields to an instant with getDate, under whatever zone scope is active.
inline double localInstant(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
  return fields(year, month, day, hour, minute, second).getDate();
}

// 2026-03-02 is a Monday.
inline double march(int day, int hour, int minute = 0, int second = 0) {
  return localInstant(2026, 3, day, hour, minute, second);
}

// Both ends are included: range(1, 12) has twelve values.
inline List range(int from, int to) {
  List values;
  for (int v = from; v <= to; ++v) values.push_back(v);
  return values;
}

// An event on every day at the time given, notifying with its message.
inline Event daily(const std::string& name, int hour, int minute, int second = 0, const std::string& message = "") {
  // An empty message falls back to the name, and no first or last date is given. Days of year 1 to
  // 366 include the leap day. The notification time carries the hour, minute and second on a fixed
  // day.
  auto event = TOLMRepetitiveEvent::initWithName_message_firstDate_lastDate(name, message.empty() ? name : message,
                                                                           std::nullopt, std::nullopt);
  event->setDaysOfYear(range(1, 366));
  event->setTimeOfNotification(fields(1981, 8, 11, hour, minute, second));
  event->setNotifiesOfEventWithMessage(true);
  return event;
}

// Day of week 1, in weeks 1 to 5 of all twelve months, with an empty message.
inline Event weekdayEvent(const std::string& name) {
  auto event = TOLMRepetitiveEvent::initWithName_message_firstDate_lastDate(name, "", std::nullopt, std::nullopt);
  event->setDaysOfWeek_weeksOfMonth_monthsOfYear(List{1}, List{1, 2, 3, 4, 5}, range(1, 12));
  return event;
}

// The first event in the premade list.
inline Event easterEvent() {
  return TOLMPremadeRepetitiveEventController::premadeEvents().front();
}

inline std::vector<std::uint8_t> readBytes(const fs::path& path) {
  // Reads the whole file as bytes; a file that cannot be opened gives an empty vector.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  // Creates missing folders first; truncating leaves exactly the given bytes in the file.
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Wraps each event as a record inside one list object, the shape eventsInFile reads back.
inline TOLMArchiveObject eventList(const std::vector<Event>& events) {
  TOLMArchiveList list;
  for (const auto& event : events) list.push_back(TOLMArchiveObject::record(event));
  return TOLMArchiveObject::list(std::move(list));
}

// The events stored in a file, in order (none when it cannot be read).
inline std::vector<Event> eventsInFile(const fs::path& path) {
  std::vector<Event> events;
  // A read error, or a root that is not a list, returns no events; namesOf shows any null entry as
  // "<not an event>".
  const auto read = TOLMArchiveFile::unarchiveObjectWithFile(path.string());
  if (!read.ok() || !read.value().listValue()) return events;
  for (const auto& element : *read.value().listValue()) events.push_back(element.recordAs<TOLMRepetitiveEvent>());
  return events;
}

inline std::vector<std::string> namesOf(const std::vector<Event>& events) {
  std::vector<std::string> names;
  for (const auto& event : events) names.push_back(event ? event->name() : "<not an event>");
  return names;
}

// What reached the firing queue, and when.
struct Delivery {
  std::string at;  // local time it was handed over
  std::string message;
  bool beeps = false;
  // The defaulted comparison checks all three fields, so vectors of deliveries can be compared
  // with EXPECT_EQ.
  bool operator==(const Delivery&) const = default;
};

// GoogleTest finds this printer by argument-dependent lookup in events_test, giving readable
// failure output.
inline void PrintTo(const Delivery& d, std::ostream* os) {
  *os << "{" << d.at << ", \"" << d.message << "\"" << (d.beeps ? ", beep" : "") << "}";
}

class EventManagerTest : public ::testing::Test {
 public:
  // A start of 0 means the default, 9:30 on day 2 of march(). The loop needs the center, and the
  // preference controller needs the store, loop and center. The store's file lies under the
  // temporary home, so no test touches a real home.
  explicit EventManagerTest(const char* zone = "America/New_York", double start = 0) : zone_(zone) {
    loop_ = std::make_unique<TOLMVirtualRunLoop>(center, start != 0 ? start : march(2, 9, 30));
    store = std::make_unique<TOLMDefaultsStore>(home.path() + "/Library/Preferences/Vekkaro.plist", nullptr);
    prefs = std::make_unique<TOLMPreferenceController>(*store, *loop_, center);
  }
  // close drops premade before creator, the controller it was built over.
  ~EventManagerTest() override { close(); }

  TOLMVirtualRunLoop& loop() { return *loop_; }
  fs::path dataDirectory() const { return fs::path(home.path()) / "Library/Preferences/Vekkaro"; }
  fs::path eventsFile() const { return dataDirectory() / "event"; }

  void writeEventsFile(const std::vector<Event>& events) {
    fs::create_directories(dataDirectory());
    ASSERT_TRUE(TOLMArchiveFile::archiveRootObject_toFile(eventList(events), eventsFile().string()));
  }

  // Closing first lets a test launch again over the same home and files. The sinks serve as both
  // alarm and notice sink, and the beep and display are attached before the launch notification is
  // posted.
  void launch() {
    close();
    creator = std::make_unique<TOLMRepetitiveEventCreator>(*prefs, loop(), center, dataDirectory().string(), &sinks,
                                                           &sinks);
    creator->setBeep(&beep);
    creator->setMatrix(&display);
    premade = std::make_unique<TOLMPremadeRepetitiveEventController>(center, *creator);
    center.postNotificationName(NSApplicationDidFinishLaunchingNotification);
  }
  void quit() { center.postNotificationName(NSApplicationWillTerminateNotification); }
  void close() {
    premade.reset();
    creator.reset();
  }

  // Turns an absolute instant into the relative step that advance takes.
  void advanceTo(double instant) { loop().advance(instant - loop().now()); }

  TOLMRepetitiveEventWindow& window() { return creator->window(); }
  const TOLMRepetitiveEventCreator::Events& events() { return creator->dataSource().events(); }
  std::vector<std::string> names() { return namesOf(events()); }
  // Returns "none" when no event is armed, otherwise the first armed alarm's fire date as text.
  std::string armedAt() {
    const auto& armed = creator->nearestEvents();
    return armed.empty() ? std::string("none") : armed.front()->alarmFireDate().convertToString();
  }

  // Looks the column up by identifier, so tests do not depend on column order.
  QModelIndex indexOf(int row, const char* identifier) {
    TOLMTableDataSourceModel* model = window().tableModel();
    return model->index(row, model->columnForIdentifier(identifier));
  }
  std::string cell(int row, const char* identifier) {
    return window().tableModel()->data(indexOf(row, identifier)).toString().toStdString();
  }
  bool checked(int row, const char* identifier) {
    return window().tableModel()->data(indexOf(row, identifier), Qt::CheckStateRole).toInt() == Qt::Checked;
  }
  // Types into a cell, as committing an editor does.
  void type(int row, const char* identifier, const QString& text) {
    window().tableModel()->setData(indexOf(row, identifier), text, Qt::EditRole);
  }
  void click(int row, const char* identifier) {
    // Flips the check state through setData, as clicking a check-box cell does.
    const Qt::CheckState next = checked(row, identifier) ? Qt::Unchecked : Qt::Checked;
    window().tableModel()->setData(indexOf(row, identifier), next, Qt::CheckStateRole);
  }
  void select(int row) { window().allEvents()->selectRow(row); }
  int selectedRow() { return TOLMRepetitiveEventDataSource::selectedRow(window().allEvents()); }

  // The user picks an item of a pop-up.
  static void choose(QComboBox* popUp, int item) {
    // setCurrentIndex alone does not emit activated, which Qt sends only for user choices, so the
    // signal is emitted by hand.
    popUp->setCurrentIndex(item);
    emit popUp->activated(item);
  }
  // The user clicks the cell of a value.
  static void tick(TOLMRuleBox* box, int value) {
    // A negative row means the box has no cell for that value, and the assertion fails. Otherwise
    // the cell's button is clicked.
    const auto [row, column] = TOLMRuleBox::cellForValue(box->kind(), value);
    ASSERT_GE(row, 0) << "no cell for " << value;
    box->matrix()->cellAtRow_column(row, column)->click();
  }

  // Declared first so the zone is in force before any date below is converted.
  TOLMZoneScope zone_;
  TOLMTemporaryHome home;
  TOLMNotificationCenter center;
  std::unique_ptr<TOLMVirtualRunLoop> loop_;
  std::unique_ptr<TOLMDefaultsStore> store;
  std::unique_ptr<TOLMPreferenceController> prefs;

  // One object serves both interfaces. Each queued alarm is kept and logged with the time
  // TOLMDate::init gives at hand-over, its message, and its manual-song flag as beeps.
  struct Sinks : TOLMAlarmSink, TOLMNoticeSink {
    explicit Sinks(EventManagerTest& test) : test(test) {}
    void addAlarmToQueue(std::shared_ptr<TOLMAlarm> alarm) override {
      test.alarms.push_back(alarm);
      test.delivered.push_back({TOLMDate::init().convertToString(), alarm->alarmMessage(), alarm->manualSongIsEnabled()});
    }
    void showNotice(const std::string& line) override { test.notices.push_back(line); }
    EventManagerTest& test;
  };
  struct Beep : TOLMBeep {
    void beep() override { ++beeps; }
    int beeps = 0;
  };
  struct Display : TOLMCellDisplay {
    void setCellDisplay() override { ++refills; }
    int refills = 0;
  };

  std::vector<Delivery> delivered;
  std::vector<std::shared_ptr<TOLMAlarm>> alarms;
  std::vector<std::string> notices;
  // Holds a reference to the fixture and writes into the vectors declared above it.
  Sinks sinks{*this};
  Beep beep;
  Display display;
  // Declared last so they are destroyed before the sinks, beep and display they were given
  // pointers to.
  std::unique_ptr<TOLMRepetitiveEventCreator> creator;
  std::unique_ptr<TOLMPremadeRepetitiveEventController> premade;
};

}  // namespace events_test
