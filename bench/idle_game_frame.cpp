// One steady host frame of the idle game scene: a new install booted from the first scene, play
// pressed on the title screen, the starting-currencies popup closed, and frames run until nothing
// moves any more (the fades, the music and the popup animations over). Then every frame is the
// idle game scene's own: the frame loop, the routines of the game and of the scene, the events
// they raise and the canvas update. Every allocation inside the measured frames is counted; the
// counters give them per frame and the share of frames that allocate at all, then the autosave's
// frames and the frames of the game's other timed work apart from the steady frames (target: none
// in a steady frame).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "ads/rewarded/hud_video_button_manager.h"
#include "app/analytics/game_event_sequence_manager.h"
#include "app/services/network_state_tracker.h"
#include "root/bootstrappers.h"
#include "root/game.h"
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
#include "walkers/situations/walker_situations.h"

#include "counting_allocator.h"
#include "memory_install.h"

namespace {

namespace root = fernwake::root;
namespace app = fernwake::app;
namespace foundation = fernwake::foundation;

constexpr const char* kDataFolder = "/data";

// Every time the islands' walker situations have acted.
int64_t WalkerSituationActivations(fernwake::root::Game& game) {
  int64_t activations = 0;
  for (const auto& island : game.IslandsManager().Islands())
    if (auto* director = dynamic_cast<fernwake::walkers::WalkerSituationDirector*>(island->WalkerSituationDirector()))
      for (const auto& situation : director->Situations()) activations += situation->ActivationCount();
  return activations;
}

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
  // serialize event as it writes the tree. The other timed work makes something new, each told by
  // its own sign: the network probe every five minutes (a probe started), the step log closing a
  // sequence into its outbox (its upload form built), the HUD video button's offer coming due (the
  // offer changed) and the walker situations acting on their cooldowns (a situation acted: the
  // first time, each keeps room for its walkers, and a chat gives its walkers their tasks).
  root::Game& model = *game->Model()->Game();
  bool saving = false, timedWork = false;
  host::EventSubscription<> saveWatch(game->Model()->StorageController().SerializeEvent, [&saving] { saving = true; });
  host::EventSubscription<const app::GameEventSequenceUploadForm&> formWatch(
      model.GameEventSequenceManager().UploadFormBuiltEvent,
      [&timedWork](const app::GameEventSequenceUploadForm&) { timedWork = true; });
  host::EventSubscription<app::IHUDVideoButtonOffer*> offerWatch(
      model.HUDVideoButtonManager().OfferChangedEvent, [&timedWork](app::IHUDVideoButtonOffer*) { timedWork = true; });
  size_t allocations = 0, allocatingFrames = 0;
  size_t saveAllocations = 0, saveFrames = 0;
  size_t workAllocations = 0, workFrames = 0, steadyAllocatingFrames = 0;
  for (auto _ : state) {
    saving = false;
    timedWork = false;
    const int64_t probes = model.NetworkStateTracker().ProbeCount();
    const int64_t activations = WalkerSituationActivations(model);
    const size_t before = bench::g_allocations.load(std::memory_order_relaxed);
    fx.Step();
    const size_t made = bench::g_allocations.load(std::memory_order_relaxed) - before;
    if (model.NetworkStateTracker().ProbeCount() != probes || WalkerSituationActivations(model) != activations)
      timedWork = true;
    allocations += made;
    if (made != 0) ++allocatingFrames;
    if (saving) {
      saveAllocations += made;
      ++saveFrames;
    } else if (timedWork) {
      workAllocations += made;
      ++workFrames;
    } else if (made != 0) {
      ++steadyAllocatingFrames;
    }
  }
  const auto frames = static_cast<double>(state.iterations());
  // All frames together; the autosave's frames; the other frames (as before: every frame but the
  // autosave's); the frames of the other timed work; and the steady frames, where nothing of that
  // ran.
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
  state.counters["timed_work_frames"] = static_cast<double>(workFrames);
  state.counters["allocations_per_timed_work_frame"] =
      workFrames != 0 ? static_cast<double>(workAllocations) / static_cast<double>(workFrames) : 0.0;
  const double steady = others - static_cast<double>(workFrames);
  const size_t steadyAllocations = allocations - saveAllocations - workAllocations;
  state.counters["steady_allocations_per_frame"] = steady > 0 ? static_cast<double>(steadyAllocations) / steady : 0.0;
  state.counters["steady_allocating_frames_share"] =
      steady > 0 ? static_cast<double>(steadyAllocatingFrames) / steady : 0.0;
  formWatch.Reset();
  offerWatch.Reset();
  saveWatch.Reset();  // before the game and its storage controller go
  root::GameScenes::ShutDown();
}
BENCHMARK(BM_IdleGameSceneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
