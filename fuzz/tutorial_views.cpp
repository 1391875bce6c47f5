// Binds a test tutorial's view through the tutorial manager's view and drives arbitrary sequences:
// steps that show the dialog or not, the arrow, the tapping hand or the swipe on a UI target or on
// a sprite of the island, hide one of three HUD regions and switch island input off under one of
// two flag sets, or forget to give any of it back; targets destroyed and made again; the current
// island view switched (a player island, another island, none); popups that hide HUD regions
// requested and closed; XP earned so that a level-up waits on the HUD; the view's dialog manager
// starting and ending a dialog; blockers registered and unregistered; tutorials begun, finished,
// stopped and finished silently; the quit confirmation asked for and answered; frames. Two types
// share the view, so one tutorial's end may land while the next is already bound.
//
// The third type is the real road tutorial with its view, over park buildings of the shipped
// records on the island: buildings placed, moved and removed (freed at once), roads laid and
// taken up, and the employee lounge's placement test over arbitrary previews.
//
// After every step each view is bound exactly to the running tutorial of its types, a pointer
// shows only while no blocker is registered, and the road tutorial holds no building but one on
// the island. At the end, with every tutorial finished, no HUD hide request a view filed and no
// island input-disable request is still held.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/device/user.h"
#include "app/performance/performance_monitor.h"
#include "app/popups/generic_popup_request.h"
#include "app/profile/about_you_data.h"
#include "app/services/fps_limiter.h"
#include "app/tutorial/tutorial_intermediary.h"
#include "buildings/grid_tile_dependencies.h"
#include "buildings/grid_tile_factory.h"
#include "buildings/modules/helicopter_manager.h"
#include "buildings/tarn_building.h"
#include "device_environment.h"
#include "economy/state/game_state.h"
#include "economy/stats/game_stats.h"
#include "foundation/text/localization.h"
#include "habitats/breeding/breeding_manager.h"
#include "host/core/game_object.h"
#include "host/core/log.h"
#include "host/render/camera.h"
#include "host/render/sprite.h"
#include "host/testing/headless_host.h"
#include "host/ui/canvas.h"
#include "host/ui/rect_transform.h"
#include "island/cranes/crane_manager.h"
#include "island/expansions/expansion_requirement_manager.h"
#include "island/input/input_disable_request_handler.h"
#include "island/islands_manager.h"
#include "popups/generic_popup.h"
#include "popups/hud/hud_region_updater.h"
#include "popups/modal_background.h"
#include "popups/popup_manager_view.h"
#include "tutorials/build_road_tutorial.h"
#include "tutorials/dialogs/dialog_manager.h"
#include "tutorials/employee_lounge_range.h"
#include "tutorials/ports/event_director.h"
#include "tutorials/ports/interstitial_ads_manager.h"
#include "tutorials/tutorial_manager.h"
#include "views/hud/hud_level_views.h"
#include "views/hud/hud_view.h"
#include "views/island/camera_operator_view.h"
#include "views/island/island_view.h"
#include "views/tutorials/build_sequence_tutorial_views.h"
#include "views/tutorials/tutorial_manager_view.h"
#include "views/tutorials/tutorial_view.h"
// Doubles shared with the tests.
#include "../tests/app/popups/popup_test_support.h"
#include "../tests/island/support/island_tile_kit.h"
#include "../tests/popups/test_popup_model.h"
#include "../tests/support/shipped_services.h"

using fernwake::persistence::StorageDictionary;
namespace app = fernwake::app;
namespace foundation = fernwake::foundation;
namespace island = fernwake::island;
namespace popups = fernwake::popups;
namespace tutorials = fernwake::tutorials;
namespace views = fernwake::views;
namespace ui = fernwake::ui;
using foundation::TutorialType;

namespace {

// Echo is switched on before the message is logged, so the reason is printed even when logging was
// quiet until then. The abort is what the fuzzer records as a crash, together with the input that
// led to it.
[[noreturn]] void Fail(const std::string& what) {
  host::EngineLog::SetEcho(true);
  host::EngineLog::Error("tutorial_views: " + what);
  std::abort();
}

// An all-grass grid of 16 columns by 8 rows. The tile list must hold Size's 16 * 8 = 128 entries,
// and Cell() folds its byte into the same bounds, so a change of size has to be made in both. The
// one expansion is open from the start, with no scenery and no chest.
island::IslandSetup FuzzSetup() {
  island::IslandSetup::Fields f;
  f.Size = {16, 8};
  f.Tiles.assign(16 * 8, foundation::SurfaceType::Grass);
  island::IslandSetupExpansion open;
  open.Index = {0, 0};
  open.InitiallyUnlocked = true;
  open.SceneryItemCount = 0;
  open.HasExpansionChest = false;
  f.Expansions = {open};
  return island::IslandSetup(f);
}

// Satisfies the manager's services without keeping count: pushes and pops of the request have no
// effect, so an unbalanced pair goes unnoticed here.
class Ads final : public tutorials::IInterstitialAdsManager {
 public:
  void PushDisableInterstitialsRequest(const void*) override {}
  void PopDisableInterstitialsRequest(const void*) override {}
};

// Reports that no event is active, whatever type is asked for. The two host events exist because
// the interface returns them by reference; nothing in this harness raises them.
class Director final : public tutorials::IEventDirector {
 public:
  bool HasActiveEvent(foundation::EventType) const override { return false; }
  foundation::EventBase* GetActiveEvent(foundation::EventType, const Predicate&) const override { return nullptr; }
  host::Event<foundation::EventBase&>& EventAddedEvent() override { return added; }
  host::Event<foundation::EventBase&>& EventRemovedEvent() override { return removed; }
  host::Event<foundation::EventBase&> added, removed;
};

// Every lookup comes back null, so the real DialogManager runs without settings for any dialog
// key.
class NoDialogs final : public tutorials::IDialogSettingsSource {
 public:
  std::shared_ptr<const tutorials::DialogSettings> FindDialogSettings(std::string_view) const override {
    return nullptr;
  }
};

// Opens the base class's stop, silent finish and state change to the fuzz loop, and puts two
// switches in front of its decisions. canBegin starts false, so a fake stays idle until operation
// 0 picks it.
class Fake final : public tutorials::Tutorial {
 public:
  using Tutorial::Tutorial;
  // The switch can only hold a tutorial back. Once it is on, the base class's own conditions still
  // decide.
  bool CanBegin() override { return canBegin && Tutorial::CanBegin(); }
  bool CanQuit() const override { return canQuit; }
  void DoStop() { Stop(); }
  void DoSilentFinish() { SilentFinish(); }
  void Step(int32_t step) { StateChanged(step); }
  bool canBegin = false;
  bool canQuit = true;
};

// Differs from OtherIsland by its interface: this one is an IIslandView, the other merely an
// IBaseIslandView, so code that tells the two apart meets both. World points pass through
// unchanged as screen points, and there is no camera to be had.
class PlayerIsland final : public ui::IIslandView {
 public:
  host::Vector3 WorldToScreenPoint(host::Vector3 world) const override { return world; }
  host::Camera* IslandCamera() const override { return nullptr; }
  ui::IBuildingBuilderView* GetBuildingBuilderView() override { return nullptr; }
};
class OtherIsland final : public ui::IBaseIslandView {
 public:
  host::Vector3 WorldToScreenPoint(host::Vector3 world) const override { return world; }
  host::Camera* IslandCamera() const override { return nullptr; }
};
// A plain holder: setting current does not tell anyone. Whoever switches islands assigns current
// first and raises changed after, so that a listener asking for CurrentIslandView() sees the
// island it was just told about.
class IslandsView final : public ui::IIslandsManagerView {
 public:
  bool IsLoading() const override { return false; }
  void DisableCurrentIslandPointerInput() override {}
  ui::IBaseIslandView* CurrentIslandView() const override { return current; }
  host::Event<ui::IBaseIslandView*>& IslandChangedEvent() override { return changed; }
  ui::IBaseIslandView* current = nullptr;
  host::Event<ui::IBaseIslandView*> changed;
};

// What the next Show does; the fuzz input rewrites it between steps.
struct Plan {
  uint8_t pointer = 0;  // 0 none, 1 arrow, 2 tapping hand, 3 swipe
  bool onIsland = false;
  bool dialog = true;
  // An index into PlanView::hud, with -1 for no request. It must stay below 3, because Show()
  // indexes the array without a check; operation 4 yields -1 to 2.
  int hud = 0;    // -1 none, else which of the three requests
  // An index into PlanView::input under the same rule: operation 4 yields -1 to 1 for the two
  // entries.
  int input = 0;  // -1 none, else which of the two requests
};

// A view that shows what the plan says and never gives a request back itself.
class PlanView final : public views::TutorialView<Fake> {
 public:
  // Two requests that each hide a single region, by bit 2 and bit 5, and one that hides them all.
  // They live as long as the view, so FinishEverything() can ask the region updater about each of
  // them after the tutorials have ended.
  app::HUDRegionHideRequest hud[3] = {
      {app::HUDRegionHideRequestSource::Tutorial, app::HUDRegionFlags(uint64_t{1} << 2)},
      {app::HUDRegionHideRequestSource::Tutorial, app::HUDRegionFlags(uint64_t{1} << 5)},
      {app::HUDRegionHideRequestSource::Tutorial, app::HUDRegionFlags::All}};
  app::InputDisableRequest input[2] = {
      {app::InputDisableRequestSource::Tutorial, app::InputHandlerFlags::Island},
      {app::InputDisableRequestSource::Tutorial, app::InputHandlerFlags::IslandAndWorldMap}};
  Plan plan;
  // The targets are held by Ref because DropTargets() destroys them behind the view's back. A Ref
  // to a destroyed object tests false, which is how MakeTargets() knows what to make again.
  host::Ref<host::RectTransform> uiTarget;
  host::Ref<host::RectTransform> uiSecond;
  host::Ref<host::GameObject> worldTarget;
  // Set once by Run and then left alone. Operation 7 switches what the islands manager's view
  // reports, not this pointer, so a pointer can be asked to show on this island while another
  // island, or none, is current.
  views::BaseIslandView* island = nullptr;
  std::shared_ptr<const host::Sprite> sprite = host::Sprite::Create(nullptr, {0, 0, 256, 192}, {0.5f, 0});

  // Lets operation 4 put a new plan into effect at once instead of waiting for the tutorial's next
  // step. It may be called while no tutorial is bound.
  void Redraw() { UpdateTutorialVisibility(); }
  bool Holds(const app::HUDRegionHideRequest& request) const {
    return ActiveHudRegionRequest() != nullptr && *ActiveHudRegionRequest() == request;
  }

 protected:
  // Reads the plan afresh on each call and asks for what it says, without first hiding what an
  // earlier call showed. Taking that back is left to the base class and the manager's view, which
  // is the behaviour under test.
  void Show() override {
    if (plan.dialog) {
      if (views::TutorialDialog* dialog = Dialog()) {
        dialog->Show(foundation::Localization::Literal("Step"), views::AdvisorPositionType::Right, false, true, false,
                     true, nullptr, foundation::Localization::Literal("Advisor"));
      }
    }
    // The target may have been destroyed by now. Null is then passed on, as uiTarget.get() and
    // uiSecond.get() do for the UI targets, so the pointers also get asked to show on nothing.
    host::Transform* world = worldTarget ? &worldTarget->transform() : nullptr;
    switch (plan.pointer) {
      case 1:
        if (auto* arrow = ArrowPointer()) {
          if (plan.onIsland) arrow->ShowOnIsland(this, island, world, sprite, 0, std::nullopt, true, true, false, nullptr, false);
          else arrow->Show(this, uiTarget.get(), 0, std::nullopt, true, true, false, nullptr, false);
        }
        break;
      case 2:
        if (auto* hand = TappingPointer()) {
          using Mode = views::TutorialTappingPointer::TappingAnimationMode;
          if (plan.onIsland) {
            hand->ShowOnIsland(this, island, world, sprite, 0, std::nullopt, true, true, false, nullptr, false,
                               Mode::TapAndHold);
          } else {
            hand->Show(this, uiTarget.get(), 0, std::nullopt, true, true, false, nullptr, false, Mode::SingleTap);
          }
        }
        break;
      case 3:
        if (auto* swipe = SwipingPointer()) {
          // Both swipes start at uiSecond; onIsland chooses whether they end at the sprite on the
          // island or at the UI target.
          if (plan.onIsland) swipe->ShowUIToWorld(this, island, uiSecond.get(), world, sprite, 0, std::nullopt, 1.0f, 0.5f);
          else swipe->ShowUIToUI(this, uiSecond.get(), uiTarget.get(), 0, std::nullopt, 1.0f, 0.5f);
        }
        break;
      default: break;
    }
    // The second argument borrows the low bit of the pointer kind: true with the arrow (1) and the
    // swipe (3), false with no pointer (0) and the hand (2). Both values get tried without
    // spending another input bit.
    if (plan.hud >= 0) HideHudRegion(hud[plan.hud], (plan.pointer & 1) != 0);
    if (plan.input >= 0) RequestDisableInput(input[plan.input]);
  }
};

// The order matters: the first kCount entries belong to the fakes and share their index with
// Run::fakes, while kTypes[2] is the road tutorial's.
constexpr TutorialType kTypes[] = {TutorialType::BuildHabitatIntroduction, TutorialType::BuildFirstHabitat,
                                   TutorialType::BuildHabitatRoad};
// The fakes; the last type is the road tutorial.
constexpr size_t kCount = 2;
// Park buildings of the shipped balance: a decoration, a facility, a lounge (each wants a road).
constexpr const char* kBuildingKeys[] = {"parkBench", "burgerStand", "staffLounge"};

// What is made once and kept for every input the process runs, such as the host and the shipped
// services. Changes made to the services' game state carry over to the next input, so anything
// that must start fresh belongs in Run. The host is declared first because the services are built
// on a running one.
struct World {
  World() : services(fernwake::testing::ShippedRoutines::OnEngine, "FUZZ") {}
  host::HeadlessHost host{0.1f};
  fernwake::testing::ShippedGameServices services;
  app::PerformanceMonitorProperties monitorProperties{20.0f, 5, 60};
  app::PerformanceMonitor monitor{monitorProperties};
  island::IslandSetup setup = FuzzSetup();
};

// Everything that starts anew with each input. Members are built in the order they are declared,
// not in the order of the constructor's list, so a member has to stand below the ones it is built
// from: dialogManager, for example, below popupManager, intermediary, aboutYou and dialogs.
struct Run {
  explicit Run(World& w)
      : world(w),
        s(w.services),
        cranes(StorageDictionary{}, s.timing, s.popups, s.steps, s.abTests, s.properties, s.store),
        requirements(StorageDictionary{}, s.properties.ExpansionRequirementProperties()),
        aboutYou(StorageDictionary{}, s.steps, user),
        dialogManager(popupManager, intermediary, aboutYou, dialogs),
        breeding(StorageDictionary{}, s.properties.BreedingManagerProperties(), s.gameState, s.stats, nullptr, s.timing,
                 s.properties.GoldCostBucketsProperties(), s.properties.AllAnimalProperties(), s.runner, nullptr) {
    // The limiter's state is static and would outlive the run, so it is cleared here and again in
    // the destructor.
    app::FPSLimiter::ResetForTesting();
    island::IslandServices islandServices{s.properties, kit, s.gameState, s.stats, cranes, requirements,
                                          s.steps, s.popups, s.timing, s.runner, nullptr, nullptr, nullptr, {}, {}};
    islandServices.makeBuildingBuilder = [](island::Island& i) {
      return std::make_unique<island::testing::KitBuilder>(i);
    };
    // A constant instead of real chance, so that the same input takes the same path when it is
    // replayed.
    islandServices.random = [] { return 0.5f; };
    islands = std::make_unique<island::IslandsManager>(root.GetStorageDict(island::IslandsManager::StorageKey), root,
                                                       std::vector<const island::IslandSetup*>{&world.setup},
                                                       islandServices, world.monitor);
    // The popup model, the modal background with its camera and the template list are filled in
    // before popupView.Initialize(), which is handed or finds them there.
    popupModel.Manager = &popupManager;
    popupModel.GameTiming = &s.timing;
    uiCamera.depth = 1;
    popupView._modalBackground = &background;
    background._canvas->worldCamera = &uiCamera;
    // The generic popup is the one template: it serves the requests of operation 8 and the
    // confirmation that operation 14 answers.
    popupView._popupTemplates = {popups::GenericPopup::Template()};
    popupView.Initialize(popupManager, popupModel, popups::PopupViewModel(&uiCamera, &hudRegionUpdater, nullptr));
    hudView._levelView = &levelView;
    levelView.Initialize(s.gameState, s.properties, popupManager, popupModel);

    islandCamera.orthographicSize = 8;
    // Ten units in front of the island plane and close to the sprite that MakeTargets() puts at
    // (5, 1, 0), which lies two units to the right of the camera's centre and one below.
    islandCamera.gameObject().transform().SetPosition({3, 2, -10});
    cameraOperator.SetCameraToOperate(&islandCamera);
    islandView._islandCameraOperatorView = &cameraOperator;
    view.island = &islandView;
    // All bits set, so all three targets exist before the first tutorial can show anything.
    MakeTargets(0xff);
    islandsView.current = &playerIsland;

    // The dependencies are kept on the heap and outlive the factory and every building made with
    // them; the destructor takes them down in that order. Popups asked for by buildings go to the
    // services' popup manager, not to the one popupView shows.
    tileDependencies = std::make_unique<fernwake::buildings::GridTileDependencies>(
        fernwake::buildings::GridTileDependencies{
            .PopupManager = s.popups,
            .RoutineRunner = s.runner,
            .GameState = s.gameState,
            .GameStats = s.stats,
            .Timing = s.timing,
            .CraneManager = cranes,
            .HelicopterManager = helicopters,
            .GameEventSequenceManager = s.steps,
            .GoldCostBucketsProperties = s.properties.GoldCostBucketsProperties(),
            .TutorialIntermediary = &intermediary});
    parkFactory = std::make_unique<fernwake::buildings::GridTileFactory>(*tileDependencies);
    roadsButton = &host::RectTransform::Ensure(host::GameObject::Create("RoadsButton", &canvasObject));
    roadsButton->SetSizeDelta({100, 100});
    hudView._roadsButtonMaskTransform = roadsButton;

    tutorials::TutorialCatalogue catalogue;
    for (size_t i = 0; i < kCount; ++i) {
      // The manager owns the tutorial; fakes[i] merely remembers it. The index is captured by
      // value, since the loop is over when the maker is called. The fuzz loop uses the fakes
      // without a null check, so the manager must have called the makers by the end of its
      // constructor.
      catalogue.push_back({kTypes[i], [this, i](const tutorials::TutorialArguments& arguments) {
                             auto made = std::make_unique<Fake>(arguments);
                             fakes[i] = made.get();
                             return made;
                           }});
      // The first two share the view.
      managerView._tutorialViews[kTypes[i]] = &view;
    }
    catalogue.push_back({kTypes[2], [this](const tutorials::TutorialArguments& arguments) {
                           auto made = std::make_unique<tutorials::BuildRoadTutorial>(arguments);
                           // The same arrangement as for the fakes: a borrowed pointer that the
                           // first Check() already dereferences.
                           road = made.get();
                           return made;
                         }});
    managerView._tutorialViews[kTypes[2]] = &roadView;
    tutorials::TutorialManagerServices managerServices{s.properties.FeatureFlagProperties(), ads, *islands, popupManager,
                                                       s.stats, s.gameState, dialogManager, breeding, director};
    manager = std::make_unique<tutorials::TutorialManager>(node, managerServices, catalogue);
    intermediary.SetTutorialManager(&manager->Intermediary());
    // Comes after the _tutorialViews entries above and after the manager exists. The region
    // updater passed here is the one the popups got, so tutorials and popups hide HUD regions
    // through the same object.
    managerView.Initialize(*manager, {.tutorialCharacter = nullptr,
                                      .uiCamera = nullptr,
                                      .popupManagerView = &popupView,
                                      .islandsManagerView = &islandsView,
                                      .hudRegionUpdater = &hudRegionUpdater,
                                      .hudView = &hudView,
                                      .inputDisableRequestHandler = &inputHandler,
                                      .aboutYouData = &aboutYou,
                                      .dialogManager = &fakeDialogs});
  }
  // The scene objects are held as references, which free nothing, so each has to be destroyed by
  // hand or it would stay in the host for the next input. The views go before the manager because
  // they may still be bound to its tutorials.
  ~Run() {
    // The targets first: the view that names them goes next.
    DropTargets(0xff);
    host::DestroyNow(managerView.gameObject());
    host::DestroyNow(view.gameObject());
    host::DestroyNow(roadView.gameObject());
    for (host::GameObject* o : {&hudView.gameObject(), &inputHandler.gameObject(), &canvasObject, &popupsObject,
                                &uiCamera.gameObject(), &islandCamera.gameObject(), &cameraOperator.gameObject(),
                                &islandView.gameObject()}) {
      host::DestroyNow(*o);
    }
    // The intermediary holds a pointer into the manager, so it is cleared before the manager is
    // freed.
    intermediary.SetTutorialManager(nullptr);
    manager.reset();
    // The park buildings hold the tile dependencies: they go with the islands, before them.
    islands.reset();
    // The factory was built on *tileDependencies and has to go before it.
    parkFactory.reset();
    tileDependencies.reset();
    app::FPSLimiter::ResetForTesting();
  }

  island::Island* Current() const { return islands->CurrentIsland(); }
  // The island's park buildings, in its order.
  std::vector<fernwake::buildings::TARNBuilding*> ParkBuildings() const {
    // Collected afresh on each call, so no list outlives a removal. The cast leaves out any
    // building that is not a park building.
    std::vector<fernwake::buildings::TARNBuilding*> found;
    island::Island* current = Current();
    if (current == nullptr) return found;
    for (int32_t i = 0; i < current->BuildingCount(); ++i) {
      if (auto* building = dynamic_cast<fernwake::buildings::TARNBuilding*>(current->GetBuilding(i)))
        found.push_back(building);
    }
    return found;
  }
  // The low four bits give the column and the next three the row; the top bit is dropped. For 0x9A
  // that is column 10 and row 9 % 8 = 1.
  static foundation::GridIndex Cell(uint8_t arg) { return foundation::GridIndex(arg % 16, (arg >> 4) % 8); }
  const app::TARNBuildingProperties* ParkRecord(uint8_t arg) const {
    // The byte wraps around the three keys, so 2 is the lounge, and so is 0x80, as 128 % 3 = 2.
    // Callers test the record for null before using it.
    return s.properties.BuildingPropertiesList().GetBuildingProperties(kBuildingKeys[arg % std::size(kBuildingKeys)]);
  }
  // The whole of kind picks the record and its top bit doubles as PlaceBuilding's last argument:
  // 0x81 gives a park bench (129 % 3 = 0) with that argument true. The building is made from an
  // empty dictionary, so it carries no saved state.
  void PlaceParkBuilding(uint8_t kind, uint8_t at) {
    island::Island* current = Current();
    const app::TARNBuildingProperties* record = ParkRecord(kind);
    if (current == nullptr || record == nullptr) return;
    std::unique_ptr<island::IslandBuilding> building = parkFactory->DeserializeBuilding(
        StorageDictionary{}, *record, Cell(at), foundation::BuildingObtainSource::ShopPurchase);
    if (!building) return;
    // A refused building stays here and goes at once.
    current->PlaceBuilding(building, Cell(at), (kind & 0x80) != 0);
  }
  void RemoveParkBuilding(uint8_t which) {
    std::vector<fernwake::buildings::TARNBuilding*> park = ParkBuildings();
    if (park.empty()) return;
    // Freed at once: whatever still held it would read a freed building.
    std::unique_ptr<island::GridTile> taken = Current()->TakeGridTile(*park[which % park.size()]);
  }
  // The top bit of which is the last argument of MoveBuilding and also counts towards the choice:
  // with three buildings, 0x85 moves the second one (133 % 3 = 1) with the argument true. The
  // target cell may be taken; the island decides.
  void MoveParkBuilding(uint8_t which, uint8_t to) {
    std::vector<fernwake::buildings::TARNBuilding*> park = ParkBuildings();
    if (park.empty()) return;
    Current()->MoveBuilding(*park[which % park.size()], Cell(to), (which & 0x80) != 0);
  }
  // Works as a switch: a cell under a road loses that road, any other cell is offered a new one.
  void EditRoad(uint8_t at) {
    island::Island* current = Current();
    if (current == nullptr) return;
    for (island::IGridObject* object : current->Roads()) {
      if (object->Area().IsOverlapping(Cell(at))) {
        if (island::GridTile* tile = object->AsGridTile()) {
          std::unique_ptr<island::GridTile> taken = current->TakeGridTile(*tile);
        }
        // Leaves as soon as a road is matched. Going on would walk the island's roads after one of
        // them was freed, and would then lay a new road on the cell just cleared.
        return;
      }
    }
    if (const app::RoadProperties* path = s.properties.BuildingPropertiesList().GetRoadProperties(foundation::RoadType::Path))
      current->PlaceRoad(*path, Cell(at));
  }
  // A preview of the lounge (or, for odd values, of another record) anywhere, also far off the grid.
  void TestLoungePlacement(uint8_t arg, uint8_t next) {
    // Even values test the lounge (key 2), odd ones the burger stand (key 1).
    const app::TARNBuildingProperties* record = ParkRecord(arg & 1 ? 1 : 2);
    if (record == nullptr) return;
    // The signed byte times three puts the column anywhere from -384 to 381, and the row reaches
    // 15 on a grid of 8. Each side is 1 to 4 cells long. For next = 0xFE the preview starts at
    // column -6 and is 3 by 4.
    const foundation::GridArea preview(foundation::GridIndex(static_cast<int8_t>(next) * 3, arg % 16),
                                       foundation::GridSize(1 + (next & 3), 1 + ((next >> 2) & 3)));
    loungeCheck.CanPlace(*record, preview, Current());
    // The check object lives for the whole run, so whatever it keeps from one preview meets the
    // next one unless this bit resets it.
    if (arg & 0x80) loungeCheck.ResetRange();
  }

  // Bit 0: the UI target, bit 1: the second UI target, bit 2: the island's sprite.
  void MakeTargets(uint8_t which) {
    // Makes just the targets that are both asked for and missing; one that is still alive keeps
    // its object and place.
    if ((which & 1) && !view.uiTarget) {
      view.uiTarget = &host::RectTransform::Ensure(host::GameObject::Create("Target", &canvasObject));
      view.uiTarget->SetSizeDelta({120, 80});
      view.uiTarget->SetAnchoredPosition({200, 300});
    }
    if ((which & 2) && !view.uiSecond) {
      view.uiSecond = &host::RectTransform::Ensure(host::GameObject::Create("From", &canvasObject));
      view.uiSecond->SetSizeDelta({40, 40});
    }
    if ((which & 4) && !view.worldTarget) {
      view.worldTarget = &host::GameObject::Create("Habitat");
      view.worldTarget->transform().SetPosition({5, 1, 0});
    }
  }
  // Destroys at once, possibly while a pointer is showing on the target. The Refs need no
  // clearing, and a bit for a target that is already gone does nothing.
  void DropTargets(uint8_t which) {
    if ((which & 1) && view.uiTarget) host::DestroyNow(view.uiTarget->gameObject());
    if ((which & 2) && view.uiSecond) host::DestroyNow(view.uiSecond->gameObject());
    if ((which & 4) && view.worldTarget) host::DestroyNow(*view.worldTarget);
  }

  // PlanView serves the fakes' types alone, so while the road tutorial runs the expected binding
  // is none.
  tutorials::Tutorial* ViewedRunning() const {
    tutorials::Tutorial* active = manager->ActiveTutorial();
    if (active == nullptr) return nullptr;
    return active->TutorialType() == kTypes[2] ? nullptr : active;
  }

  void Check() const {
    if (view.BoundTutorial() != ViewedRunning()) Fail("the view is not bound to the running tutorial of its types");
    tutorials::Tutorial* active = manager->ActiveTutorial();
    tutorials::Tutorial* roadRunning = active != nullptr && active == road ? active : nullptr;
    if (roadView.BoundTutorial() != roadRunning) Fail("the road view is not bound to the running road tutorial");
    // The address is compared, not followed: after a removal it could point to a freed building,
    // and reading through it would crash here before the check could say why.
    if (road->Building() != nullptr) {
      bool onIsland = false;
      for (fernwake::buildings::TARNBuilding* building : ParkBuildings()) onIsland |= building == road->Building();
      if (!onIsland) Fail("the road tutorial holds a building that is not on the island");
    }
    if (blockers > 0) {
      for (const views::TutorialPointer* pointer : std::initializer_list<const views::TutorialPointer*>{
               managerView.ArrowPointer(), managerView.TappingPointer(), managerView.SwipingPointer()}) {
        if (pointer->IsVisible()) Fail("a pointer shows while a blocker is registered");
      }
    }
  }

  void FinishEverything() {
    // Finishing one tutorial can let the next begin, as canBegin stays on once set, hence the
    // repeated rounds. The limit of eight keeps tutorials that keep starting from looping forever.
    for (int guard = 0; guard < 8 && manager->HasActiveTutorial(); ++guard) {
      for (Fake* fake : fakes) {
        if (fake != nullptr && fake->IsRunning()) fake->Finish();
      }
      if (road->IsRunning()) road->Finish();
    }
    // A few frames for whatever is given back over time rather than at the moment a tutorial
    // finishes.
    world.host.Step(3);
    // Asks about the view's own three requests instead of demanding that nothing is hidden,
    // because popups still open may rightly hold theirs.
    for (const app::HUDRegionHideRequest& request : view.hud) {
      if (hudRegionUpdater.IsActive(request)) Fail("a HUD hide request of the view is still held");
    }
    if (roadView.ActiveHudRegionRequest() != nullptr) Fail("the road view still hides HUD regions");
    // Stricter than the HUD test: no request may be open at all, whoever filed it.
    if (!inputHandler.OpenRequests().empty()) Fail("an island input-disable request is still held");
  }

  World& world;
  fernwake::testing::ShippedGameServices& s;
  island::CraneManager cranes;
  island::ExpansionRequirementManager requirements;
  island::testing::KitFactory kit;
  StorageDictionary root;
  std::unique_ptr<island::IslandsManager> islands;
  app::User user{StorageDictionary{}};
  app::AboutYouData aboutYou;
  app::TutorialIntermediary intermediary{StorageDictionary{}};
  app::DialogIntermediary popupDialogs;
  // Separate from s.popups, which the cranes, islands and buildings use. The tutorials, the
  // dialogs, the level view and popupView share this one, and operations 8, 9 and 14 act on it.
  app::PopupManager popupManager{popupDialogs};
  NoDialogs dialogs;
  tutorials::DialogManager dialogManager;
  fernwake::habitats::BreedingManager breeding;
  Ads ads;
  Director director;
  StorageDictionary node;
  Fake* fakes[kCount] = {};
  tutorials::BuildRoadTutorial* road = nullptr;
  fernwake::buildings::HelicopterManager helicopters{StorageDictionary{}, s.timing};
  std::unique_ptr<fernwake::buildings::GridTileDependencies> tileDependencies;
  std::unique_ptr<fernwake::buildings::GridTileFactory> parkFactory;
  tutorials::EmployeeLoungeRangeCheck loungeCheck{ParkRecord(2)};
  std::unique_ptr<tutorials::TutorialManager> manager;

  // The scene.
  app::testing::FakeDialogManager fakeDialogs;
  popups::testing::TestPopupModel popupModel;
  // From here on, members are references to objects that the host owns. Their initialisers run in
  // order before the constructor's body, so a parent such as canvasObject has to stand above its
  // children.
  host::Camera& uiCamera = host::GameObject::Create("UICamera").Add<host::Camera>();
  host::GameObject& canvasObject = host::GameObject::Create("Canvas");
  host::Canvas& canvas = canvasObject.Add<host::Canvas>();
  popups::HUDRegionUpdater& hudRegionUpdater = canvasObject.Add<popups::HUDRegionUpdater>();
  host::GameObject& popupsObject = host::GameObject::Create("Popups");
  popups::PopupManagerView& popupView = popupsObject.Add<popups::PopupManagerView>();
  popups::ModalBackground& background = host::Instantiate(popups::ModalBackground::SceneTemplate(), &popupsObject);
  views::HUDView& hudView = host::GameObject::Create("HUD").Add<views::HUDView>();
  // Made in a lambda so that the object has its RectTransform before the level view is added to
  // it.
  views::HUDLevelView& levelView = [this]() -> views::HUDLevelView& {
    host::GameObject& o = host::GameObject::Create("Level", &canvasObject);
    host::RectTransform::Ensure(o);
    return o.Add<views::HUDLevelView>();
  }();
  island::InputDisableRequestHandler& inputHandler =
      host::GameObject::Create("InputDisable").Add<island::InputDisableRequestHandler>();
  host::Camera& islandCamera = host::GameObject::Create("IslandCamera").Add<host::Camera>();
  views::IslandCameraOperatorView& cameraOperator =
      host::GameObject::Create("CameraOperator").Add<views::IslandCameraOperatorView>();
  views::BaseIslandView& islandView = host::GameObject::Create("Island").Add<views::BaseIslandView>();
  PlayerIsland playerIsland;
  OtherIsland otherIsland;
  IslandsView islandsView;
  views::TutorialManagerView& managerView = views::TutorialManagerView::Build(canvasObject, &canvas);
  PlanView& view = host::GameObject::Create("PlanView").Add<PlanView>();
  views::BuildRoadTutorialView& roadView = host::GameObject::Create("RoadView").Add<views::BuildRoadTutorialView>();
  host::Ref<host::RectTransform> roadsButton;
  // Kept so that operation 9 can close any popup, not just the top one. Operation 14 closes popups
  // without removing them here, so a request may be closed a second time later.
  std::vector<std::shared_ptr<app::PopupRequest>> requests;
  // The number of tokens registered right now, kept apart from the manager's own bookkeeping so
  // that Check() has something independent to compare with.
  int blockers = 0;
  // Each element's address is the blocker's identity; its value is 1 while registered, else 0.
  int blockerTokens[4] = {};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fernwake::fuzzing::SetUpDeviceEnvironment();
  // Created on the first input and deliberately not deleted, so nothing is torn down at process
  // exit.
  static World* world = new World();
  Run run(*world);
  run.Check();
  // Each step takes two bytes. Operations 16, 18 and 20 also read the byte after them without
  // consuming it, so it serves again as the next step's operation. With 16, 1, 37 a burger stand
  // goes to column 5, row 2, and 37 % 21 = 16 then makes the next step a placement too, if another
  // byte follows.
  for (size_t at = 0; at + 1 < size; at += 2) {
    // The divisor is the number of cases below. A new operation needs both changed, and that
    // shifts the meaning of saved inputs.
    const uint8_t op = data[at] % 21;
    const uint8_t arg = data[at + 1];
    // The low bit of the argument picks the fake and is also part of what the operation itself
    // reads. The fake need not be running, so steps and finishes reach idle tutorials as well.
    Fake* fake = run.fakes[arg % kCount];
    switch (op) {
      case 0:  // a tutorial may begin
        // Stays on for the rest of the input, so the manager may begin this fake again later
        // without another operation 0.
        fake->canBegin = true;
        run.manager->TryStartTutorial();
        break;
      case 1: fake->Step(arg >> 2); break;
      case 2: fake->Finish(); break;
      case 3:
        if (arg & 0x80) fake->DoStop();
        else fake->DoSilentFinish();
        break;
      case 4:  // what the next show does
        // For arg = 0x5D: pointer 1 is the arrow, bits 2 and 3 put it on the island and show the
        // dialog, 5 % 4 - 1 = 0 is the first HUD request and 1 % 3 - 1 = 0 the first input
        // request. The top two bits give no input request for both 0 and 3.
        run.view.plan = Plan{static_cast<uint8_t>(arg & 3), (arg & 4) != 0, (arg & 8) != 0,
                             static_cast<int>((arg >> 4) % 4) - 1, static_cast<int>((arg >> 6) % 3) - 1};
        run.view.Redraw();
        break;
      case 5: run.DropTargets(arg); break;
      case 6: run.MakeTargets(arg); break;
      case 7: {
        ui::IBaseIslandView* next = arg % 3 == 0 ? static_cast<ui::IBaseIslandView*>(&run.playerIsland)
                                    : arg % 3 == 1 ? static_cast<ui::IBaseIslandView*>(&run.otherIsland)
                                                   : nullptr;
        // Assigned before the event is raised, so that listeners reading the view find the new
        // island, or none.
        run.islandsView.current = next;
        run.islandsView.changed.Raise(next);
        break;
      }
      case 8: {
        auto request = std::make_shared<app::GenericPopupRequest>("fuzz_popup", (arg & 1) != 0);
        request->SetTexts(foundation::Localization::Literal("Popup"), nullptr, nullptr, nullptr);
        run.requests.push_back(request);
        run.popupManager.RequestSinglePopup(request);
        break;
      }
      case 9:
        if (!run.requests.empty()) {
          const size_t which = arg % run.requests.size();
          run.popupManager.ClosePopup(run.requests[which], (arg & 0x80) != 0);
          // Dropped from the list after the close, which still needs the element.
          run.requests.erase(run.requests.begin() + static_cast<std::ptrdiff_t>(which));
        }
        break;
      case 10:  // XP: enough for a level-up to wait on the HUD, or a trickle
        run.s.gameState.EarnCurrencies(app::Currency("XP", arg), foundation::CurrenciesEarnedReason::CheatMenu);
        break;
      case 11:
        // The state is set before either event is raised, because a listener will look at it. One
        // bit picks the state and the other the event, so an event may also arrive with nothing
        // changed.
        run.fakeDialogs.Active = (arg & 1) != 0;
        if (arg & 2) run.fakeDialogs.Changed.Raise();
        else run.fakeDialogs.Updated.Raise();
        break;
      case 12: {
        fernwake::persistence::ITutorialManagerView& port = run.managerView;
        int& token = run.blockerTokens[arg % 4];
        if (arg & 0x80) {
          port.RegisterBlocker(&token);
          // Counts a token once however often it is registered, and the branch below counts it off
          // once. The arguments 0x81, 0x81, 0x01 all name token 1 and leave the count at 1, 1 and
          // 0, so the view is held to the same rule: one unregister undoes repeated registers.
          if (token == 0) ++run.blockers;
          token = 1;
        } else {
          port.UnregisterBlocker(&token);
          if (token == 1) --run.blockers;
          token = 0;
        }
        break;
      }
      case 13:
        // The fake picked may not be the one that is running, so the click can also meet a
        // tutorial whose answer was set earlier, or no tutorial at all.
        fake->canQuit = (arg & 1) != 0;
        run.managerView.OnQuitTutorialClicked();
        break;
      case 14: {
        // Answer the quit confirmation at the top, if one is open.
        auto top = std::dynamic_pointer_cast<app::GenericPopupRequest>(run.popupManager.TopPopupRequest());
        // Null when no popup is open or when the top one is of another type. A popup from
        // operation 8 passes the cast too, which is why the button and its action are tested
        // before use.
        if (top == nullptr) break;
        // The action runs before the close and may itself finish a tutorial or change the popups;
        // the shared pointer keeps the request alive until it has been closed.
        if ((arg & 1) && top->GreenButton && top->GreenButton->GetAction()) top->GreenButton->GetAction()();
        run.popupManager.ClosePopup(top, (arg & 2) != 0);
        break;
      }
      case 15: world->host.Step(1 + arg % 8); break;
      case 16:
        // Without a third byte the operation does nothing, but the check after the switch still
        // runs.
        if (at + 2 < size) run.PlaceParkBuilding(arg, data[at + 2]);
        break;
      case 17: run.RemoveParkBuilding(arg); break;
      case 18:
        if (at + 2 < size) run.MoveParkBuilding(arg, data[at + 2]);
        break;
      case 19: run.EditRoad(arg); break;
      case 20:
        if (at + 2 < size) run.TestLoungePlacement(arg, data[at + 2]);
        break;
    }
    run.Check();
  }
  // Runs while the scene is still whole. Run's destructor would destroy the views and the
  // handlers, and with them the requests this looks for.
  run.FinishEverything();
  return 0;
}
