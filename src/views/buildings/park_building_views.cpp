/*
 * Builds the views of the park's building kinds and connects them to their buildings.
 * RegisterParkBuildingViews ties each record type to a view class; for such a record,
 * AddBuildingView puts the module views that kind needs on the root object and hands them to the
 * view as parts. Later the view's Initialize runs the common TARNBuildingView part, casts the grid
 * object to its own kind and binds the modules to those parts. The breeding center and the movie
 * theatre have no module view of their own here and manage their pins directly.
 */
#include "views/buildings/park_building_views.h"

#include <type_traits>
#include <typeinfo>
#include <utility>

#include "buildings/decoration_building.h"
#include "buildings/employee_lounge_building.h"
#include "buildings/facility_building.h"
#include "buildings/trash_can_building.h"
#include "host/core/fast_cast.h"
#include "host/core/game_object.h"
#include "host/input/colliders2d.h"
#include "ui/plings/pling_manager.h"
#include "views/habitats/habitat_building_view.h"

namespace fernwake::views {

// ---- decorations ----

void DecorationBuildingView::Initialize(island::IGridObject& gridObject, const IGridObjectViewDependencies& dependencies) {
  // The common part runs first and for whatever object is given; if the cast then fails, the view
  // stays a plain building view without the decoration's reward.
  TARNBuildingView::Initialize(gridObject, dependencies);
  if (auto* decoration = host::FastCast<buildings::DecorationBuilding>(&gridObject)) {
    InitializeEventRewardView(decoration->ActionBasedEventRewardModule());
  }
}

void SpecialDecorationBuildingView::Initialize(island::IGridObject& gridObject,
                                               const IGridObjectViewDependencies& dependencies) {
  TARNBuildingView::Initialize(gridObject, dependencies);
  if (auto* decoration = host::FastCast<buildings::SpecialDecorationBuilding>(&gridObject)) {
    InitializeEventRewardView(decoration->ActionBasedEventRewardModule());
    InitializeDeteriorationView(decoration->DeteriorationModule());
  }
}

// ---- the levelled kinds ----

void FacilityBuildingView::Initialize(island::IGridObject& gridObject, const IGridObjectViewDependencies& dependencies) {
  TARNBuildingView::Initialize(gridObject, dependencies);
  auto* facility = host::FastCast<buildings::FacilityBuilding>(&gridObject);
  // An object of another kind keeps what the base set up, and none of the facility's module views
  // is bound.
  if (facility == nullptr) return;
  InitializeEventRewardView(facility->ActionBasedEventRewardModule());
  InitializeUpgradeView(facility->UpgradeModule());
  // Profit is the one binding here that also gets the power module; the power view is bound to the
  // same module separately below.
  InitializeProfitView(facility->ProfitModule(), &facility->GetPowerModule());
  InitializeEmployeesView(facility->EmployeesModule());
  InitializePowerView(facility->GetPowerModule());
}

// Null when the template has no profit view, so callers must check the result.
host::Transform* FacilityBuildingView::ProfitIconMaskTransform() const {
  ProfitBuildingModuleView* view = parts.profitModuleView.get();
  return view != nullptr ? view->ProfitIconMaskTransform() : nullptr;
}

void EmployeeLoungeBuildingView::Initialize(island::IGridObject& gridObject,
                                            const IGridObjectViewDependencies& dependencies) {
  TARNBuildingView::Initialize(gridObject, dependencies);
  auto* lounge = host::FastCast<buildings::EmployeeLoungeBuilding>(&gridObject);
  if (lounge == nullptr) return;
  InitializeUpgradeView(lounge->UpgradeModule());
  InitializeEmployeeProvisioningView(lounge->EmployeeProvisioningModule(), AreaOfEffectColor);
}

void TrashCanBuildingView::Initialize(island::IGridObject& gridObject, const IGridObjectViewDependencies& dependencies) {
  TARNBuildingView::Initialize(gridObject, dependencies);
  auto* can = host::FastCast<buildings::TrashCanBuilding>(&gridObject);
  if (can == nullptr) return;
  InitializeUpgradeView(can->UpgradeModule());
  InitializeTrashCollectorView(can->TrashCollectorModule(), AreaOfEffectColor);
}

// ---- breeding center ----

void BreedingCenterBuildingView::Initialize(island::IGridObject& gridObject,
                                            const IGridObjectViewDependencies& dependencies) {
  // Stored before the base's Initialize, unlike in the other kinds, so it is already set should
  // the base call back into this view.
  _breedingCenter = host::FastCast<buildings::BreedingCenterBuilding>(&gridObject);
  TARNBuildingView::Initialize(gridObject, dependencies);
  // Dropped before the early return below: initialized again without a breeding manager, the view
  // must not go on following the former one.
  _breedingSubscription.Reset();
  _breedingManager.reset();
  if (_breedingCenter != nullptr) _breedingCenter->SetBuildingView(this);
  const GridObjectViewDependencies* services = Services();
  habitats::BreedingManager* manager = services != nullptr ? services->BreedingManager() : nullptr;
  if (manager == nullptr || _breedingCenter == nullptr) return;
  // The manager calls no view: the pins follow its check.
  _breedingManager = host::LifetimePtr<habitats::BreedingManager>(*manager);
  _breedingSubscription = host::EventSubscription<>::WhileAlive(manager->Lifetime(), manager->BreedingStateUpdatedEvent,
                                                                [this] { UpdatePinsFromManager(); });
  // The event reports only later updates, so the pins are set once from the manager's present
  // state.
  UpdatePinsFromManager();
}

void BreedingCenterBuildingView::UpdatePinsFromManager() {
  if (habitats::BreedingManager* manager = _breedingManager.get()) {
    UpdatePins(manager->FinishedUnseen(), manager->HasOptions());
  }
}

// Ends the subscription before the base tears down, so no breeding update reaches a half-destroyed
// view.
void BreedingCenterBuildingView::OnDestroy() {
  _breedingSubscription.Reset();
  _breedingManager.reset();
  TARNBuildingView::OnDestroy();
}

// Clears both pins and then sets at most one, so the two never stand together. Finished slots win
// over options: with both true only BreedingReady is shown, with only options true
// BreedingAvailable, and with neither no pin at all. In a building state other than Normal the
// pins are removed and none is set.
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
      // Building() is asked before the raw _breedingCenter pointer is used, as the tap may come
      // after the building has gone.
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
  _theater = host::FastCast<buildings::MovieTheaterBuilding>(&gridObject);
  // From here on _theater is known to be set, and both subscriptions below follow its lifetime.
  if (_theater == nullptr) return;
  UpdatePin();
  _pinSubscription = host::EventSubscription<>::WhileAlive(_theater->Lifetime(),
                                                           _theater->CanShowVideoAvailablePinChangedEvent,
                                                           [this] { UpdatePin(); });
  // The pin depends on the building state as well as on the video offer, so either change has to
  // run UpdatePin.
  _stateSubscription = host::EventSubscription<buildings::TARNBuilding&, buildings::BuildingState>::WhileAlive(
      _theater->Lifetime(), _theater->StateChangedEvent,
      [this](buildings::TARNBuilding&, buildings::BuildingState) { UpdatePin(); });
}

// Shows the pin only while the building is in the Normal state and the theatre allows it. Say an
// offer comes during another state: the pin is removed or stays away, and the later change to
// Normal sets it.
void MovieTheaterBuildingView::UpdatePin() {
  GridTileIconManager* icons = IconManager();
  if (icons == nullptr || Building() == nullptr || _theater == nullptr) return;
  if (_theater->State() != buildings::BuildingState::Normal || !_theater->CanShowVideoAvailablePin()) {
    icons->RemoveIcon(GridTileIconType::VideoOfferAvailable);
    _hasPin = false;
    return;
  }
  // Keeps the standing pin and its action when an event arrives that changes nothing.
  if (_hasPin) return;
  if (auto* pin = icons->SetIcon<ButtonGridTileIcon>(GridTileIconType::VideoOfferAvailable, island::GamePlayMode::Normal)) {
    pin->SetOnClicked([self = host::Ref<MovieTheaterBuildingView>(this)] {
      MovieTheaterBuildingView* view = self.get();
      if (view != nullptr && view->Building() != nullptr && view->_theater != nullptr) view->_theater->OnPinPressed();
    });
    // Set only once the pin exists, so a failed SetIcon is tried again at the next event.
    _hasPin = true;
  }
}

void MovieTheaterBuildingView::OnDestroy() {
  _pinSubscription.Reset();
  _stateSubscription.Reset();
  // Cleared after both subscriptions, whose handlers read it.
  _theater = nullptr;
  TARNBuildingView::OnDestroy();
}

// ---- the kinds in the factory ----

TARNBuildingViewParts AddBaseBuildingViewParts(host::GameObject& root, const GridTileViewParts& tile) {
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
  return parts;
}

namespace {

// A range underlay drawn with the footprint's sprite and material, hidden until asked for.
BuildingUnderlay* AddRangeUnderlay(host::GameObject& root) {
  return &BuildingViewTemplate::MakeUnderlay("RangeUnderlay", root);
}

template <class View>
GridTileView& AddBuildingView(host::GameObject& root, GridTileViewParts tile) {
  // True for facilities and views derived from them, since is_base_of also holds for the class
  // itself; the lounge and the trash can are matched exactly. These are the kinds whose Initialize
  // binds an upgrade view.
  constexpr bool levelled = std::is_base_of_v<FacilityBuildingView, View> ||
                            std::is_same_v<EmployeeLoungeBuildingView, View> || std::is_same_v<TrashCanBuildingView, View>;
  // The set of components is settled at compile time. For TrashCanBuildingView, levelled is true
  // while facility and decoration are false, so the root gets the base parts, an upgrade view and
  // a trash collector view with its underlay and currency source, but no reward or profit view.
  TARNBuildingViewParts parts = AddBaseBuildingViewParts(root, tile);
  if constexpr (levelled) parts.upgradeModuleView = &root.Add<UpgradeBuildingModuleView>();
  constexpr bool facility = std::is_base_of_v<FacilityBuildingView, View>;
  constexpr bool decoration = std::is_same_v<DecorationBuildingView, View> ||
                              std::is_same_v<SpecialDecorationBuildingView, View>;
  if constexpr (facility || decoration) {
    auto& view = root.Add<ActionBasedEventRewardBuildingModuleView>();
    // Each view that lets currencies fly gets its own source; a facility therefore carries two,
    // one for event rewards and one for profit.
    view.currencyAnimationSource = &root.Add<ui::CurrencyAnimationSource>();
    parts.eventRewardModuleView = &view;
  }
  if constexpr (facility) {
    auto& profit = root.Add<ProfitBuildingModuleView>();
    profit.currencyAnimationSource = &root.Add<ui::CurrencyAnimationSource>();
    parts.profitModuleView = &profit;
    parts.employeesModuleView = &root.Add<EmployeesBuildingModuleView>();
    parts.powerModuleView = &root.Add<PowerModuleView>();
  }
  if constexpr (std::is_same_v<SpecialDecorationBuildingView, View>) {
    // No wilted art is shipped: the sprite stays the building's own.
    DeteriorationViewParts deterioration;
    GridObjectRendererGroup* group = tile.rendererGroup.get();
    if (group != nullptr) {
      deterioration.spriteRenderer = group->SpriteRenderer();
      // The sprite is read from the renderer now, while it still shows the building's normal
      // picture, and kept as the one to return to.
      if (group->SpriteRenderer() != nullptr) deterioration.defaultSprite = group->SpriteRenderer()->sprite;
    }
    deterioration.currencyAnimationSource = &root.Add<ui::CurrencyAnimationSource>();
    parts.deteriorationModuleView = &root.Add<DeteriorationBuildingModuleView>(std::move(deterioration));
  }
  if constexpr (std::is_same_v<EmployeeLoungeBuildingView, View>) {
    auto& range = root.Add<EmployeeProvisioningBuildingModuleView>();
    // The underlay is made together with the range view, which holds it as a part.
    range.rangeUnderlay = AddRangeUnderlay(root);
    parts.employeeProvisioningModuleView = &range;
  }
  if constexpr (std::is_same_v<TrashCanBuildingView, View>) {
    auto& range = root.Add<TrashCollectorBuildingModuleView>();
    range.rangeUnderlay = AddRangeUnderlay(root);
    range.currencyAnimationSource = &root.Add<ui::CurrencyAnimationSource>();
    parts.trashCollectorModuleView = &range;
  }
  // Comes last because it moves tile and parts away: the blocks above still read
  // tile.rendererGroup and fill in parts.
  return root.Add<View>(std::move(tile), std::move(parts));
}

template <class Record, class View>
void Register(GridObjectViewFactory& factory) {
  // The lambda captures nothing; record and view class are fixed by the template arguments, so
  // each call of Register yields its own builder.
  factory.RegisterViewClass<Record>(
      [](host::GameObject& root, GridTileViewParts tile) -> GridTileView& { return AddBuildingView<View>(root, std::move(tile)); });
}

}  // namespace

void RegisterParkBuildingViews(GridObjectViewFactory& factory) {
  // Asked last-registered first: the narrower kinds come after their bases.
  Register<app::TARNBuildingProperties, TARNBuildingView>(factory);
  // Food storage follows the facility for the same reason: in the opposite order, the facility's
  // entry would be asked first and could take a food storage record, if that record derives from
  // the facility's.
  Register<app::FacilityBuildingProperties, FacilityBuildingView>(factory);
  Register<app::FoodStorageBuildingProperties, FoodStorageBuildingView>(factory);
  Register<app::DecorationBuildingProperties, DecorationBuildingView>(factory);
  Register<app::SpecialDecorationBuildingProperties, SpecialDecorationBuildingView>(factory);
  Register<app::EmployeeLoungeBuildingProperties, EmployeeLoungeBuildingView>(factory);
  Register<app::TrashCanBuildingProperties, TrashCanBuildingView>(factory);
  Register<app::BreedingCenterBuildingProperties, BreedingCenterBuildingView>(factory);
  Register<app::MovieTheaterBuildingProperties, MovieTheaterBuildingView>(factory);
  // Habitats register themselves through their own function; being last, they are asked before all
  // the kinds above.
  RegisterHabitatBuildingView(factory);
}

}  // namespace fernwake::views
