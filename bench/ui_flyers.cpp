// One frame with 90 flying currencies in the air (three bursts of 30, one each for Cash, Gold and
// XP) whose three bars move every frame, so every flyer's follow-a-target tracks read a new
// destination (the budget is 0.5 ms per frame). The frame is the whole host frame: tweeners, tracks
// and the rest of the scene's per-frame work.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/time/timing.h"
#include "foundation/time/timing_view.h"
#include "foundation/time/trusted_clock.h"
#include "host/core/game_object.h"
#include "host/core/log.h"
#include "host/render/camera.h"
#include "host/scenes/template.h"
#include "host/testing/headless_host.h"
#include "host/ui/canvas.h"
#include "host/ui/image.h"
#include "host/ui/rect_transform.h"
#include "ui/flying/currency_animation_spawner.h"
#include "ui/flying/currency_animation_target.h"
#include "ui/flying/flying_currency.h"
#include "ui/tweening/tracks.h"
#include "ui/tweening/tweener.h"

namespace {

using fernwake::foundation::CurrencyType;
namespace ui = fernwake::ui;
namespace tweening = fernwake::ui::tweening;

constexpr int kBursts = 3;
// With three bursts this gives 3 * 30 = 90 flyers, the child count the warm-up waits for before
// timing starts.
constexpr int kFlyersPerBurst = 30;
// One value drives the host's step, the manual clock and the bars' phase, so all three move on by
// the same amount each frame.
constexpr float kFrame = 1.0f / 60.0f;
// Long enough that no flyer lands while the benchmark runs.
constexpr float kFlightSeconds = 1e6f;

// Builds one flyer with its image, two position tracks and tweener on a single object, then wires
// them into the flyer's fields by hand. The tracks get no end value here, as the destination is a
// bar known only once a burst is started.
ui::FlyingCurrency& BuildFlyer() {
  host::GameObject& root = host::GameObject::Create("Flyer");
  host::RectTransform& rect = host::RectTransform::Ensure(root);
  auto& image = root.Add<host::Image>();
  const tweening::TrackTiming timing{.delay = 0, .duration = kFlightSeconds};
  auto& x = root.Add<tweening::RectTransformPositionXTweenerTrack>(
      tweening::RectTransformPositionXTweenerTrack::Settings{.component = &rect, .dynamicFrom = true, .timing = timing});
  auto& y = root.Add<tweening::RectTransformPositionYTweenerTrack>(
      tweening::RectTransformPositionYTweenerTrack::Settings{.component = &rect, .dynamicFrom = true, .timing = timing});
  // The tweener is handed the addresses of both tracks, so they have to be added before it.
  auto& tweener = root.Add<tweening::Tweener>(tweening::TweenerSettings{.tracks = {&x, &y}});
  auto& flyer = root.Add<ui::FlyingCurrency>();
  flyer._currencyImage = &image;
  flyer._tweener = &tweener;
  flyer._rectTransformPositionXTweenerTrack = &x;
  flyer._rectTransformPositionYTweenerTrack = &y;
  return flyer;
}

void BM_NinetyFlyersFollowingMovingBars(benchmark::State& state) {
  host::EngineLog::SetEcho(false);
  host::HeadlessHost fx(kFrame);
  // This clock is moved by hand, so each host step below is paired with an Advance of the same
  // length. It is declared before the scoped object that refers to it and so outlives it.
  fernwake::foundation::ManualTrustedClock clock{
      fernwake::foundation::DateTime(2026, 1, 1, 12, 0, 0, fernwake::foundation::DateTimeKind::Utc)};
  fernwake::foundation::ScopedTrustedClock clockInstalled{clock};
  fernwake::foundation::Timing timing{fernwake::foundation::TimingRecord{}, nullptr};
  host::GameObject::Create("TimingView").Add<fernwake::foundation::TimingView>().Initialize(&timing);
  host::GameObject& canvas = host::GameObject::Create("Canvas");
  canvas.Add<host::Canvas>();
  auto& camera = host::GameObject::Create("UICamera").Add<host::Camera>();

  // One template serves all three currencies; its callback builds a new flyer object on each call.
  auto flyerTemplate = std::make_shared<const host::Template<ui::FlyingCurrency>>(
      "Flyer", []() -> ui::FlyingCurrency& { return BuildFlyer(); });
  // The index into this array is also the burst's index: bar 1 is the target of the Gold burst.
  const CurrencyType types[kBursts] = {CurrencyType::Cash, CurrencyType::Gold, CurrencyType::XP};
  std::vector<ui::FlyingCurrencyTemplate> templates;
  for (CurrencyType type : types) templates.push_back({flyerTemplate, type});
  host::GameObject& spawnerObject = host::GameObject::Create("Spawner", &canvas);
  host::RectTransform::Ensure(spawnerObject);
  auto& spawner = spawnerObject.Add<ui::CurrencyAnimationSpawner>(std::move(templates));
  spawner.Initialize(timing, nullptr, &camera);

  std::vector<host::RectTransform*> bars;
  for (int b = 0; b < kBursts; ++b) {
    host::GameObject& bar = host::GameObject::Create("Bar" + std::to_string(b), &canvas);
    host::RectTransform& rect = host::RectTransform::Ensure(bar);
    bar.transform().SetPosition({200.0f * static_cast<float>(b), 900, 0});
    auto& target = bar.Add<ui::CurrencyAnimationTarget>(&rect);
    bars.push_back(&rect);
    const fernwake::app::Currency currency(fernwake::foundation::EnumExtensions::ToCurrencyString(types[b]), 500);
    // Starting the routine does not put all 30 flyers in the air at once; the loop below steps
    // frames until they are there.
    spawner.StartRoutine(spawner.SpawnFlyingCurrencyRoutine(currency, kFlyersPerBurst, nullptr, 1, {&target}));
  }
  // The bursts leave their flyers a tenth of a second of game time apart.
  while (spawnerObject.ChildCount() < static_cast<size_t>(kBursts * kFlyersPerBurst)) {
    // A tenth of a second is about 6 frames, so a burst of 30 needs roughly 29 * 6 = 174 turns.
    // The long flight matters here too: flyers that landed and left early could keep the count
    // from reaching 90.
    clock.Advance(kFrame);
    fx.Step(1);
  }

  float phase = 0;
  for (auto _ : state) {
    phase += kFrame;
    for (size_t b = 0; b < bars.size(); ++b) {
      // The bars move before the step, so the frame being timed sees their new places. After 60
      // iterations phase is about 1 and bar 1 has gone from (200, 900) to about (250, 880).
      bars[b]->SetPosition({200.0f * static_cast<float>(b) + 50 * phase, 900 - 20 * phase, 0});
    }
    clock.Advance(kFrame);
    fx.Step(1);
    benchmark::DoNotOptimize(spawnerObject.GetChild(0)->transform().position());
  }
  // Counted after the timed frames, so a value other than 90 shows that flyers came or went during
  // the run.
  state.counters["flyers"] = static_cast<double>(spawnerObject.ChildCount());
}
BENCHMARK(BM_NinetyFlyersFollowingMovingBars)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
