// Drawing frames.
//
// BM_DrawListPopup builds the draw list of a popup-sized canvas: 300 images in three sprite
// textures (a hundred each, in runs) and 100 texts of 30 characters, on the CPU and without GL.
// Target: at most 0.3 ms, and no more batches (draw calls) than texture changes; the counters
// report both.
//
// BM_GameSceneFrame* run the game scene of a new install with its views bound, one host frame an
// iteration: Headless without drawing, Rendered with the whole 1080 × 1920 frame drawn and read
// back through EGL and OpenGL ES (Mesa's software rasteriser on a machine without a GPU), so the
// two sit side by side. Rendered is skipped when no GL context can be made.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "root/bootstrappers.h"
#include "root/game_scenes.h"
#include "root/model.h"
#include "root/scene_requests.h"
#include "app/scenes/loader.h"
#include "foundation/time/trusted_clock.h"
#include "host/assets/asset_store.h"
#include "host/core/game_object.h"
#include "host/core/log.h"
#include "host/loop/screen.h"
#include "host/render/draw_list.h"
#include "host/render/frame_renderer.h"
#include "host/scenes/scene_manager.h"
#include "host/storage/file_system.h"
#include "host/storage/prefs.h"
#include "host/testing/headless_host.h"
#include "host/ui/canvas.h"
#include "host/ui/canvas_update.h"
#include "host/ui/image.h"
#include "host/ui/rect_transform.h"
#include "host/ui/text.h"

namespace {

namespace root = fernwake::root;
namespace app = fernwake::app;
namespace foundation = fernwake::foundation;

std::shared_ptr<host::Texture> Solid(int size, host::Color32 color) {
  auto t = std::make_shared<host::Texture>(size, size);
  t->SetPixels(std::vector<host::Color32>(static_cast<size_t>(size) * static_cast<size_t>(size), color));
  t->Apply();
  return t;
}

void BM_DrawListPopup(benchmark::State& state) {
  host::EngineLog::SetEcho(false);
  host::HeadlessHost fx;
  host::GameObject& root = host::GameObject::Create("Popup");
  auto& canvas = root.Add<host::Canvas>();
  std::vector<std::shared_ptr<host::Sprite>> sprites;
  for (host::Color32 c : {host::Color32{200, 80, 80, 255}, host::Color32{80, 200, 80, 255}, host::Color32{80, 80, 200, 255}}) {
    auto sprite = host::Sprite::Create(Solid(64, c), {0, 0, 64, 64}, {0.5f, 0.5f});
    sprite->border = {8, 8, 8, 8};
    sprites.push_back(sprite);
  }
  auto font = host::Font::CreateInstalled("DejaVu Sans");
  for (int i = 0; i < 300; ++i) {
    host::GameObject& o = host::GameObject::Create("Icon", &root);
    auto& image = o.Add<host::Image>();
    image.SetSprite(sprites[static_cast<size_t>(i / 100)]);
    image.SetType(i % 2 == 0 ? host::Image::Type::Sliced : host::Image::Type::Simple);
    image.rectTransform().SetSizeDelta({48, 48});
    image.rectTransform().SetAnchoredPosition({static_cast<float>(i % 20) * 50 - 500, static_cast<float>(i / 20) * 50 - 400});
  }
  for (int i = 0; i < 100; ++i) {
    host::GameObject& o = host::GameObject::Create("Label", &root);
    auto& text = o.Add<host::Text>();
    text.SetFont(font);
    text.SetFontSize(24);
    text.SetText("Reward " + std::to_string(1000 + i) + ": 250 coins and gems");
    text.rectTransform().SetSizeDelta({400, 40});
    text.rectTransform().SetAnchoredPosition({0, static_cast<float>(i) * 16 - 800});
  }
  host::CanvasUpdateRegistry::PerformUpdate();
  host::DrawListBuilder builder;
  host::DrawList list;
  builder.BuildCanvas(canvas, list);  // warm: the glyph atlas drawn once
  for (auto _ : state) {
    builder.BuildCanvas(canvas, list);
    benchmark::DoNotOptimize(list.indices.data());
  }
  state.counters["items"] = list.items;
  state.counters["batches"] = static_cast<double>(list.batches.size());
  state.counters["draw_calls"] = static_cast<double>(list.batches.size());
  state.counters["texture_changes"] = list.textureChanges;
  state.counters["vertices"] = static_cast<double>(list.vertices.size());
}
BENCHMARK(BM_DrawListPopup)->Unit(benchmark::kMicrosecond);

constexpr const char* kDataFolder = "/data";

// The game scene of a new install, bound to its game, on a headless host.
struct GameScene {
  const foundation::ManualTrustedClock clock{foundation::DateTime(2026, 12, 1, 12, 0, 0, foundation::DateTimeKind::Utc)};
  foundation::ScopedTrustedClock clockScope{clock};
  host::HeadlessHost fx;
  host::MemoryFileSystem fs;
  host::MemoryPrefStore prefs;
  host::Event<fernwake::persistence::ACDT::TimestampSource> clockUpdated;
  host::AssetStore assets;
  std::shared_ptr<root::Model> model;

  bool Open() {
    fs.CreateDirectory(kDataFolder);
    app::Loader::ResetForTesting();
    root::GameScenes::Register();
    assets.LoadFolder("Assets");
    root::GameScenes::BuildAssetCollections(assets);
    auto services = std::make_shared<root::ModelLoadingServices>();
    services->createModel = [this] {
      return std::make_shared<root::Model>(kDataFolder, [this] { return clock.UtcNow(); }, &fs, &prefs);
    };
    services->lastConfirmedTimestampSource = [] { return fernwake::persistence::ACDT::TimestampSource::Server; };
    services->lastConfirmedTimestampUpdateEvent = [this]() -> host::Event<fernwake::persistence::ACDT::TimestampSource>& {
      return clockUpdated;
    };
    root::GameScenes::BuildFirstScene(services);
    root::WelcomeBootstrapper* welcome = nullptr;
    for (int i = 0; i < 10000 && (welcome == nullptr || !welcome->Model() || app::Loader::IsLoading()); ++i) {
      fx.Step();
      welcome = Find<root::WelcomeBootstrapper>("Welcome");
    }
    if (welcome == nullptr || !welcome->Model()) return false;
    welcome->_welcomeView->OnPlayClick();
    for (int i = 0; i < 10000; ++i) {
      fx.Step();
      auto* game = Find<root::GameBootstrapper>("Game");
      if (game != nullptr && game->Model() && !app::Loader::IsLoading()) {
        model = game->Model();
        fx.Run(3);  // past the splash over the park
        return true;
      }
    }
    return false;
  }
  ~GameScene() {
    if (model) model->Release();
    fx.host.ResetForTesting();
    app::Loader::ResetForTesting();
  }
  template <class T>
  static T* Find(const char* sceneName) {
    const host::Scene scene = host::SceneManager::GetSceneByName(sceneName);
    if (!scene.IsValid()) return nullptr;
    for (host::GameObject* r : scene.GetRootGameObjects())
      if (auto* b = r->Get<T>()) return b;
    return nullptr;
  }
};

void BM_GameSceneFrameHeadless(benchmark::State& state) {
  host::EngineLog::SetEcho(false);
  GameScene scene;
  if (!scene.Open()) {
    state.SkipWithError("the game scene was not reached");
    return;
  }
  for (auto _ : state) scene.fx.Step();
}
BENCHMARK(BM_GameSceneFrameHeadless)->Unit(benchmark::kMillisecond);

void BM_GameSceneFrameRendered(benchmark::State& state) {
  host::EngineLog::SetEcho(false);
  if (!host::FrameRenderer::Get().Available()) {
    state.SkipWithError(("no OpenGL ES context: " + host::FrameRenderer::Get().failure()).c_str());
    return;
  }
  GameScene scene;
  if (!scene.Open()) {
    state.SkipWithError("the game scene was not reached");
    return;
  }
  host::RenderedFrame frame;
  for (auto _ : state) {
    scene.fx.Step();
    if (!host::FrameRenderer::Get().RenderCurrentFrame(host::Screen::width(), host::Screen::height(), frame)) {
      state.SkipWithError("the frame was not drawn");
      break;
    }
  }
  const host::FrameStats& stats = host::FrameRenderer::Get().lastStats();
  state.counters["draw_calls"] = stats.drawCalls;
  state.counters["items"] = stats.items;
  state.counters["width"] = frame.width;
  state.counters["height"] = frame.height;
}
BENCHMARK(BM_GameSceneFrameRendered)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
