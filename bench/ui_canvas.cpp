// One canvas update rebuilding a popup-sized tree: 200 images and 100 texts of 30 characters in
// rows of panels, a third of each with a shadow, every graphic dirty as after a language switch or
// a resize. Warm: fonts, glyphs and mesh buffers were used once before the timing starts.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "host/core/game_object.h"
#include "host/testing/headless_host.h"
#include "host/ui/canvas.h"
#include "host/ui/canvas_update.h"
#include "host/ui/image.h"
#include "host/ui/mesh_effects.h"
#include "host/ui/rect_transform.h"
#include "host/ui/text.h"

namespace {

void BM_CanvasUpdatePopup(benchmark::State& state) {
  host::EngineLog::SetEcho(false);
  host::HeadlessHost fx;
  host::GameObject& root = host::GameObject::Create("Popup");
  root.Add<host::Canvas>();
  auto sprite = host::Sprite::Create(std::make_shared<host::Texture>(256, 256), {0, 0, 64, 64}, {0.5f, 0.5f});
  sprite->border = {8, 8, 8, 8};
  auto font = host::Font::CreateInstalled("DejaVu Sans");
  std::vector<host::Graphic*> graphics;
  for (int row = 0; row < 100; ++row) {
    host::GameObject& panel = host::GameObject::Create("Row", &root);
    host::RectTransform::Ensure(panel).SetSizeDelta({600, 60});
    for (int i = 0; i < 2; ++i) {
      host::GameObject& o = host::GameObject::Create("Icon", &panel);
      auto& image = o.Add<host::Image>();
      image.SetSprite(sprite);
      image.SetType(i == 0 ? host::Image::Type::Sliced : host::Image::Type::Simple);
      image.rectTransform().SetSizeDelta({48, 48});
      if ((row * 2 + i) % 3 == 0) o.Add<host::Shadow>();
      graphics.push_back(&image);
    }
    host::GameObject& o = host::GameObject::Create("Label", &panel);
    auto& text = o.Add<host::Text>();
    text.SetFont(font);
    text.SetFontSize(24);
    text.SetText("Reward " + std::to_string(1000 + row) + ": <b>250</b> coins and gems");
    text.rectTransform().SetSizeDelta({400, 40});
    if (row % 3 == 0) o.Add<host::Shadow>();
    graphics.push_back(&text);
  }
  host::CanvasUpdateRegistry::PerformUpdate();
  for (auto _ : state) {
    for (host::Graphic* g : graphics) g->SetVerticesDirty();
    host::CanvasUpdateRegistry::PerformUpdate();
  }
  size_t vertices = 0;
  for (host::Graphic* g : graphics) vertices += g->mesh().vertexCount();
  state.counters["graphics"] = static_cast<double>(graphics.size());
  state.counters["vertices"] = static_cast<double>(vertices);
}
BENCHMARK(BM_CanvasUpdatePopup)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
