// One steady host frame of the idle game scene: a new install booted from the first scene, play
// pressed on the title screen, the starting-currencies popup closed, and frames run until nothing
// moves any more (the fades, the music and the popup animations over). Then every frame is the
// idle game scene's own: the frame loop, the routines of the game and of the scene, the events
// they raise and the canvas update. Every allocation inside the measured frames is counted; the
// counters give them per frame and the share of frames that allocate at all, then the autosave's
// frames apart from the others (target: none but the periodic work's).

#include <benchmark/benchmark.h>

#include <memory>

#include "root/bootstrappers.h"
#include "root/game_scenes.h"
#include "persistence/storage/storage_controller.h"
#include "root/model.h"
#include "root/scene_requests.h"
#include "root/welcome_views.h"
#include "app/popups/popup_manager.h"
#include "app/scenes/loader.h"
#include "foundation/time/trusted_clock.h"
#include "host/assets/asset_store.h"
#include "host/core/event_subscription.h"
#include "host/core/game_object.h"
#include "host/core/log.h"
#include "host/scenes/scene_manager.h"
#include "host/storage/file_system.h"
#include "host/storage/prefs.h"
#include "host/testing/headless_host.h"

#include "counting_allocator.h"
#include "memory_install.h"

namespace {

namespace root = fernwake::root;
namespace app = fernwake::app;
namespace foundation = fernwake::foundation;

constexpr const char* kDataFolder = "/data";
// Long enough for every start-up animation and the first autosave wait to settle.
constexpr int kSettleFrames = 1200;

template <class T>
T* FindIn(const char* sceneName) {
  const host::Scene scene = host::SceneManager::GetSceneByName(sceneName);
  if (!scene.IsValid()) return nullptr;
  for (host::GameObject* object : scene.GetRootGameObjects())
    if (T* found = object->Get<T>()) return found;
  return nullptr;
}

void BM_IdleGameSceneFrame(benchmark::State& state) {
  host::EngineLog::SetEcho(false);
  const foundation::ManualTrustedClock clock(foundation::DateTime(2026, 12, 1, 12, 0, 0, foundation::DateTimeKind::Utc));
  foundation::ScopedTrustedClock clockScope(clock);
  host::HeadlessHost fx;
  host::MemoryFileSystem fs;
  host::MemoryPrefStore prefs;
  fernwake::bench::ClockConfirmedEvent clockUpdated;
  host::AssetStore assets;
  assets.LoadFolder("Assets");
  fernwake::bench::StartFirstScene(assets, fernwake::bench::MemoryInstallServices(kDataFolder, clock, fs, prefs, clockUpdated));

  root::GameBootstrapper* game = nullptr;
  bool pressed = false;
  for (int i = 0; i < 10000 && game == nullptr; ++i) {
    if (auto* welcome = FindIn<root::WelcomeBootstrapper>("Welcome"); welcome != nullptr && !pressed) {
      if (root::WelcomeView* view = welcome->_welcomeView.get()) {
        if (!view->IsShowingControls()) {
          view->OnSkipAnimationClicked();
        } else {
          view->OnPlayClick();
          pressed = true;
        }
      }
    }
    fx.Step();
    auto* bound = FindIn<root::GameBootstrapper>("Game");
    if (bound != nullptr && bound->Model() && !app::Loader::IsLoading()) game = bound;
  }
  if (game == nullptr) {
    state.SkipWithError("the game scene was not reached");
    return;
  }
  // The popups a new install asks for are closed: the idle scene shows none.
  app::PopupManager& popups = game->Model()->Game()->PopupManager();
  for (int i = 0; i < kSettleFrames; ++i) {
    while (auto top = popups.TopPopupRequest()) popups.ClosePopup(top, true);
    fx.Step();
  }

  // The autosave's frames are told apart by the save itself: the storage controller raises its
  // serialize event as it writes the tree.
  bool saving = false;
  host::EventSubscription<> saveWatch(game->Model()->StorageController().SerializeEvent, [&saving] { saving = true; });
  size_t allocations = 0, allocatingFrames = 0;
  size_t saveAllocations = 0, saveFrames = 0;
  for (auto _ : state) {
    saving = false;
    const size_t before = bench::g_allocations.load(std::memory_order_relaxed);
    fx.Step();
    const size_t made = bench::g_allocations.load(std::memory_order_relaxed) - before;
    allocations += made;
    if (made != 0) ++allocatingFrames;
    if (saving) {
      saveAllocations += made;
      ++saveFrames;
    }
  }
  const auto frames = static_cast<double>(state.iterations());
  // All frames together, then the autosave's frames apart and the other frames: the latter
  // allocate only in the frames of the game's timed work that makes something new (the network
  // probe's web request every five minutes and the telemetry of its result, the step log closing
  // a sequence into its outbox with the sequence's upload form, the HUD video button's offer
  // coming due), so their share of allocating frames stays below one in ten thousand.
  state.counters["allocations_per_frame"] = static_cast<double>(allocations) / frames;
  state.counters["allocating_frames_share"] = static_cast<double>(allocatingFrames) / frames;
  state.counters["autosaves"] = static_cast<double>(saveFrames);
  state.counters["allocations_per_autosave"] =
      saveFrames != 0 ? static_cast<double>(saveAllocations) / static_cast<double>(saveFrames) : 0.0;
  const double others = frames - static_cast<double>(saveFrames);
  state.counters["other_allocations_per_frame"] =
      others > 0 ? static_cast<double>(allocations - saveAllocations) / others : 0.0;
  state.counters["other_allocating_frames_share"] =
      others > 0 ? static_cast<double>(allocatingFrames - saveFrames) / others : 0.0;
  saveWatch.Reset();  // before the game and its storage controller go
  root::GameScenes::ShutDown();
}
BENCHMARK(BM_IdleGameSceneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
