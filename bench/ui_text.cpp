// A canvas update of 60 labels that shrink to fit, each trying five sizes before it settles, as a
// shop page full of long translations does; target under 2 ms. A tiled image at the vertex limit
// (16,250 tiles), target under 2 ms.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "foundation/text/localization.h"
#include "host/core/game_object.h"
#include "host/core/log.h"
#include "host/testing/headless_host.h"
#include "host/ui/canvas.h"
#include "host/ui/canvas_update.h"
#include "host/ui/font.h"
#include "host/ui/rect_transform.h"
#include "ui/images/tiled_image.h"
#include "ui/text/vrn_text.h"

namespace {

using fernwake::ui::FontSize;
using fernwake::ui::TiledImage;
using fernwake::ui::VRNText;
using fernwake::ui::VRNTextSettings;

void BM_DynamicSizeLabels(benchmark::State& state) {
  host::EngineLog::SetEcho(false);
  host::HeadlessHost fx;
  host::GameObject& canvasObject = host::GameObject::Create("Canvas");
  canvasObject.Add<host::Canvas>();
  const auto font = host::Font::CreateInstalled("DejaVu Sans");
  std::vector<VRNText*> labels;
  for (int i = 0; i < 60; ++i) {
    host::GameObject& object = host::GameObject::Create("Label", &canvasObject);
    // Too small for any size: 80, 60, 50, 40 and 30 are all tried.
    host::RectTransform::Ensure(object).SetSizeDelta({60, 10});
    VRNText& text = object.Add<VRNText>(VRNTextSettings{
        .dynamicFontSize = true, .fontSize = FontSize::Size80, .minFontSize = FontSize::Size30, .font = font});
    text.SetHorizontalOverflow(host::HorizontalWrapMode::Overflow);
    text.SetVerticalOverflow(host::VerticalWrapMode::Overflow);
    text.SetLocalizedString(fernwake::foundation::Localization::Literal("Collect " + std::to_string(i * 1250) + " coins"));
    labels.push_back(&text);
  }
  fx.Step();
  for (auto _ : state) {
    for (VRNText* label : labels) label->SetVerticesDirty();
    host::CanvasUpdateRegistry::PerformUpdate();
  }
  state.counters["size"] = labels.front()->actualFontSize();
  state.counters["vertices"] = static_cast<double>(labels.front()->mesh().vertexCount());
}
BENCHMARK(BM_DynamicSizeLabels)->Unit(benchmark::kMillisecond);

void BM_TiledImageAtTheVertexLimit(benchmark::State& state) {
  host::EngineLog::SetEcho(false);
  host::HeadlessHost fx;
  host::GameObject& canvasObject = host::GameObject::Create("Canvas");
  canvasObject.Add<host::Canvas>();
  host::GameObject& object = host::GameObject::Create("Pattern", &canvasObject);
  host::RectTransform::Ensure(object).SetSizeDelta({125, 130});
  TiledImage& image = object.Add<TiledImage>();
  // One pixel per unit: 125 × 130 tiles of one unit, 65,000 vertices.
  image.SetSprite(host::Sprite::Create(nullptr, {0, 0, 1, 1}, {0.5f, 0.5f}, 100));
  image.SetType(host::Image::Type::Tiled);
  for (auto _ : state) {
    image.UpdateGeometry();
    benchmark::DoNotOptimize(image.mesh().vertexCount());
  }
  state.counters["vertices"] = static_cast<double>(image.mesh().vertexCount());
}
BENCHMARK(BM_TiledImageAtTheVertexLimit)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
