#pragma once
// The islands view over an islands manager of the test tile kit, the kit's stand-in object views
// and the game scene's island view template; a log of what the view tells (its events and the
// native spinner's calls), each line headed by the frame it happened in.

#include <functional>
#include <random>
#include <stdexcept>
#include <memory>
#include <string>
#include <vector>

#include "app/native/native_bindings.h"
#include "app/performance/performance_monitor.h"
#include "foundation/text/enum_extensions.h"
#include "host/core/game_object.h"
#include "host/math/random.h"
#include "host/storage/resources.h"
#include "island/island_setup_loader.h"
#include "island/islands_manager.h"
#include "island/model/island_fixture.h"
#include "popups/spinner_popup.h"
#include "views/island/island_kit_views.h"
#include "views/island/island_view_template.h"
#include "views/island/islands_manager_view.h"

namespace fernwake::views::testing {

class IslandsViewTest : public island::testing::IslandTest {
 protected:
  // Native bindings that write the busy indicator's calls into the test's log.
  struct SpinnerLog final : app::UnknownDeviceBindings {
    explicit SpinnerLog(IslandsViewTest& test) : owner(test) { previous = app::NativeBindings::Install(this); }
    ~SpinnerLog() override { app::NativeBindings::Install(previous); }
    SpinnerLog(const SpinnerLog&) = delete;
    SpinnerLog& operator=(const SpinnerLog&) = delete;
    void ShowSpinner() override { owner.Note("spinner shown"); }
    void HideSpinner() override { owner.Note("spinner hidden"); }
    IslandsViewTest& owner;
    app::INativeBindings* previous = nullptr;
  };

  IslandsViewTest() { popups::SpinnerManager::ResetForTesting(); }
  ~IslandsViewTest() override {
    // The views go before the islands they show.
    if (viewObject) host::DestroyNow(*viewObject);
    manager.reset();
    popups::SpinnerManager::ResetForTesting();
  }

  // A new game's islands manager over the setup (on an empty game root).
  // The tiles come from the factory (the kit's own without one), the scenery's places from the
  // random source (the fixture's fixed cycle without one).
  void MakeManager(const island::IslandSetup& islandSetup, const std::string& balance = island::testing::IslandBalance(),
                   island::IGridTileFactory* tiles = nullptr, std::function<float()> random = {}) {
    island.reset();
    world = std::make_unique<island::testing::ExpansionWorld>(Ground(), balance, islandSetup);
    island::IslandServices services{world->parts.properties, tiles != nullptr ? *tiles : factory, *world->gameState,
                                    *world->stats, *world->cranes, *world->requirements, steps, popups, timing, runner,
                                    nullptr, nullptr, nullptr, {}, {}};
    services.makeBuildingBuilder = [](island::Island& i) { return std::make_unique<island::testing::KitBuilder>(i); };
    services.random = random ? std::move(random) : std::function<float()>([this] { return NextRandom(); });
    manager = std::make_unique<island::IslandsManager>(root.GetStorageDict(island::IslandsManager::StorageKey), root,
                                                       std::vector<const island::IslandSetup*>{&world->setup}, services,
                                                       monitor);
  }
  // Another island of the same setup and world, outside the manager (the manager knows one id).
  std::unique_ptr<island::Island> OtherIsland() { return MakeIsland({}); }

  void MakeView() {
    viewObject = &host::GameObject::Create("IslandsManagerView");
    view = &viewObject->Add<IslandsManagerView>();
    view->_islandViewTemplate = &IslandViewTemplate();
    view->IslandLoadingStartedEvent.Subscribe(
        [this](foundation::IslandId id) { Note("started " + foundation::EnumExtensions::EnumName(id)); });
    view->IslandLoadingFinishedEvent.Subscribe(
        [this](foundation::IslandId id) { Note("finished " + foundation::EnumExtensions::EnumName(id)); });
    view->IslandChangedEvent().Subscribe(
        [this](ui::IBaseIslandView* shown) { Note(shown != nullptr ? "view shown" : "view gone"); });
  }
  void InitializeView(host::Camera* uiCamera = nullptr) {
    view->Initialize(*manager, timing, nullptr, nullptr, popups, uiCamera, nullptr, *world->gameState, &objectViews);
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      ++frame;
      fx.Step();
    }
  }
  void Note(const std::string& what) { log.push_back(std::to_string(frame) + " " + what); }
  IslandView* ShownIslandView() const { return dynamic_cast<IslandView*>(view->CurrentBaseIslandView()); }
  // The island views under the islands view, the one being destroyed included until it goes.
  int IslandViewObjects() const {
    int count = 0;
    for (size_t i = 0; i < viewObject->ChildCount(); ++i) count += viewObject->GetChild(i)->Get<IslandView>() != nullptr;
    return count;
  }

  // A new game's first island over the shipped balance and the kit's park tiles, its random sources
  // seeded so every run places the same scenery and chests, loaded with a UI camera stacked on it.
  host::Camera& ShowNewGameIsland() {
    std::vector<island::IslandSetup> setups = island::IslandSetupLoader::LoadAll("IslandSetups/");
    EXPECT_FALSE(setups.empty());
    if (setups.empty()) throw std::runtime_error("no island setups shipped");
    host::Random::InitState(20261229);
    MakeManager(setups.front(), *host::Resources::LoadText("fern.objects.properties"), &parkTiles,
                [this] { return std::uniform_real_distribution<float>(0.0f, 1.0f)(seeded); });
    auto& uiCamera = host::GameObject::Create("UICamera").Add<host::Camera>();
    uiCamera.depth = 1;
    uiCamera.cullingMask = host::LayerMask::GetMask({"UI"});
    MakeView();
    InitializeView(&uiCamera);
    for (int i = 0; i < 20 && view->IsLoading(); ++i) Frames(1);
    return uiCamera;
  }

  persistence::StorageDictionary root;
  std::mt19937 seeded{20261229};
  KitParkFactory parkTiles;
  app::PerformanceMonitorProperties monitorProperties{20.0f, 5, 60};
  app::PerformanceMonitor monitor{monitorProperties};
  std::unique_ptr<island::IslandsManager> manager;
  KitObjectViews objectViews;
  SpinnerLog spinnerLog{*this};
  host::GameObject* viewObject = nullptr;
  IslandsManagerView* view = nullptr;
  std::vector<std::string> log;
  int frame = 0;
};

}  // namespace fernwake::views::testing
