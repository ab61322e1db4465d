/*
 * Times appending styled lines to the alarm message log, once into an empty log and once into one
 * already holding 9,900 lines, so the two results give the per-line cost at both ends of a
 * 10,000-line log. Each Log has its own preferences on a store path that does not exist, reset to
 * defaults, and a text view that the log writes into.
 */
#include <benchmark/benchmark.h>

#include <QTextEdit>

#include "firing/TOLMAlarmMessageLog.h"
#include "platform/TOLMDefaultsStore.h"
#include "platform/TOLMNotificationCenter.h"
#include "platform/TOLMVirtualRunLoop.h"
#include "preferences/TOLMPreferenceController.h"

namespace {

struct Log {
  TOLMNotificationCenter center;
  TOLMVirtualRunLoop loop{center, 1'750'000'000.0};
  TOLMDefaultsStore store{"/nonexistent/Vekkaro.plist", nullptr};
  TOLMPreferenceController prefs{store, loop, center};
  QTextEdit view;
  TOLMAlarmMessageLog log{view};
  int lines = 0;

  Log() { prefs.resetDefaults(); }

  // What the firing queue does for each message: the line, then its
  // setUpMessages (the style, unchanged).
  void appendLine() {
    log.appendAlarmLine(QStringLiteral("Wake up"), QStringLiteral("07/14/2026 07:00:00"),
                        QStringLiteral("Message number ") + QString::number(++lines));
    log.applyStyle(prefs.messageTextFont(), prefs.messageColor());
  }
  void appendUnstyled(int count) {
    for (int i = 0; i < count; ++i) {
      log.appendAlarmLine(QStringLiteral("Wake up"), QStringLiteral("07/14/2026 07:00:00"),
                          QStringLiteral("Message number ") + QString::number(++lines));
    }
  }
};

// Time per line over the last 100 of 10,000 lines, with the first 9,900 there.
void timeLinesAfter(benchmark::State& state, int before) {
  for (auto _ : state) {
    // Building the log and its earlier lines stays outside the timing, as does its destruction
    // below.
    state.PauseTiming();
    auto log = std::make_unique<Log>();
    log->appendUnstyled(before);
    log->appendLine();
    state.ResumeTiming();
    for (int i = 0; i < 100; ++i) log->appendLine();
    state.PauseTiming();
    log.reset();
    state.ResumeTiming();
  }
  // Each iteration counts its 100 timed lines as items.
  state.SetItemsProcessed(state.iterations() * 100);
}

void BM_messageLog_lines1to100(benchmark::State& state) { timeLinesAfter(state, 0); }
// 9,899 unstyled lines plus one styled line leave 9,900 before the hundred timed ones;
// Iterations(3) limits this slow case to three runs.
void BM_messageLog_lines9901to10000(benchmark::State& state) { timeLinesAfter(state, 9899); }
BENCHMARK(BM_messageLog_lines1to100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_messageLog_lines9901to10000)->Unit(benchmark::kMicrosecond)->Iterations(3);

}  // namespace
