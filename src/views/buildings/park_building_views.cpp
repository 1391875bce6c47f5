#include "views/buildings/park_building_views.h"

#include <type_traits>
#include <typeinfo>

#include "buildings/employee_lounge_building.h"
#include "buildings/facility_building.h"
#include "buildings/trash_can_building.h"
#include "host/core/game_object.h"
#include "host/input/colliders2d.h"
#include "ui/plings/pling_manager.h"
#include "views/habitats/habitat_building_view.h"

namespace fernwake::views {

// ---- the levelled kinds ----

void FacilityBuildingView::Initialize(island::IGridObject& gridObject, const IGridObjectViewDependencies& dependencies) {
  TARNBuildingView::Initialize(gridObject, dependencies);
  if (auto* facility = dynamic_cast<buildings::FacilityBuilding*>(&gridObject)) InitializeUpgradeView(facility->UpgradeModule());
}

void EmployeeLoungeBuildingView::Initialize(island::IGridObject& gridObject,
                                            const IGridObjectViewDependencies& dependencies) {
  TARNBuildingView::Initialize(gridObject, dependencies);
  if (auto* lounge = dynamic_cast<buildings::EmployeeLoungeBuilding*>(&gridObject)) InitializeUpgradeView(lounge->UpgradeModule());
}

void TrashCanBuildingView::Initialize(island::IGridObject& gridObject, const IGridObjectViewDependencies& dependencies) {
  TARNBuildingView::Initialize(gridObject, dependencies);
  if (auto* can = dynamic_cast<buildings::TrashCanBuilding*>(&gridObject)) InitializeUpgradeView(can->UpgradeModule());
}

// ---- breeding center ----

void BreedingCenterBuildingView::Initialize(island::IGridObject& gridObject,
                                            const IGridObjectViewDependencies& dependencies) {
  _breedingCenter = dynamic_cast<buildings::BreedingCenterBuilding*>(&gridObject);
  TARNBuildingView::Initialize(gridObject, dependencies);
}

void BreedingCenterBuildingView::UpdatePins(bool hasFinishedBreedingSlots, bool hasBreedingOptions) {
  GridTileIconManager* icons = IconManager();
  if (icons == nullptr) return;
  icons->RemoveIcon(GridTileIconType::BreedingReady);
  icons->RemoveIcon(GridTileIconType::BreedingAvailable);
  if (Building() == nullptr || Building()->State() != buildings::BuildingState::Normal) return;
  GridTileIconType type = GridTileIconType::None;
  if (hasFinishedBreedingSlots) {
    type = GridTileIconType::BreedingReady;
  } else if (hasBreedingOptions) {
    type = GridTileIconType::BreedingAvailable;
  }
  if (type == GridTileIconType::None) return;
  if (auto* pin = icons->SetIcon<ButtonGridTileIcon>(type, island::GamePlayMode::Normal)) {
    pin->SetOnClicked([self = host::Ref<BreedingCenterBuildingView>(this)] {
      BreedingCenterBuildingView* view = self.get();
      if (view != nullptr && view->Building() != nullptr && view->_breedingCenter != nullptr) {
        view->_breedingCenter->OnBreedingPinPressed();
      }
    });
  }
}

// ---- movie theatre ----

void MovieTheaterBuildingView::Initialize(island::IGridObject& gridObject,
                                          const IGridObjectViewDependencies& dependencies) {
  TARNBuildingView::Initialize(gridObject, dependencies);
  _theater = dynamic_cast<buildings::MovieTheaterBuilding*>(&gridObject);
  if (_theater == nullptr) return;
  UpdatePin();
  _pinSubscription = host::EventSubscription<>::WhileAlive(_theater->Lifetime(),
                                                           _theater->CanShowVideoAvailablePinChangedEvent,
                                                           [this] { UpdatePin(); });
  _stateSubscription = host::EventSubscription<buildings::TARNBuilding&, buildings::BuildingState>::WhileAlive(
      _theater->Lifetime(), _theater->StateChangedEvent,
      [this](buildings::TARNBuilding&, buildings::BuildingState) { UpdatePin(); });
}

void MovieTheaterBuildingView::UpdatePin() {
  GridTileIconManager* icons = IconManager();
  if (icons == nullptr || Building() == nullptr || _theater == nullptr) return;
  if (_theater->State() != buildings::BuildingState::Normal || !_theater->CanShowVideoAvailablePin()) {
    icons->RemoveIcon(GridTileIconType::VideoOfferAvailable);
    _hasPin = false;
    return;
  }
  if (_hasPin) return;
  if (auto* pin = icons->SetIcon<ButtonGridTileIcon>(GridTileIconType::VideoOfferAvailable, island::GamePlayMode::Normal)) {
    pin->SetOnClicked([self = host::Ref<MovieTheaterBuildingView>(this)] {
      MovieTheaterBuildingView* view = self.get();
      if (view != nullptr && view->Building() != nullptr && view->_theater != nullptr) view->_theater->OnPinPressed();
    });
    _hasPin = true;
  }
}

void MovieTheaterBuildingView::OnDestroy() {
  _pinSubscription.Reset();
  _stateSubscription.Reset();
  _theater = nullptr;
  TARNBuildingView::OnDestroy();
}

// ---- the kinds in the factory ----

namespace {

// The parts a building template holds beside its sprites: icons, plings from the main sprite, the
// collider of the renderers and the road module view.
template <class View>
GridTileView& AddBuildingView(host::GameObject& root, GridTileViewParts tile) {
  constexpr bool levelled = std::is_base_of_v<FacilityBuildingView, View> ||
                            std::is_same_v<EmployeeLoungeBuildingView, View> || std::is_same_v<TrashCanBuildingView, View>;
  TARNBuildingViewParts parts;
  auto& plings = root.Add<ui::SpriteRendererPlingManager>();
  GridObjectRendererGroup* group = tile.rendererGroup.get();
  // Icons stand over the building's picture: their link measures the collider of the renderers.
  parts.iconManager = group != nullptr && group->gameObject().Get<host::PolygonCollider2D>() != nullptr
                          ? &group->gameObject().Add<GridTileIconManager>()
                          : &root.Add<GridTileIconManager>();
  if (group != nullptr) {
    plings._renderer = group->SpriteRenderer();
    parts.collider = group->gameObject().Get<host::PolygonCollider2D>();
  }
  parts.plingManager = &plings;
  parts.roadModuleView = &root.Add<RoadBuildingModuleView>();
  if constexpr (levelled) parts.upgradeModuleView = &root.Add<UpgradeBuildingModuleView>();
  return root.Add<View>(tile, parts);
}

template <class Record, class View>
void Register(GridObjectViewFactory& factory) {
  factory.RegisterViewClass(
      [](const app::GridTileProperties& record) { return dynamic_cast<const Record*>(&record) != nullptr; },
      [](host::GameObject& root, GridTileViewParts tile) -> GridTileView& { return AddBuildingView<View>(root, tile); });
}

}  // namespace

void RegisterParkBuildingViews(GridObjectViewFactory& factory) {
  // Asked last-registered first: the narrower kinds come after their bases.
  Register<app::TARNBuildingProperties, TARNBuildingView>(factory);
  Register<app::FacilityBuildingProperties, FacilityBuildingView>(factory);
  Register<app::FoodStorageBuildingProperties, FoodStorageBuildingView>(factory);
  Register<app::DecorationBuildingProperties, DecorationBuildingView>(factory);
  Register<app::SpecialDecorationBuildingProperties, SpecialDecorationBuildingView>(factory);
  Register<app::EmployeeLoungeBuildingProperties, EmployeeLoungeBuildingView>(factory);
  Register<app::TrashCanBuildingProperties, TrashCanBuildingView>(factory);
  Register<app::BreedingCenterBuildingProperties, BreedingCenterBuildingView>(factory);
  Register<app::MovieTheaterBuildingProperties, MovieTheaterBuildingView>(factory);
  RegisterHabitatBuildingView(factory);
}

}  // namespace fernwake::views
