/*
 * Measures two costs of the month grid against one heavily loaded calendar: rebuilding the cells'
 * display state, and painting the grid at several sizes. Both benchmarks build a Calendar fixture,
 * which ties the preferences, event creator, date editor, matrix and view to one notification
 * center and one virtual run loop given noon on 14 March 2026 as its time. The fixture then fills
 * ten years of day records and a thousand seeded events before jumping the grid to March 2026. All
 * of this setup runs before the timed loop, so only the grid calls are measured.
 */
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <memory>
#include <random>

#include "calendar/TOLMCalendarCell.h"
#include "calendar/TOLMCalendarDateEditor.h"
#include "calendar/TOLMCalendarMatrix.h"
#include "calendar/TOLMCalendarView.h"
#include "events/TOLMRepetitiveEvent-Easter.h"
#include "events/TOLMRepetitiveEventCreator.h"
#include "platform/TOLMDefaultsStore.h"
#include "platform/TOLMNotificationCenter.h"
#include "platform/TOLMVirtualRunLoop.h"
#include "preferences/TOLMPreferenceController.h"

namespace {

using List = TOLMRepetitiveEvent::List;

// Fields are year, month, day, hour, minute, second; minutes and seconds stay zero.
TOLMDate at(int year, int month, int day, int hour = 0) {
  const std::int32_t fields[6] = {year, month, day, hour, 0, 0};
  return TOLMDate::initWithIntArray(fields);
}

// A list of one to most values, each drawn from lo to hi inclusive, duplicates allowed; with most
// 2 it holds one or two values. most must be at least 1.
List some(std::mt19937& r, int lo, int hi, int most) {
  List out;
  for (int n = 1 + static_cast<int>(r() % static_cast<unsigned>(most)); n > 0; --n) {
    out.push_back(lo + static_cast<int>(r() % static_cast<unsigned>(hi - lo + 1)));
  }
  return out;
}

// Every kind of rule, Easter among them, with and without windows and steps.
std::vector<std::shared_ptr<TOLMRepetitiveEvent>> mixedEvents(int count) {
  // A fixed seed, so every run builds the same events and timings compare.
  std::mt19937 r(1981);
  std::vector<std::shared_ptr<TOLMRepetitiveEvent>> events;
  for (int i = 0; i < count; ++i) {
    std::optional<TOLMDate> first;
    std::optional<TOLMDate> last;
    // About half the events get a first date from 1990 to 2019, on day 1 to 28 so it is valid in
    // every month, and about half of those also get a last date at the end of a year from 2030 to
    // 2039.
    if (r() % 2 == 0) {
      first = at(1990 + static_cast<int>(r() % 30), 1 + static_cast<int>(r() % 12), 1 + static_cast<int>(r() % 28));
      if (r() % 2 == 0) last = at(2030 + static_cast<int>(r() % 10), 12, 31, 23);
    }
    std::shared_ptr<TOLMRepetitiveEvent> e;
    // Kind 20 gives an Easter event, about one in 21; kinds 0 to 19 split evenly by kind % 4 over
    // the four rule setters.
    const unsigned kind = r() % 21;
    if (kind == 20) {
      e = TOLMRepetitiveEvent_Easter::initWithName_message_firstDate_lastDate("Easter", "", first, last);
    } else {
      e = TOLMRepetitiveEvent::initWithName_message_firstDate_lastDate("Event " + std::to_string(i), "%Y years",
                                                                      first, last);
      switch (kind % 4) {
        case 0:
          e->setDaysOfWeek_weeksOfMonth_monthsOfYear(some(r, 0, 6, 2), some(r, 1, 5, 2), some(r, 1, 12, 4));
          break;
        case 1:
          e->setDaysOfWeek_weeksOfYear(some(r, 0, 6, 3), some(r, 1, 53, 6));
          break;
        case 2:
          e->setDaysOfMonth_monthsOfYear(some(r, 1, 31, 3), some(r, 1, 12, 6));
          break;
        default:
          e->setDaysOfYear(some(r, 1, 366, 4));
          break;
      }
    }
    events.push_back(std::move(e));
  }
  return events;
}

TOLMArchiveObject entry(const std::string& time, const std::string& message) {
  TOLMArchiveDictionary fields;
  fields["time"] = TOLMArchiveObject::string(time);
  fields["message"] = TOLMArchiveObject::string(message);
  fields["showMessage"] = TOLMArchiveObject::boolean(true);
  fields["beep"] = TOLMArchiveObject::boolean(true);
  return TOLMArchiveObject::dictionary(std::move(fields));
}

// The calendar of a program used for ten years: a record with two times and
// notes on every day from 2020 to 2029, the grid on March 2026, 1,000 events.
struct Calendar {
  // Members are built in declaration order, so the temporary directory exists before the store
  // path and the event and day-record paths are formed under it, and the center and loop exist
  // before everything that takes them.
  QTemporaryDir dir;
  TOLMNotificationCenter center;
  TOLMVirtualRunLoop loop{center, at(2026, 3, 14, 12).getDate()};
  TOLMDefaultsStore store{(dir.path() + "/Vekkaro.plist").toStdString(), nullptr};
  TOLMPreferenceController prefs{store, loop, center};
  TOLMRepetitiveEventCreator events{prefs, loop, center, (dir.path() + "/Vekkaro").toStdString()};
  TOLMCalendarDateEditor editor{loop, center, (dir.path() + "/Vekkaro").toStdString()};
  TOLMCalendarMatrix* matrix = new TOLMCalendarMatrix(prefs, loop, center);
  TOLMCalendarView view{prefs, matrix};

  Calendar() {
    // Preferences are reset to their defaults before anything reads them.
    prefs.resetDefaults();
    events.dataSource().events() = mixedEvents(1000);
    for (int year = 2020; year < 2030; ++year) {
      for (int month = 1; month <= 12; ++month) {
        // maxDaysForYear_month gives each month's length, so the leap years 2020, 2024 and 2028
        // get 29 February: 3,653 records in all.
        for (int day = 1; day <= TOLMDate::maxDaysForYear_month(year, month); ++day) {
          auto record = std::make_shared<TOLMArchiveDictionary>();
          (*record)["times"] = TOLMArchiveObject::list(
              TOLMArchiveList{entry("08:30:00", "Walk the dog"), entry("18:00:00", "Water the plants")});
          (*record)["misc"] = TOLMArchiveObject::string("Notes for the day\nand a second line");
          editor.setDictionary_forYear_month_day(record, year, month, day);
        }
      }
    }
    // The matrix and editor are pointed at each other, and the matrix at the events, before launch
    // is announced and the month is shown.
    matrix->setDateEditor(&editor);
    editor.setMatrix(matrix);
    matrix->setEvents(&events);
    view.resize(301, 246);
    center.postNotificationName(NSApplicationDidFinishLaunchingNotification);
    // Month comes first, then year.
    matrix->jumpToMonth_year(3, 2026);
  }
};

// What the event manager asks after every change to its list: the 42 cells
// with their events and menus, the caption, the inspector emptied.
void BM_setCellDisplay_1000Events_TenYearsOfDays(benchmark::State& state) {
  // Built once per benchmark run, before timing starts.
  Calendar calendar;
  int marked = 0;
  for (auto _ : state) {
    calendar.matrix->setCellDisplay();
    // Summing a cell's state into marked, later passed to DoNotOptimize, keeps the call's work
    // from being dropped; cell 20 lies in the third row of the 42 cells.
    marked += calendar.matrix->cellAtIndex(20).hasEvents() ? 1 : 0;
  }
  benchmark::DoNotOptimize(marked);
}
BENCHMARK(BM_setCellDisplay_1000Events_TenYearsOfDays)->Unit(benchmark::kMicrosecond);

// One paint of the grid at a size: fills, event marks, day numbers.
void BM_paintGrid(benchmark::State& state) {
  Calendar calendar;
  // range(0) and range(1) are the width and height from the Args lists.
  calendar.matrix->resize(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  // A clicked cell is part of every paint that follows.
  calendar.matrix->performClick(calendar.matrix->cellAtIndex(20));
  // The image takes the grid's size after the resize; each iteration paints over it with a new
  // painter, which ends its painting when the loop body ends.
  QImage image(calendar.matrix->size(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    QPainter painter(&image);
    calendar.matrix->drawRect(painter);
  }
  benchmark::DoNotOptimize(image.constBits());
}
// Three sizes: 224 by 120, 289 by 190 and 700 by 500.
BENCHMARK(BM_paintGrid)->Args({224, 120})->Args({289, 190})->Args({700, 500})->Unit(benchmark::kMicrosecond);

}  // namespace
