// One frame of the park of 2,000 buildings (the park benchmarks' save, `park_game.h`) while a
// tutorial is bound to the island: the entrance highlight runs, its dialog shows and its arrow
// follows the entrance through the island camera, while the park goes on underneath (walkers,
// profits, overlays). Whatever tutorial the new install left running is finished first, as the
// player would have finished it, until the highlight runs. Reported: the time of one frame
// (target: inside the replay check's frame budget of 170 µs, as the park session's frames) and
// whether the arrow stayed out over the measured frames. Making the park and booting over it are
// not timed.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "park_game.h"
#include "tutorials/dialogs/dialog_manager.h"
#include "tutorials/highlight_tutorials.h"
#include "tutorials/tutorial_manager.h"
#include "views/hud/hud_level_views.h"
#include "views/hud/hud_view.h"
#include "views/tutorials/tutorial_manager_view.h"

namespace {

using namespace park_game;
namespace tutorials = fernwake::tutorials;

constexpr int kFrames = 60 * 60;

void BM_ParkScaleFrameWithTutorialPointer(benchmark::State& state) {
  host::EngineLog::SetEcho(false);
  host::AssetStore assets;
  assets.LoadFolder("Assets");
  for (auto _ : state) {
    state.PauseTiming();
    ParkSession session(assets);
    std::string error;
    root::GameBootstrapper* first = session.BootToGame(error);
    if (first == nullptr) {
      state.SkipWithError(("making the park: " + error).c_str());
      break;
    }
    FillIsland(*first->Model()->Game(), session);
    session.Reboot();
    root::GameBootstrapper* scene = session.BootToGame(error);
    if (scene == nullptr) {
      state.SkipWithError(("loading the park: " + error).c_str());
      break;
    }
    root::Game& game = *scene->Model()->Game();
    game.PopupManager().CloseAllPopups(true);
    session.Frame();

    tutorials::TutorialManager& manager = game.TutorialManager();
    tutorials::Tutorial* target = manager.GetTutorial(fernwake::foundation::TutorialType::HighlightZooEntrance);
    for (int i = 0; i < 64 && manager.ActiveTutorial() != nullptr && manager.ActiveTutorial() != target; ++i) {
      manager.ActiveTutorial()->Finish();
      game.PopupManager().CloseAllPopups(true);
      session.Frame();
    }
    if (manager.ActiveTutorial() == nullptr && target != nullptr) manager.StartTutorial(*target);
    if (target == nullptr || manager.ActiveTutorial() != target) {
      state.SkipWithError("the entrance highlight does not run");
      break;
    }
    // Whatever the finished tutorials and the park's many level-ups left in the queue closed (the
    // tutorial's view waits for the HUD's level bar to show the last level), the camera's scroll
    // played out.
    for (int i = 0; i < 60 * 60 * 5 && scene->_hudView->LevelView() != nullptr &&
                    scene->_hudView->LevelView()->IsWaitingForLevelUp();
         i += 60) {
      session.SettlePopups(game, 60);
    }
    session.SettlePopups(game, 60 * 10);
    for (int i = 0; i < 120; ++i) session.Frame();
    state.counters["level_waiting"] =
        scene->_hudView->LevelView() != nullptr && scene->_hudView->LevelView()->IsWaitingForLevelUp() ? 1 : 0;
    state.counters["dialog_showing"] = scene->_tutorialManagerView->Dialog()->IsDialogShowing() ? 1 : 0;
    state.counters["character_dialog"] = game.DialogManager().HasActiveDialog() ? 1 : 0;
    state.counters["completed"] = target->IsCompleted() ? 1 : 0;
    state.counters["popups_open"] = static_cast<double>(game.PopupManager().OpenedPopupRequests().size());
    state.counters["entrance_step"] =
        static_cast<double>(static_cast<tutorials::HighlightZooEntranceTutorial*>(target)->State());
    fernwake::views::TutorialArrowPointer* arrow = scene->_tutorialManagerView->ArrowPointer();
    int framesWithArrow = 0;
    const auto start = std::chrono::steady_clock::now();
    state.ResumeTiming();
    for (int frame = 0; frame < kFrames; ++frame) {
      session.Frame();
      if (arrow != nullptr && arrow->IsVisible()) ++framesWithArrow;
    }
    state.PauseTiming();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["buildings"] = game.IslandsManager().CurrentIsland()->GetTotalBuildingCount();
    state.counters["frames_with_arrow"] = framesWithArrow;
    state.counters["us_per_frame"] = seconds * 1e6 / kFrames;
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ParkScaleFrameWithTutorialPointer)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
