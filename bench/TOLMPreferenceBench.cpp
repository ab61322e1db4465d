#include <benchmark/benchmark.h>

#include <QColor>
#include <QImage>
#include <QTemporaryDir>

#include "platform/TOLMDefaultsStore.h"
#include "platform/TOLMNotificationCenter.h"
#include "platform/TOLMVirtualRunLoop.h"
#include "preferences/TOLMPreferenceController.h"

namespace {

// Factory settings in memory, as after the first launch.
struct Settings {
  TOLMNotificationCenter center;
  TOLMVirtualRunLoop loop{center, 1'750'000'000.0};
  TOLMDefaultsStore store{"/nonexistent/Vekkaro.plist", nullptr};
  TOLMPreferenceController prefs{store, loop, center};
  Settings() { prefs.resetDefaults(); }
};

// The month grid asks for about ten colours per cell per paint.
void BM_colourAccessor_10000Reads(benchmark::State& state) {
  Settings settings;
  for (auto _ : state) {
    for (int i = 0; i < 10000; ++i) benchmark::DoNotOptimize(settings.prefs.todayColor(true));
  }
}
BENCHMARK(BM_colourAccessor_10000Reads)->Unit(benchmark::kMillisecond);

// The dock clock draws its image at its opacity every second.
void BM_imageAccessor_10000Reads(benchmark::State& state) {
  Settings settings;
  for (auto _ : state) {
    for (int i = 0; i < 10000; ++i) benchmark::DoNotOptimize(settings.prefs.dockImageDisplayedBehindTime(true));
  }
}
BENCHMARK(BM_imageAccessor_10000Reads)->Unit(benchmark::kMillisecond);

}  // namespace
