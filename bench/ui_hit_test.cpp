// Cost of the interface hit test and drawing order on a screen of a few hundred elements
// (the tower's screens, with panels nested four deep), and of a cached text picture.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/scene.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_rasterizer.h"
#include "platform/ui/ui_elements.h"
#include "platform/ui/ui_system.h"

namespace {

using namespace tg;

// Builds panels that each hold 10 rows of 4 buttons with a label apiece: 1 + 10 + 40 + 40 = 91
// objects a panel, so 5 panels make 455. Changing the loop bounds changes the load, and earlier
// timings no longer compare.
void buildScreens(Scene& scene, int panels) {
  for (int p = 0; p < panels; ++p) {
    GameObject& panel = scene.create("panel" + std::to_string(p));
    panel.add<RectTransform>().stretch();
    panel.add<Image>();
    for (int row = 0; row < 10; ++row) {
      GameObject& line = scene.create("row", &panel);
      line.add<RectTransform>().at({0.5f, 0.1f * float(row)}, {0, 0}, {1000, 150});
      for (int k = 0; k < 4; ++k) {
        GameObject& b = scene.create("button", &line);
        // The horizontal fractions come out as 0.125, 0.375, 0.625 and 0.875, the middles of four
        // equal quarters.
        b.add<RectTransform>().at({0.25f * float(k) + 0.125f, 0.5f}, {0, 0}, {200, 120});
        b.add<Image>();
        b.add<Button>();
        GameObject& text = scene.create("label", &b);
        text.add<RectTransform>().stretch();
        text.add<Label>().setText("Button");
      }
    }
  }
  scene.finishBuild();
}

// Scene building and the system lookup stay outside the timed loop; one fixed point is tested
// every time.
void BM_HitTest(benchmark::State& state) {
  Scene scene;
  buildScreens(scene, int(state.range(0)));
  UiSystem& ui = scene.system<UiSystem>();
  for (auto _ : state) benchmark::DoNotOptimize(ui.hitTest({540, 960}));
  // Read after the loop, so this call adds nothing to the measured time.
  state.counters["elements"] = double(ui.drawOrder().size());
}
BENCHMARK(BM_HitTest)->Arg(1)->Arg(5);

// Times repeated calls on a scene that does not change between them.
void BM_DrawOrder(benchmark::State& state) {
  Scene scene;
  buildScreens(scene, int(state.range(0)));
  UiSystem& ui = scene.system<UiSystem>();
  for (auto _ : state) benchmark::DoNotOptimize(ui.drawOrder());
}
BENCHMARK(BM_DrawOrder)->Arg(1)->Arg(5);

void BM_CachedText(benchmark::State& state) {
  // Untimed first call with the same arguments as the loop, so the picture's first drawing stays
  // out of the figure.
  benchmark::DoNotOptimize(rasterizeText("Coins: 1250", 48, false));
  for (auto _ : state) benchmark::DoNotOptimize(rasterizeText("Coins: 1250", 48, false));
}
BENCHMARK(BM_CachedText);

}  // namespace

BENCHMARK_MAIN();
