#pragma once
// The running game for the targets that drive it as a player does: the game's scenes on the
// headless host over a save in memory, the shipped balance, campaign, island and English texts and
// the UI's asset collections, booted through the welcome scene into the game scene. The trusted
// clock and the assets are made once per process; each session gets its own host fixture and a
// fresh save folder (a new install, or a player past the initial tutorial with one of its
// tutorials left open) and boots on it. `Reload` quits (which saves) and boots again over the same folder, as a restart of the app.
// Run from the repository or with FERNWAKE_SOURCE_DIR set, so the shipped files are found.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "app/scenes/loader.h"
#include "app/device/device.h"
#include "device_environment.h"
#include "foundation/text/localization.h"
#include "foundation/time/trusted_clock.h"
#include "host/assets/asset_store.h"
#include "host/core/game_object.h"
#include "host/net/http.h"
#include "host/scenes/scene_manager.h"
#include "host/storage/file_system.h"
#include "host/storage/prefs.h"
#include "host/testing/headless_host.h"
#include "host/testing/input_script.h"
#include "host/testing/play_script_runner.h"
#include "economy/state/game_state.h"
#include "island/input/input_disable_request_handler.h"
#include "popups/hud/hud_region_updater.h"
#include "persistence/storage/storage_controller.h"
#include "root/bootstrappers.h"
#include "root/game.h"
#include "root/game_scenes.h"
#include "root/model.h"
#include "root/scene_requests.h"
#include "root/zodurod.h"
#include "tutorials/tutorial.h"
#include "tutorials/tutorial_manager.h"
#include "views/tutorials/tutorial_advisor_view.h"
#include "views/tutorials/tutorial_dialog.h"
#include "views/tutorials/tutorial_manager_view.h"
#include "views/tutorials/tutorial_pointers.h"

namespace fernwake::fuzzing {

struct GameSceneProcess {
  GameSceneProcess() {
    SetUpDeviceEnvironment();
    foundation::SystemLocale::SetDefaultLanguagesForTesting(std::vector<std::string>{"en"});
    foundation::TrustedClock::Install(&clock);
    assets.LoadFolder("Assets");
  }
  foundation::ManualTrustedClock clock{foundation::DateTime(2026, 6, 1, 12, 0, 0, foundation::DateTimeKind::Utc)};
  host::AssetStore assets;
};

inline GameSceneProcess& TheGameSceneProcess() {
  static GameSceneProcess* process = new GameSceneProcess();
  return *process;
}

class GameSceneSession {
 public:
  static constexpr const char* kDataFolder = "/data";

  // `open`: None for a new install; else a save in which every tutorial up to the end of the
  // initial tutorial is completed but that one, at `level` when above 0.
  explicit GameSceneSession(bool newInstall, foundation::TutorialType open = foundation::TutorialType::None,
                            int32_t level = 0)
      : p(TheGameSceneProcess()), fx(1.0f / 30) {
    // The host's own fixture of each session: the one before may have been another target's.
    files.CreateDirectory(kDataFolder);
    if (!newInstall) WritePastInitialTutorial(open, level);
    services = std::make_shared<root::ModelLoadingServices>();
    services->createModel = [this] {
      return std::make_shared<root::Model>(kDataFolder, [this] { return p.clock.UtcNow(); }, &files, &prefs);
    };
    services->lastConfirmedTimestampSource = [] { return persistence::ACDT::TimestampSource::Server; };
    services->lastConfirmedTimestampUpdateEvent = [this]() -> host::Event<persistence::ACDT::TimestampSource>& {
      return clockUpdated;
    };
    Boot();
  }
  ~GameSceneSession() { Quit(); }
  GameSceneSession(const GameSceneSession&) = delete;
  GameSceneSession& operator=(const GameSceneSession&) = delete;

  // The bound game scene and its game; none when the boot did not reach it.
  root::GameBootstrapper* Scene() const { return scene; }
  root::Game* Game() const { return scene != nullptr && scene->Model() ? scene->Model()->Game() : nullptr; }

  // Frames with the trusted clock moving along.
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      p.clock.Advance(fx.frameDelta);
      fx.Step();
    }
  }
  // Away for a while: the game pauses (which saves) and resumes.
  void Background(double seconds) {
    p.clock.Advance(seconds);
    fx.Background(seconds);
    Frames(1);
  }
  void Reload() {
    Quit();
    Boot();
  }

  // A finger's tap at a point of the screen, and a few frames after it.
  void Tap(host::Vector2 at) {
    host::InputScript input([this] { Frames(1); }, fx.frameDelta);
    input.Tap(at);
    Frames(2);
  }
  void TapOn(const host::GameObject& object) {
    std::string problem;
    if (const std::optional<host::Vector2> at = host::PlayScriptRunner::ScreenPointOf(object, problem)) Tap(*at);
  }
  // What a player answering the tutorial taps: the dialog's continue button (unless
  // `pointerFirst`), else where a shown pointer points.
  void TapWhatTheTutorialShows(bool pointerFirst) {
    views::TutorialManagerView* view = scene != nullptr ? scene->_tutorialManagerView.get() : nullptr;
    if (view == nullptr) return;
    views::TutorialDialog* dialog = view->Dialog();
    if (!pointerFirst && dialog != nullptr && dialog->IsDialogShowing()) {
      views::TutorialAdvisorView* advisor = dialog->CurrentAdvisorView();
      if (advisor != nullptr && advisor->_continueButton && advisor->_continueButton->gameObject().activeInHierarchy()) {
        TapOn(advisor->_continueButton->gameObject());
        return;
      }
    }
    for (const views::TutorialPointer* pointer : std::initializer_list<const views::TutorialPointer*>{
             view->ArrowPointer(), view->TappingPointer(), view->SwipingPointer()}) {
      if (pointer != nullptr && pointer->IsVisible()) {
        TapOn(pointer->gameObject());
        return;
      }
    }
  }
  void Back() {
    host::InputScript input([this] { Frames(1); }, fx.frameDelta);
    input.Back();
  }

  GameSceneProcess& p;
  host::HeadlessHost fx;

 private:
  template <class T>
  static T* FindIn(const char* sceneName) {
    const host::Scene found = host::SceneManager::GetSceneByName(sceneName);
    if (!found.IsValid()) return nullptr;
    for (host::GameObject* root : found.GetRootGameObjects())
      if (T* component = FindBelow<T>(*root)) return component;
    return nullptr;
  }
  template <class T>
  static T* FindBelow(host::GameObject& object) {
    if (T* component = object.Get<T>()) return component;
    for (size_t i = 0; i < object.ChildCount(); ++i)
      if (T* component = FindBelow<T>(*object.GetChild(i))) return component;
    return nullptr;
  }
  template <class F>
  void FramesUntil(F done, int limit) {
    for (int i = 0; i < limit && !done(); ++i) Frames(1);
  }

  void WritePastInitialTutorial(foundation::TutorialType open, int32_t level) {
    persistence::StorageController controller(kDataFolder, [this] { return p.clock.UtcNow(); }, &files, &prefs);
    controller.Migrate();
    app::Device device(controller.DeviceRoot());
    root::Zodurod zodurod(controller.ZodurodRoot(), device, controller);
    persistence::StorageDictionary tutorials;
    for (const foundation::TutorialType type : tutorials::TutorialManager::PriorityOrder()) {
      if (type != open) {
        persistence::StorageDictionary tutorial;
        tutorial.Set(tutorials::Tutorial::IsCompletedKey, true);
        tutorials.Set(std::to_string(static_cast<int32_t>(type)), tutorial);
      }
      if (type == tutorials::TutorialManager::IntroductionTutorial) break;
    }
    controller.GameRoot().Set(tutorials::TutorialManager::StorageKey, tutorials);
    if (level > 0) controller.GameRoot().GetStorageDict(economy::GameState::StorageKey).Set(economy::GameState::LevelKey, level);
    zodurod.Serialize();
    device.Serialize();
    controller.Save();
    zodurod.Release();
    device.Release();
  }

  void Boot() {
    fx.host.ResetForTesting();
    host::Http::PollEachFrame(fx.host);
    app::Loader::ResetForTesting();
    foundation::Localization::ResetForTesting();
    root::GameScenes::Register();
    root::GameScenes::BuildAssetCollections(p.assets);
    root::GameScenes::BuildFirstScene(services);
    root::WelcomeBootstrapper* welcome = nullptr;
    FramesUntil(
        [&] {
          welcome = FindIn<root::WelcomeBootstrapper>("Welcome");
          return welcome != nullptr && !app::Loader::IsLoading();
        },
        1200);
    scene = nullptr;
    if (welcome == nullptr || !welcome->_welcomeView) return;
    welcome->_welcomeView->OnSkipAnimationClicked();
    Frames(2);
    welcome->_welcomeView->OnPlayClick();
    FramesUntil(
        [&] {
          return !app::Loader::IsLoading() && host::SceneManager::GetActiveScene().name() == "Game" &&
                 FindIn<root::GameBootstrapper>("Game") != nullptr;
        },
        1200);
    Frames(1);
    root::GameBootstrapper* game = FindIn<root::GameBootstrapper>("Game");
    scene = game != nullptr && game->Model() && game->Model()->Game() != nullptr ? game : nullptr;
  }

  // The host quits (saving); the scenes go, then the model the last request held.
  void Quit() {
    scene = nullptr;
    fx.host.Quit();
    fx.host.ResetForTesting();
    app::Loader::ResetForTesting();
  }

  host::MemoryFileSystem files;
  host::MemoryPrefStore prefs;
  std::shared_ptr<root::ModelLoadingServices> services;
  host::Event<persistence::ACDT::TimestampSource> clockUpdated;
  root::GameBootstrapper* scene = nullptr;
};

// What a tutorial still holds on the scene (empty when nothing): an input-disable request (the
// island camera's included) or a HUD hide request filed as a tutorial's.
inline std::string HeldTutorialRequest(root::GameBootstrapper& scene) {
  if (auto* handler = dynamic_cast<island::InputDisableRequestHandler*>(scene._inputDisableRequestHandler.get())) {
    for (const app::InputDisableRequest& request : handler->OpenRequests())
      if (request.Source() == app::InputDisableRequestSource::Tutorial) return "a tutorial's input-disable request";
  }
  if (popups::HUDRegionUpdater* hud = scene._hudRegionUpdater.get();
      hud != nullptr && hud->ActiveRequestCount(app::HUDRegionHideRequestSource::Tutorial) != 0) {
    return "a tutorial's HUD hide request";
  }
  return {};
}

}  // namespace fernwake::fuzzing
