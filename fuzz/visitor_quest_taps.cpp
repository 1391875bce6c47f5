// Arbitrary pointer scripts over the visitor quest popup on a small island whose building colliders
// overlap: presses, moves of around 10 px, releases over the popup's panel, its close button and
// the buildings, taps, drags, pinches, a finger lifted that went down before the popup opened, the
// back key, frames with the trusted clock moving (so that quests time out), the island view going
// away and coming back, colliders shifted, new quests asked while one runs, quests ended from
// elsewhere (before their popup's turn too) and ended quests dropped. The quest ends once: after
// every step no quest has ended twice and the popup holds none that ended (so no later tap reaches
// it), a closed popup holds no quest, and the gameplay mode is the quest mode while the popup
// guides a quest and Normal whenever the popup is not open. Each step is one byte and what it
// reads after.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/performance/performance_monitor.h"
#include "app/records/building_properties.h"
#include "app/telemetry/telemetry.h"
#include "buildings/grid_tile_factory.h"
#include "buildings/modes/gameplay_mode_manager.h"
#include "buildings/tarn_building.h"
#include "foundation/text/localization.h"
#include "foundation/time/trusted_clock.h"
#include "host/assets/asset_store.h"
#include "host/core/game_object.h"
#include "host/core/log.h"
#include "host/input/colliders2d.h"
#include "host/input/event_system.h"
#include "host/input/input_state.h"
#include "host/input/pointer_module.h"
#include "host/render/camera.h"
#include "host/testing/headless_host.h"
#include "host/testing/input_script.h"
#include "host/testing/play_script_runner.h"
#include "island/expansions/expansion_requirement_manager.h"
#include "island/islands_manager.h"
#include "popups/modal_background.h"
#include "popups/popup_manager_view.h"
#include "popups/popup_model.h"
#include "ui/collections/asset_collections.h"
#include "ui/collections/ui_asset_collections.h"
#include "ui/ports/islands.h"
#include "views/buildings/tarn_building_view.h"
#include "views/walkers/visitor_quest_popups.h"
#include "walkers/agents/road_agent_tasks.h"
#include "walkers/balloons/walker_balloon_spawner.h"
#include "walkers/manager/road_agent_manager.h"
#include "walkers/manager/walker_manager.h"
#include "walkers/quests/visitor_quest.h"
#include "walkers/spawning/walker_spawner_manager.h"
#include "walkers/walker.h"
#include "fuzz_bytes.h"
#include "../tests/island/support/island_tile_kit.h"
#include "../tests/popups/test_popup_model.h"
#include "../tests/support/shipped_services.h"
#include "../tests/walkers/support/walker_walk_world.h"

namespace {

namespace app = fernwake::app;
namespace buildings = fernwake::buildings;
namespace foundation = fernwake::foundation;
namespace island = fernwake::island;
namespace popups = fernwake::popups;
namespace ui = fernwake::ui;
namespace views = fernwake::views;
namespace walkers = fernwake::walkers;
using fernwake::persistence::StorageDictionary;
using island::GamePlayMode;

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "visitor_quest_taps: %s\n", what);
    std::abort();
  }
}

island::IslandSetup SmallSetup() {
  island::IslandSetup::Fields f;
  f.Size = {8, 8};
  f.Tiles.assign(8 * 8, foundation::SurfaceType::Grass);
  island::IslandSetupExpansion open;
  open.Index = {0, 0};
  open.InitiallyUnlocked = true;
  open.SceneryItemCount = 0;
  open.HasExpansionChest = false;
  f.Expansions = {open};
  return island::IslandSetup(f);
}

// The island view as the popup sees it: the camera taps go through, or none while an island loads.
class IslandViewStandIn final : public ui::IBaseIslandView {
 public:
  explicit IslandViewStandIn(host::Camera& camera) : _camera(&camera) {}
  host::Vector3 WorldToScreenPoint(host::Vector3 world) const override { return _camera->WorldToScreenPoint(world); }
  host::Camera* IslandCamera() const override { return _camera; }

 private:
  host::Camera* _camera;
};

class IslandsViewStandIn final : public ui::IIslandsManagerView {
 public:
  bool IsLoading() const override { return current == nullptr; }
  void DisableCurrentIslandPointerInput() override {}
  ui::IBaseIslandView* CurrentIslandView() const override { return current; }
  host::Event<ui::IBaseIslandView*>& IslandChangedEvent() override { return changed; }
  void Show(ui::IBaseIslandView* view) {
    current = view;
    changed.Raise(view);
  }
  ui::IBaseIslandView* current = nullptr;
  host::Event<ui::IBaseIslandView*> changed;
};

// Two buildings of each kind whose colliders overlap around the middle of the island camera's view.
constexpr size_t kBuildings = 4;
constexpr std::array<host::Vector2, kBuildings> kPlaces{{{0, 0}, {0.6f, 0.3f}, {-0.4f, 0.7f}, {1.5f, -1.2f}}};

// Made once for the run: the host, the trusted clock, the shipped balance and services, the
// interface's assets, the islands manager the gameplay modes follow, the event system, the island
// camera, the island's buildings with their views and colliders, and the ground the visitors stand
// on with its balloon spawner.
struct Ground {
  Ground() {
    host::EngineLog::SetEcho(false);
    foundation::SystemLocale::SetDefaultLanguagesForTesting(std::vector<std::string>{"en"});
    store.LoadFolder("Assets");
    host::GameObject& registry = host::GameObject::Create("Collections");
    host::KeepAcrossScenes(registry);
    registry.Add<ui::AssetCollections>(collections.All());

    island::IslandServices islandServices{services.properties, kit, services.gameState, services.stats,
                                          services.cranes, requirements, services.steps, services.popups,
                                          services.timing, services.runner, nullptr, nullptr, nullptr, {}, {}};
    islandServices.makeBuildingBuilder = [](island::Island& i) {
      return std::make_unique<island::testing::KitBuilder>(i);
    };
    islandServices.random = [] { return 0.5f; };
    islands = std::make_unique<island::IslandsManager>(gameRoot.GetStorageDict(island::IslandsManager::StorageKey),
                                                       gameRoot, std::vector<const island::IslandSetup*>{&setup},
                                                       islandServices, monitor);

    host::GameObject& events = host::GameObject::Create("EventSystem");
    host::KeepAcrossScenes(events);
    events.Add<host::EventSystem>();
    events.Add<host::PointerModule>();

    host::GameObject& cameraObject = host::GameObject::Create("IslandCamera");
    host::KeepAcrossScenes(cameraObject);
    cameraObject.transform().SetPosition({0, 0, -10});
    islandCamera = &cameraObject.Add<host::Camera>();
    islandCamera->orthographicSize = 4;
    host::GameObject& uiCameraObject = host::GameObject::Create("UICamera");
    host::KeepAcrossScenes(uiCameraObject);
    uiCamera = &uiCameraObject.Add<host::Camera>();

    for (const char* key : {"parkBench", "oakTree"}) {
      const app::TARNBuildingProperties* record = services.properties.BuildingPropertiesList().GetBuildingProperties(key);
      Check(record != nullptr, "the shipped balance lacks a building the island needs");
      kinds.push_back(record);
    }
    visitor = services.properties.WalkerPropertiesList().GetWalkerProperties(
        [](const app::WalkerProperties& kind) { return kind.CanGiveVisitorQuest(); });
    Check(visitor != nullptr, "the shipped balance has no walker that asks quests");

    for (size_t i = 0; i < kBuildings; ++i) {
      const app::TARNBuildingProperties& record = *kinds[i % kinds.size()];
      std::unique_ptr<island::GridTile> tile = factory.DeserializeGridTile(
          StorageDictionary{}, record, {static_cast<int>(i), 0}, foundation::BuildingObtainSource::Console);
      auto* building = dynamic_cast<buildings::TARNBuilding*>(tile.get());
      Check(building != nullptr, "a shipped park building is no park building");
      tile.release();
      buildings.emplace_back(building);
      building->InitializeState();
      building->StartConstructing(true);
      building->FinishConstruction();
      host::GameObject& object = host::GameObject::Create("Building");
      host::KeepAcrossScenes(object);
      host::GameObject& colliderObject = host::GameObject::Create("Collider", &object);
      colliderObject.Add<host::BoxCollider2D>().SetSize({1.2f, 1.0f});
      auto& view = object.Add<views::TARNBuildingView>(views::GridTileViewParts{}, views::TARNBuildingViewParts{});
      view.Initialize(*building, viewDependencies);
      // Placed after the view, which puts itself at its grid cell.
      object.transform().SetPosition({kPlaces[i].x, kPlaces[i].y, 0});
      colliders.push_back(&colliderObject);
    }
    services.popups.CloseAllPopups(true);

    modes = std::make_unique<buildings::GameplayModeManager>(*islands);
    islandView = std::make_unique<IslandViewStandIn>(*islandCamera);
    model.Manager = &questPopups;
    model.Game = &services.gameState;
    model.Balance = &services.properties;
    model.GameTiming = &services.timing;
    model.Stats = &services.stats;
    model.Islands = islands.get();
    model.Modes = modes.get();
    host::GameObject& scene = host::GameObject::Create("Popups");
    host::KeepAcrossScenes(scene);
    popupsView = &scene.Add<popups::PopupManagerView>();
    popupsView->_modalBackground = &host::Instantiate(popups::ModalBackground::SceneTemplate(), &scene);
    popupsView->_popupTemplates = {views::VisitorQuestPopup::Template()};
    popups::PopupViewModel viewModel(uiCamera, nullptr, nullptr);
    viewModel.SetIslandsManagerView(&islandsView);
    popupsView->Initialize(questPopups, model, viewModel);

    for (int i = 0; i < 4; ++i) {
      visitors.push_back(std::make_unique<walkers::Walker>(*visitor, services.timing, walkIsland.Ways(), walkIsland.Grid(),
                                                           walkIsland, taskFactory));
    }
  }

  host::HeadlessHost fx{0.1f};
  foundation::ManualTrustedClock clock{foundation::DateTime(2026, 12, 1, 12, 0, 0, foundation::DateTimeKind::Utc)};
  foundation::ScopedTrustedClock clockScope{clock};
  fernwake::testing::ShippedParkServices services{fernwake::testing::ShippedRoutines::OnEngine, "FUZZ"};
  host::AssetStore store;
  ui::UiAssetCollections collections{store};
  buildings::GridTileFactory factory{services.dependencies};
  island::testing::KitFactory kit;
  island::ExpansionRequirementManager requirements{StorageDictionary{},
                                                   services.properties.ExpansionRequirementProperties()};
  app::PerformanceMonitorProperties monitorProperties{20.0f, 5, 60};
  app::PerformanceMonitor monitor{monitorProperties};
  island::IslandSetup setup = SmallSetup();
  StorageDictionary gameRoot;
  std::unique_ptr<island::IslandsManager> islands;
  host::Camera* islandCamera = nullptr;
  host::Camera* uiCamera = nullptr;
  std::vector<const app::TARNBuildingProperties*> kinds;
  const app::WalkerProperties* visitor = nullptr;

  island::IslandSetup walkSetup = walkers::testing::WalkerWalkIsland::Setup(8);
  walkers::testing::WalkerWalkIsland walkIsland{walkSetup, services.properties};
  walkers::RoadAgentManager agents{walkIsland, walkIsland.Ways()};
  walkers::WalkerManager walkerManager{StorageDictionary{}, walkIsland, services.properties.WalkerPropertiesList()};
  walkers::WalkerSpawnerManager spawners{services.timing, walkerManager, agents, walkIsland, services.tutorials};
  walkers::WalkerBalloonServices balloonServices{services.gameState, services.stats, services.popups, services.runner,
                                                 services.steps};
  walkers::WalkerBalloonSpawner balloonSpawner{StorageDictionary{},
                                               services.properties.WalkerBalloonSpawnerProperties(),
                                               spawners,
                                               balloonServices,
                                               walkIsland,
                                               nullptr};
  walkers::RoadAgentTaskFactory taskFactory;
  views::GridObjectViewDependencies viewDependencies{views::GridObjectViewDependencies::Fields{}};
  std::vector<std::unique_ptr<buildings::TARNBuilding>> buildings;
  std::vector<host::GameObject*> colliders;
  // Who asks the quests, in turn.
  std::vector<std::unique_ptr<walkers::Walker>> visitors;
  // The game scene's popups as the quests meet them: their queue, the gameplay modes and the view,
  // which makes the quest popup once and shows it for every quest.
  app::PopupManager questPopups{services.intermediary};
  std::unique_ptr<buildings::GameplayModeManager> modes;
  popups::testing::TestPopupModel model;
  std::unique_ptr<IslandViewStandIn> islandView;
  IslandsViewStandIn islandsView;
  popups::PopupManagerView* popupsView = nullptr;
};

Ground& TheGround() {
  static Ground* ground = new Ground();
  return *ground;
}

// One quest, and what the checks know of it.
struct Asked {
  std::unique_ptr<walkers::VisitorQuest> quest;
  std::unique_ptr<host::EventSubscription<bool>> ended;
  int ends = 0;
};

class World {
 public:
  World() : _ground(TheGround()), _popups(_ground.questPopups), _modes(*_ground.modes), _view(*_ground.popupsView) {
    ::Check(_modes.ActiveMode() == GamePlayMode::Normal, "the gameplay mode outlived the last run");
    // Each run starts with the island view shown and the colliders where the island has them.
    _ground.islandsView.Show(_ground.islandView.get());
    for (host::GameObject* collider : _ground.colliders) collider->transform().SetLocalPosition({0, 0, 0});
    Ask(30);
    Frames(2);
  }
  ~World() {
    host::InputState::SetTouches({});
    _popups.CloseAllPopups(true);
    _ground.fx.Step();
    _asked.clear();
    // The visitors are the ground's: each lets go of its balloon for the next run.
    for (auto& visitor : _ground.visitors) visitor->SetWalkerBalloon(nullptr);
    _ground.services.popups.CloseAllPopups(true);
    _ground.fx.Step();
  }
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  void Run(FuzzBytes& in) {
    const uint8_t op = in.Next() % 16;
    host::InputScript input(_ground.fx);
    switch (op) {
      case 0: input.Down(Point(in)); break;
      case 1: input.Move(_finger + Nudge(in)); break;
      case 2: input.Up(); break;
      case 3: input.Tap(Point(in)); break;
      case 4: {
        const host::Vector2 from = Point(in);
        input.Drag(from, from + Nudge(in), 1 + in.Next() % 4);
        break;
      }
      case 5: {
        const host::Vector2 centre = Point(in);
        input.Pinch(centre, 40 + in.Next(), 40 + in.Next(), 1 + in.Next() % 4);
        break;
      }
      case 6: Back(); break;
      case 7: {
        // Frames with the clock moving, up to a few seconds each: quests of 5 s and more time out.
        const double seconds = 0.1 * (1 + in.Next() % 30);
        for (int i = 1 + in.Next() % 8; i > 0; --i) {
          _ground.clock.Advance(seconds);
          _ground.fx.Step();
        }
        break;
      }
      case 8:
        _ground.islandsView.Show(_ground.islandsView.current != nullptr ? nullptr : _ground.islandView.get());
        break;
      case 9: {
        // A collider moved by up to a cell, onto its neighbours or off them.
        host::Transform& t = _ground.colliders[in.Next() % _ground.colliders.size()]->transform();
        const float dx = (static_cast<float>(in.Next()) - 128.0f) / 128.0f;
        const float dy = (static_cast<float>(in.Next()) - 128.0f) / 128.0f;
        t.SetLocalPosition({dx, dy, 0});
        break;
      }
      case 10:
        if (_asked.size() < _ground.visitors.size()) Ask(5 + in.Next() % 40);
        break;
      case 11:
        // The island's quests let go of one that ended, while its popup may still show.
        for (auto it = _asked.begin(); it != _asked.end(); ++it) {
          if ((*it)->quest && (*it)->quest->HasEnded()) {
            (*it)->ended.reset();
            (*it)->quest.reset();
            break;
          }
        }
        break;
      case 12:
        // A finger that was down before the popup opened, lifted now.
        host::InputState::SetTouches({host::Touch{0, Point(in), {}, host::TouchPhase::Ended}});
        _ground.fx.Step();
        host::InputState::SetTouches({});
        break;
      case 13:
        // The newest quest ends from elsewhere (its balloon expired, its target demolished), maybe
        // before its popup had its turn.
        if (!_asked.empty() && _asked.back()->quest) _asked.back()->quest->AbortQuest();
        break;
      default: _ground.fx.Step(); break;
    }
  }

  void Check() const {
    views::VisitorQuestPopup* popup = Popup();
    const bool open = popup != nullptr && popup->IsOpen();
    for (const auto& asked : _asked) {
      ::Check(asked->ends <= 1, "a quest ended twice");
      walkers::VisitorQuest* quest = asked->quest.get();
      if (quest == nullptr || popup == nullptr) continue;
      ::Check(!(popup->Quest() == quest && quest->HasEnded()), "the popup holds a quest that ended");
    }
    if (!open) ::Check(_modes.ActiveMode() == GamePlayMode::Normal, "the gameplay mode outlived the quest popup");
    if (open && popup->Quest() != nullptr)
      ::Check(_modes.ActiveMode() == GamePlayMode::VisitorQuestMode, "the popup guides a quest outside the quest mode");
    if (popup != nullptr && !open) ::Check(popup->Quest() == nullptr, "a closed popup holds a quest");
  }

 private:
  views::VisitorQuestPopup* Popup() const {
    const auto& made = _view.CreatedPopups();
    for (const auto& [key, ref] : made) {
      if (auto* popup = dynamic_cast<views::VisitorQuestPopup*>(ref.get())) return popup;
    }
    return nullptr;
  }

  // A new visitor asks and its balloon is tapped: the quest starts and asks for its popup.
  void Ask(int seconds) {
    auto asked = std::make_unique<Asked>();
    walkers::Walker& visitor = *_ground.visitors[_asked.size() % _ground.visitors.size()];
    buildings::TARNBuilding& target = *_ground.buildings[_asked.size() % _ground.buildings.size()];
    asked->quest = std::make_unique<walkers::VisitorQuest>(_ground.services.runner, _popups, visitor, target,
                                                           seconds, app::Currency("Cash", 10), _ground.balloonSpawner);
    Asked* a = asked.get();
    asked->ended = std::make_unique<host::EventSubscription<bool>>(asked->quest->QuestEndedEvent, [a](bool) { ++a->ends; });
    asked->quest->StartQuest();
    _asked.push_back(std::move(asked));
  }

  // Where a finger goes: a building's middle, the panel, the close button, or anywhere on the screen.
  host::Vector2 Point(FuzzBytes& in) {
    const uint8_t pick = in.Next();
    host::Vector2 at{static_cast<float>(in.Next()) * 1080.0f / 255.0f, static_cast<float>(in.Next()) * 1920.0f / 255.0f};
    switch (pick % 4) {
      case 0: {
        host::GameObject* collider = _ground.colliders[in.Next() % _ground.colliders.size()];
        const host::Vector3 screen = _ground.islandCamera->WorldToScreenPoint(collider->transform().position());
        at = {screen.x, screen.y};
        break;
      }
      case 1:
      case 2:
        if (views::VisitorQuestPopup* popup = Popup(); popup != nullptr && popup->IsOpen()) {
          const host::GameObject* target = pick % 4 == 1 ? popup->_timerFiller->gameObject().Parent()
                                                         : (popup->_closeButton ? &popup->_closeButton->gameObject() : nullptr);
          std::string problem;
          if (target != nullptr) {
            if (const auto point = host::PlayScriptRunner::ScreenPointOf(*target, problem)) at = *point;
          }
        }
        break;
      default: break;
    }
    _finger = at;
    return at;
  }
  // A move of up to 12 px on each axis, around the 10 px a press may move and stay a tap.
  static host::Vector2 Nudge(FuzzBytes& in) {
    return {static_cast<float>(in.Next() % 25) - 12.0f, static_cast<float>(in.Next() % 25) - 12.0f};
  }
  // The back key, as the game's back handler hands it to the top popup.
  void Back() {
    host::InputState::SetBackKeyDown(true);
    if (popups::Popup* top = _view.TopPopup()) top->OnBackButtonPressed();
    _ground.fx.Step();
    host::InputState::SetBackKeyDown(false);
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) _ground.fx.Step();
  }

  Ground& _ground;
  app::PopupManager& _popups;
  buildings::GameplayModeManager& _modes;
  popups::PopupManagerView& _view;
  std::vector<std::unique_ptr<Asked>> _asked;
  host::Vector2 _finger;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TheGround();
  host::LogCapture logs;
  World world;
  FuzzBytes in(data, size);
  for (int steps = 0; steps < 200 && !in.Empty(); ++steps) {
    world.Run(in);
    world.Check();
  }
  // What the popups told analytics is not kept from one run to the next.
  app::TelemetryRecorder::Default().Clear();
  return 0;
}
