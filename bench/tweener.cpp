// 100 looping tweeners of 10 tracks each (anchored and local positions, scales, a rotation,
// colours and alphas of an image, its outline and its canvas group) advanced by one frame on the
// animation clock of the scene's timing view: the frame step of the tweeners alone (the budget is
// 0.25 ms, with no allocation), and a whole host frame, whose canvas update then rebuilds the 100
// recoloured images. Every allocation inside the measured frames is counted; the counters give
// them per frame.

#include <benchmark/benchmark.h>

#include <vector>

#include "foundation/time/timing.h"
#include "foundation/time/timing_view.h"
#include "host/core/game_object.h"
#include "host/testing/headless_host.h"
#include "host/ui/canvas.h"
#include "host/ui/canvas_group.h"
#include "host/ui/image.h"
#include "host/ui/mesh_effects.h"
#include "host/ui/rect_transform.h"
#include "ui/tweening/tracks.h"
#include "ui/tweening/tweener.h"

#include "counting_allocator.h"

namespace {

using namespace fernwake::ui::tweening;
using fernwake::foundation::DeltaTimeType;
using host::Color;
using host::Vector2;
using host::Vector3;

// Exposes the frame step so the tweeners can be advanced without the rest of the host frame.
class BenchTweener final : public Tweener {
 public:
  using Tweener::Tweener;
  void Advance() { OnFrame(); }
};

struct Scene {
  static constexpr int kTweeners = 100;

  Scene() {
    host::EngineLog::SetEcho(false);
    host::GameObject::Create("TimingView").Add<fernwake::foundation::TimingView>().Initialize(&timing);
    host::GameObject& canvas = host::GameObject::Create("Canvas");
    canvas.Add<host::Canvas>();
    for (int i = 0; i < kTweeners; ++i) {
      host::GameObject& o = host::GameObject::Create("Tweened", &canvas);
      auto& rect = host::RectTransform::Ensure(o);
      rect.SetSizeDelta({64, 64});
      auto& image = o.Add<host::Image>();
      images.push_back(&image);
      auto& outline = o.Add<host::Outline>();
      auto& group = o.Add<host::CanvasGroup>();
      host::Transform& t = rect;
      const float d = 0.1f * static_cast<float>(i % 5);  // staggered delays
      auto timing = [d](float delay, float duration) { return TrackTiming{.delay = d + delay, .duration = duration}; };
      std::vector<host::Ref<TweenerTrackBase>> tracks = {
          &o.Add<AnchoredPositionTweenerTrack>(AnchoredPositionTweenerTrack::Settings{
              .component = &rect, .from = {0, 0}, .to = {100, 50}, .timing = timing(0, 1)}),
          &o.Add<AnchoredPositionXTweenerTrack>(AnchoredPositionXTweenerTrack::Settings{
              .component = &rect, .from = 0, .to = 30, .timing = timing(0.5f, 0.8f)}),
          &o.Add<TransformLocalPositionYTweenerTrack>(TransformLocalPositionYTweenerTrack::Settings{
              .component = &t, .to = 20, .dynamicFrom = true, .timing = timing(0.2f, 1)}),
          &o.Add<TransformScaleTweenerTrack>(TransformScaleTweenerTrack::Settings{
              .component = &t, .from = {0.5f, 0.5f, 1}, .to = {1.2f, 1.2f, 1}, .timing = timing(0, 0.6f)}),
          &o.Add<TransformScaleXTweenerTrack>(TransformScaleXTweenerTrack::Settings{
              .component = &t, .from = 1.2f, .to = 1, .timing = timing(0.6f, 0.4f)}),
          &o.Add<TransformRotationZTweenerTrack>(TransformRotationZTweenerTrack::Settings{
              .component = &t, .from = -10, .to = 10, .timing = timing(0, 1.2f)}),
          &o.Add<ImageColorTweenerTrack>(ImageColorTweenerTrack::Settings{
              .component = &image, .from = Color{1, 1, 1, 1}, .to = Color{1, 0.8f, 0.2f, 1}, .timing = timing(0, 1)}),
          &o.Add<ImageAlphaTweenerTrack>(ImageAlphaTweenerTrack::Settings{
              .component = &image, .from = 0, .to = 1, .timing = timing(0.1f, 0.5f)}),
          &o.Add<OutlineAlphaTweenerTrack>(OutlineAlphaTweenerTrack::Settings{
              .component = &outline, .from = 0, .to = 0.5f, .timing = timing(0.3f, 0.6f)}),
          &o.Add<CanvasGroupAlphaTweenerTrack>(CanvasGroupAlphaTweenerTrack::Settings{
              .component = &group, .from = 0, .to = 1, .timing = timing(0, 0.4f)}),
      };
      auto& tweener = o.Add<BenchTweener>(
          TweenerSettings{.loop = true, .deltaTimeType = DeltaTimeType::Animation, .tracks = std::move(tracks)});
      tweener.PlayWithOffset(0.013f * static_cast<float>(i));  // phases spread over the loop
      tweeners.push_back(&tweener);
    }
    // Warm: every buffer the frames use has been grown once.
    fx.Step(120);
  }

  host::HeadlessHost fx;
  fernwake::foundation::Timing timing{fernwake::foundation::TimingRecord{}, nullptr};
  std::vector<BenchTweener*> tweeners;
  std::vector<host::Image*> images;
};

void Report(benchmark::State& state, size_t allocations) {
  state.counters["allocations_per_frame"] =
      static_cast<double>(allocations) / static_cast<double>(state.iterations());
  state.counters["tweeners"] = Scene::kTweeners;
  state.counters["tracks"] = Scene::kTweeners * 10;
}

void BM_TweenersAdvanceOneFrame(benchmark::State& state) {
  Scene scene;
  // Recolouring queues an image for the next canvas update, which the host does (and allocates
  // for) once per image and frame; queued now, the count below is the tweeners' own.
  for (host::Image* image : scene.images) image->SetVerticesDirty();
  size_t allocations = 0;
  for (auto _ : state) {
    const size_t before = bench::g_allocations.load(std::memory_order_relaxed);
    for (BenchTweener* t : scene.tweeners) t->Advance();
    allocations += bench::g_allocations.load(std::memory_order_relaxed) - before;
  }
  Report(state, allocations);
}
BENCHMARK(BM_TweenersAdvanceOneFrame)->Unit(benchmark::kMicrosecond);

void BM_HostFrameWithTweeners(benchmark::State& state) {
  Scene scene;
  size_t allocations = 0;
  for (auto _ : state) {
    const size_t before = bench::g_allocations.load(std::memory_order_relaxed);
    scene.fx.Step(1);
    allocations += bench::g_allocations.load(std::memory_order_relaxed) - before;
  }
  Report(state, allocations);
}
BENCHMARK(BM_HostFrameWithTweeners)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
