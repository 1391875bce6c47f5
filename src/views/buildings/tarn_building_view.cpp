/*
 * Shows a park building's life on the island: the construction site, the progress bar, the opening
 * banner, the demolish icon, particles, plings and the grey look. Initialize binds the
 * collaborators and subscribes to the building, after which OnStateChanged passes each state to
 * the Toggle methods, which compare it with what is already on screen and add or remove only the
 * difference. The module views get their collaborators through the separate Initialize...View
 * methods, which need _building and so must come after Initialize. OnDestroy first cuts the
 * subscriptions, then drops what reads the building.
 */
#include "views/buildings/tarn_building_view.h"

#include <algorithm>
#include <typeinfo>
#include <utility>

#include "host/core/fast_cast.h"
#include "host/core/game_object.h"
#include "ui/audio/audio_manager.h"
#include "ui/collections/presentation_collections.h"
#include "views/island/icons/grid_tile_icon_kinds.h"
#include "views/island/overlays/overlay_kinds.h"
#include "views/island/overlays/overlay_manager.h"

namespace fernwake::views {

using buildings::BuildingState;

TARNBuildingView::TARNBuildingView(GridTileViewParts tile, TARNBuildingViewParts parts)
    : GridTileView(std::move(tile)), parts(std::move(parts)) {}

TARNBuildingView::~TARNBuildingView() = default;

ProgressOverlay* TARNBuildingView::ConstructionProgressOverlay() const {
  // Gives none when no bar is up, as the cast of a null pointer is null.
  return dynamic_cast<ProgressOverlay*>(_progressOverlay.get());
}

// The order matters: services and icons are bound before the base view and the subscriptions, so
// that a handler finds them in place. The closing OnStateChanged call draws the state the building
// is already in; without it, a building met in the middle of its construction would show no site
// or bar until its next change.
void TARNBuildingView::Initialize(island::IGridObject& gridObject, const IGridObjectViewDependencies& dependencies) {
  // 1
  _building = host::FastCast<buildings::TARNBuilding>(&gridObject);
  _services = host::FastCast<const GridObjectViewDependencies>(&dependencies);
  if (_services != nullptr) {
    _overlayManager = _services->OverlayManager();
    if (island::IGameplayModeManager* modes = _services->GameplayModeManager()) {
      _gameplayModeManager = host::LifetimePtr<island::IGameplayModeManager>(*modes);
    }
    if (ui::PlingManager* plings = parts.plingManager.get(); plings != nullptr && _services->Timing() != nullptr) {
      plings->Initialize(*_services->Timing());
    }
  }
  // The icon manager needs an overlay manager but can do without a mode manager, which is passed
  // on as null.
  if (GridTileIconManager* icons = parts.iconManager.get(); icons != nullptr && _overlayManager) {
    icons->Initialize(*_overlayManager, _gameplayModeManager.get());
  }
  // 2
  const foundation::GridSize size = gridObject.Area().Size;
  // The particles are sized by the footprint in grid cells, so a 2 by 3 building passes 2.0 and
  // 3.0.
  for (ui::BuildingParticles* particles : {parts.upgradeCompletedParticles.get(), parts.maxLevelParticles.get()}) {
    if (particles != nullptr) particles->Initialize(static_cast<float>(size.u), static_cast<float>(size.v));
  }
  // 3
  GridTileView::Initialize(gridObject, dependencies);
  // A grid object that is not a park building still gets the base view and its particles set up,
  // but no subscriptions. The Initialize...View methods then return early as well.
  if (_building == nullptr) return;
  _buildingLifetime = _building->Lifetime();
  // 4
  if (RoadBuildingModuleView* road = parts.roadModuleView.get(); road != nullptr && parts.iconManager) {
    road->Initialize(_building->RoadModule(), *_building, *parts.iconManager);
  }
  // 5: the building may go first (its island released before the scene): each handler then only
  // forgets itself.
  using StateSub = host::EventSubscription<buildings::TARNBuilding&, BuildingState>;
  _stateSubscription = StateSub::WhileAlive(_buildingLifetime, _building->StateChangedEvent,
                                            {this, &TARNBuildingView::OnStateChanged});
  _rewardSubscription = host::EventSubscription<const app::Currency&, foundation::decimal>::WhileAlive(
      _buildingLifetime, _building->ConstructionRewardEarnedEvent,
      {this, &TARNBuildingView::OnConstructionRewardEarned});
  _finishedSubscription = host::EventSubscription<>::WhileAlive(_buildingLifetime, _building->ConstructionFinishedEvent,
                                                                {this, &TARNBuildingView::OnConstructionFinished});
  // Not every building can be upgraded. The module's event is guarded by the building's lifetime,
  // so the module must live as long as its building.
  if (island::IBuildingUpgradeModule* upgrade = _building->BuildingUpgradeModule()) {
    _upgradeSubscription = host::EventSubscription<island::UpgradeState, island::UpgradeState>::WhileAlive(
        _buildingLifetime, upgrade->UpgradeStateChangedEvent(), {this, &TARNBuildingView::OnUpgradeStateChanged});
  }
  // This subscription follows the mode manager's own lifetime, not the building's, since either
  // may go first.
  if (island::IGameplayModeManager* modes = _gameplayModeManager.get()) {
    _modeSubscription = host::EventSubscription<island::GamePlayMode>::WhileAlive(
        modes->Lifetime(), modes->ActiveModeChangedEvent, {this, &TARNBuildingView::OnActiveModeChanged});
  }
  // 6
  OnStateChanged(*_building, _building->State());
}

// The module view and the icon manager are optional parts, and without either of them nothing is
// set up. The same early return covers a call made before Initialize has found the building. The
// overlay manager, mode manager and game state may be passed on as null.
void TARNBuildingView::InitializeUpgradeView(buildings::UpgradeBuildingModule& module) {
  UpgradeBuildingModuleView* view = parts.upgradeModuleView.get();
  GridTileIconManager* icons = parts.iconManager.get();
  if (view == nullptr || icons == nullptr || _building == nullptr) return;
  view->Initialize(*_building, module, _overlayManager.get(), *icons, _gameplayModeManager.get(),
                   _services != nullptr ? _services->GameState() : nullptr);
}

void TARNBuildingView::InitializeEventRewardView(buildings::ActionBasedEventRewardBuildingModule& module) {
  ActionBasedEventRewardBuildingModuleView* view = parts.eventRewardModuleView.get();
  GridTileIconManager* icons = parts.iconManager.get();
  if (view == nullptr || icons == nullptr || _building == nullptr) return;
  view->Initialize(*_building, module, _overlayManager.get(), *icons, parts.plingManager.get());
}

// The power module may be none and is handed on unchecked, so the profit view has to cope with
// null.
void TARNBuildingView::InitializeProfitView(buildings::ProfitBuildingModule& module,
                                            buildings::PowerModule* powerModule) {
  ProfitBuildingModuleView* view = parts.profitModuleView.get();
  GridTileIconManager* icons = parts.iconManager.get();
  if (view == nullptr || icons == nullptr || _building == nullptr) return;
  view->Initialize(*_building, module, _overlayManager.get(), *icons, parts.plingManager.get(), powerModule);
}

void TARNBuildingView::InitializeEmployeesView(buildings::EmployeesBuildingModule& module) {
  EmployeesBuildingModuleView* view = parts.employeesModuleView.get();
  GridTileIconManager* icons = parts.iconManager.get();
  if (view == nullptr || icons == nullptr || _building == nullptr) return;
  view->Initialize(&module, *_building, *icons);
}

void TARNBuildingView::InitializePowerView(buildings::PowerModule& module) {
  PowerModuleView* view = parts.powerModuleView.get();
  GridTileIconManager* icons = parts.iconManager.get();
  if (view == nullptr || icons == nullptr || _building == nullptr) return;
  view->Initialize(&module, *_building, *icons);
}

// Without services the popup manager is passed as null, while a missing icon manager stops the
// setup altogether.
void TARNBuildingView::InitializeDeteriorationView(buildings::DeteriorationBuildingModule& module) {
  DeteriorationBuildingModuleView* view = parts.deteriorationModuleView.get();
  GridTileIconManager* icons = parts.iconManager.get();
  if (view == nullptr || icons == nullptr || _building == nullptr) return;
  view->Initialize(*_building, module, _services != nullptr ? _services->PopupManager() : nullptr,
                   _overlayManager.get(), _gameplayModeManager.get(), *icons, parts.plingManager.get());
}

namespace {

// The island's build mode, when the dependencies carry the buildings' builder.
buildings::BuildingBuilder* BuilderOf(const GridObjectViewDependencies* services) {
  // The services expose the builder under another type, so a different implementation gives null
  // here, just as a missing builder does.
  return services != nullptr ? dynamic_cast<buildings::BuildingBuilder*>(services->BuildingBuilder()) : nullptr;
}

IsometricGridView* GridViewOf(const GridObjectViewDependencies* services) {
  return services != nullptr ? services->IsometricGridView() : nullptr;
}

}  // namespace

// Unlike its neighbours this needs no icon manager, so a building without icons still gets the
// view. The builder and the grid view may both be null.
void TARNBuildingView::InitializeEmployeeProvisioningView(buildings::EmployeeProvisioningBuildingModule& module,
                                                          host::Color color) {
  EmployeeProvisioningBuildingModuleView* view = parts.employeeProvisioningModuleView.get();
  if (view == nullptr || _building == nullptr) return;
  view->Initialize(*_building, module, BuilderOf(_services), GridViewOf(_services), color);
}

void TARNBuildingView::InitializeTrashCollectorView(buildings::TrashCollectorBuildingModule& module,
                                                    host::Color color) {
  TrashCollectorBuildingModuleView* view = parts.trashCollectorModuleView.get();
  GridTileIconManager* icons = parts.iconManager.get();
  if (view == nullptr || icons == nullptr || _building == nullptr) return;
  view->Initialize(*_building, module, BuilderOf(_services), GridViewOf(_services), color, *icons, parts.plingManager.get(),
                   PlingParent());
}

// ---- state ----

void TARNBuildingView::OnStateChanged(buildings::TARNBuilding& building, BuildingState state) {
  // The construction site comes first because it decides whether the building's own sprites and
  // collider are on. ToggleProgressBar takes no state and asks the building instead, so State()
  // must already return the new value when the event fires.
  ToggleConstructionAnimation(state);
  ToggleProgressBar();
  ToggleFinishConstructionIcon(state);
  ToggleDemolishIcon(state);
  island::IBuildingUpgradeModule* upgrade = building.BuildingUpgradeModule();
  // The max level effect needs both the Normal state and a module at its top level, so leaving
  // Normal stops it.
  SetMaxLevelParticles(state == BuildingState::Normal && upgrade != nullptr && upgrade->IsMaxLevel());
}

// Makes or destroys the site only when its presence has to change; a repeated Constructing event
// keeps the site that stands.
void TARNBuildingView::ToggleConstructionAnimation(BuildingState state) {
  bool changed = false;
  if (state == BuildingState::Constructing) {
    if (!_yard) {
      const foundation::GridSize size = _building->Area().Size;
      ConstructionYardAnimationView& yard = ConstructionYardAnimationView::CreateStandIn(gameObject(), size.u, size.v);
      _yard = &yard;
      yard.Initialize(*this);
      changed = true;
    }
  } else if (ConstructionYardAnimationView* yard = _yard.get()) {
    // Destroyed at once and forgotten before OnHiddenChanged runs below, which chooses its branch
    // by whether _yard is set.
    host::DestroyNow(yard->gameObject());
    _yard = nullptr;
    changed = true;
  }
  // Runs the hiding rules again with the unchanged hidden flag, because the site's arrival or
  // removal changes what that flag means for the sprites and the collider. A visible building gets
  // its collider back here when the site goes.
  if (changed) OnHiddenChanged(IsHidden());
}

// Works out from scratch whether a bar is wanted, so both state and mode changes can call it at
// any time. A bar that is up and still wanted is left alone.
void TARNBuildingView::ToggleProgressBar() {
  // Without a mode manager the island counts as being in normal mode.
  const bool normalMode =
      !_gameplayModeManager || _gameplayModeManager->ActiveMode() == island::GamePlayMode::Normal;
  app::VIPUpspeedableProcess* process = _building != nullptr ? _building->ConstructionUpspeedableProcess() : nullptr;
  const bool wanted = _building != nullptr && _building->State() == BuildingState::Constructing && normalMode &&
                      process != nullptr;
  if (wanted && !_progressOverlay && _overlayManager) {
    // Over the picture's outline, which the icon manager sits on: the view's own object has neither
    // a renderer nor a collider for the link to measure.
    GridTileIconManager* icons = parts.iconManager.get();
    host::GameObject& linked = icons != nullptr ? icons->gameObject() : gameObject();
    // If no overlay is made, _progressOverlay stays empty and the next state or mode change tries
    // again.
    if (auto* bar = _overlayManager->CreateOverlay<ProgressOverlay>(linked, OverlayType::Progress)) {
      bar->Initialize(*process);
      bar->Show();
      _progressOverlay = bar;
    }
  } else if (!wanted) {
    // The reference is cleared right after Remove, so a quick return to normal mode makes a new
    // bar rather than reusing the one on its way out.
    if (Overlay* bar = _progressOverlay.get()) bar->Remove();
    _progressOverlay = nullptr;
  }
}

// Taps on the banner and on the demolish icon come through here, so they act like a press on the
// building itself.
void TARNBuildingView::PressFromIcon() { OnPressed(); }

void TARNBuildingView::ToggleFinishConstructionIcon(BuildingState state) {
  GridTileIconManager* icons = parts.iconManager.get();
  if (icons == nullptr) return;
  if (state == BuildingState::WaitingForConstructionFinish) {
    // Keeps a repeated event from setting a second banner. The flag is raised only once the icon
    // exists, so a failed SetIcon is tried again at the next event in this state.
    if (_hasOpeningBanner) return;
    auto* banner = icons->SetIcon<OpeningBannerGridTileIcon>(GridTileIconType::OpeningBanner, island::GamePlayMode::Normal);
    if (banner == nullptr) return;
    const foundation::BuildingRarity rarity = _building->BuildingProperties().BuildingRarity();
    // Rare and Legendary buildings open with fireworks; other rarities get the plain banner.
    const bool fireworks =
        rarity == foundation::BuildingRarity::Rare || rarity == foundation::BuildingRarity::Legendary;
    // The callback holds a reference that is checked on each tap instead of a bare this, since the
    // icon could outlive the view.
    banner->Initialize(fireworks, [self = host::Ref<TARNBuildingView>(this)] {
      if (TARNBuildingView* view = self.get()) view->PressFromIcon();
    });
    _hasOpeningBanner = true;
  } else {
    // Every other state ends up here, so RemoveIcon is called even when no banner was set.
    icons->RemoveIcon(GridTileIconType::OpeningBanner);
    _hasOpeningBanner = false;
  }
}

// Follows the banner's pattern: set once on entering Demolishing, retried if SetIcon fails, and
// removed in any other state.
void TARNBuildingView::ToggleDemolishIcon(BuildingState state) {
  GridTileIconManager* icons = parts.iconManager.get();
  if (icons == nullptr) return;
  if (state == BuildingState::Demolishing) {
    if (_hasDemolishIcon) return;
    auto* icon = icons->SetIcon<ButtonGridTileIcon>(GridTileIconType::Demolish, island::GamePlayMode::Normal);
    if (icon == nullptr) return;
    icon->SetOnClicked([self = host::Ref<TARNBuildingView>(this)] {
      if (TARNBuildingView* view = self.get()) view->PressFromIcon();
    });
    _hasDemolishIcon = true;
  } else {
    icons->RemoveIcon(GridTileIconType::Demolish);
    _hasDemolishIcon = false;
  }
}

// The mode argument is ignored because ToggleProgressBar reads the active mode itself. The two
// icons need no handling here, having been given Normal mode when they were set.
void TARNBuildingView::OnActiveModeChanged(island::GamePlayMode) { ToggleProgressBar(); }

// ---- hiding and order ----

void TARNBuildingView::OnHiddenChanged(bool hidden) {
  // The base goes first so that hiding the group below has the last word while a site stands.
  GridTileView::OnHiddenChanged(hidden);
  host::PolygonCollider2D* collider = parts.collider.get();
  if (ConstructionYardAnimationView* yard = _yard.get()) {
    // The site stands in for the building: its own sprites stay hidden under it.
    if (GridObjectRendererGroup* group = Group()) group->SetHidden(true);
    // Off for as long as the site stands, whether or not the view is hidden.
    if (collider != nullptr) collider->SetEnabled(false);
    yard->OnHiddenChanged(hidden);
  } else if (collider != nullptr) {
    collider->SetEnabled(!hidden);
  }
}

void TARNBuildingView::OnSortingOrderChanged(int sortingOrder) {
  GridTileView::OnSortingOrderChanged(sortingOrder);
  for (ui::BuildingParticles* particles : {parts.upgradeCompletedParticles.get(), parts.maxLevelParticles.get()}) {
    // One above the building's own order, so with the building at 120 the particles draw at 121,
    // over its picture.
    if (particles != nullptr) particles->SetSortingOrder(sortingOrder + 1);
  }
}

// ---- upgrades and rewards ----

void TARNBuildingView::OnUpgradeStateChanged(island::UpgradeState from, island::UpgradeState to) {
  // Only this step marks a finished upgrade; reaching Idle from another state plays nothing.
  if (from == island::UpgradeState::WaitingForUpgradeFinish && to == island::UpgradeState::Idle) {
    if (ui::BuildingParticles* particles = parts.upgradeCompletedParticles.get()) particles->Play();
  }
  island::IBuildingUpgradeModule* upgrade = _building != nullptr ? _building->BuildingUpgradeModule() : nullptr;
  // Checked again on every upgrade change, as the level may have reached its maximum without a
  // change of building state.
  SetMaxLevelParticles(upgrade != nullptr && upgrade->IsMaxLevel());
}

void TARNBuildingView::SetMaxLevelParticles(bool on) {
  ui::BuildingParticles* particles = parts.maxLevelParticles.get();
  if (particles == nullptr) return;
  if (on) {
    // State and upgrade events can both ask for the effect while it runs. Without this check each
    // call would start the loop and its waiting time anew.
    if (!particles->isLooping()) particles->Play(MaxLevelParticleMinWaitTime, MaxLevelParticleMaxWaitTime);
  } else {
    particles->Stop();
  }
}

// Only shows the reward as plings over the building; nothing is credited here.
void TARNBuildingView::OnConstructionRewardEarned(const app::Currency& reward, foundation::decimal xpMultiplier) {
  if (ui::PlingManager* plings = parts.plingManager.get()) {
    plings->ShowCurrencyPlings(PlingParent(), reward, xpMultiplier, foundation::decimal(1), ui::Clip::CollectXP);
  }
}

void TARNBuildingView::OnConstructionFinished() {
  ui::AudioManager::PlayClip(ui::Clip::ConstructionFinished, false, 1.0f, 0.0f);
}

// ---- grey mode and pulses ----

void TARNBuildingView::SetBuildingGray(bool gray) {
  GridObjectRendererGroup* group = Group();
  // Repeated calls must stop here: a second grey call would save the grey material as the main
  // one, and the building could not get its colours back. It also keeps the event below to real
  // changes.
  if (group == nullptr || gray == _grayed) return;
  // Ends a running colour pulse before the material is read and swapped, so the two do not work on
  // the sprites together.
  StopPulseRoutine();
  if (gray) {
    host::SpriteRendererComponent* main = group->SpriteRenderer();
    _mainMaterial = main != nullptr ? main->sharedMaterial() : nullptr;
    // When the collection lacks the grey material the sprites keep their look, but the building
    // still counts as grey and the event still fires. Turning grey off then puts back the same
    // material.
    if (ui::MaterialAssetCollection::ContainsAsset(ui::MaterialType::SpriteGreyScale)) {
      group->SetMaterial(ui::MaterialAssetCollection::GetAsset(ui::MaterialType::SpriteGreyScale));
    }
    _grayed = true;
  } else {
    // The material saved from the main sprite is given back to the group and then released, so the
    // next grey call reads it afresh.
    group->SetMaterial(_mainMaterial);
    _mainMaterial.reset();
    _grayed = false;
  }
  FireBuildingGrayModeChangedEvent();
}

// Pulses every tile view whose area overlaps the given one, not only buildings; a partial overlap
// is enough. Views without a grid object are skipped, as they have no area to compare.
void TARNBuildingView::PulseBuildingsInArea(IsometricGridView& gridView, foundation::GridArea area, host::Color color,
                                            float duration) {
  for (GridObjectView* view : gridView.GridObjectViews()) {
    auto* tileView = dynamic_cast<GridTileView*>(view);
    if (tileView == nullptr || tileView->GridObject() == nullptr) continue;
    if (area.IsOverlapping(tileView->GridObject()->Area())) tileView->PulseColor(color, duration);
  }
}

void TARNBuildingView::PulseBuildingsOfTypeInArea(IsometricGridView& gridView, foundation::GridArea area,
                                                  host::Color color, float duration,
                                                  const std::vector<std::type_index>& viewClasses) {
  for (GridObjectView* view : gridView.GridObjectViews()) {
    auto* tileView = dynamic_cast<GridTileView*>(view);
    if (tileView == nullptr || tileView->GridObject() == nullptr) continue;
    // Compares the exact class of the view, so listing a base class does not match views derived
    // from it. An empty list pulses nothing.
    const std::type_index exact(typeid(*tileView));
    if (std::find(viewClasses.begin(), viewClasses.end(), exact) == viewClasses.end()) continue;
    if (area.IsOverlapping(tileView->GridObject()->Area())) tileView->PulseColor(color, duration);
  }
}

// ---- release ----

void TARNBuildingView::OnDisable() {
  // A disabled view runs no timer: the particles' loop ends with it.
  if (ui::BuildingParticles* particles = parts.maxLevelParticles.get()) particles->Stop();
  GridTileView::OnDisable();
}

// Cuts the view's own subscriptions and then has the road and upgrade views cut theirs, so that no
// building event reaches a view that is being torn down.
void TARNBuildingView::Unsubscribe() {
  _stateSubscription.Reset();
  _rewardSubscription.Reset();
  _finishedSubscription.Reset();
  _upgradeSubscription.Reset();
  _modeSubscription.Reset();
  if (RoadBuildingModuleView* road = parts.roadModuleView.get()) road->Unsubscribe();
  if (UpgradeBuildingModuleView* upgrade = parts.upgradeModuleView.get()) upgrade->Unsubscribe();
}

void TARNBuildingView::OnDestroy() {
  // Comes before anything is released, so no handler can run and build a new bar or site halfway
  // through.
  Unsubscribe();
  if (ui::BuildingParticles* particles = parts.maxLevelParticles.get()) particles->Stop();
  // The bar reads the building's timer: it goes now, not after a hide animation.
  if (Overlay* bar = _progressOverlay.get()) host::DestroyNow(bar->gameObject());
  _progressOverlay = nullptr;
  // Cleared before the base is released, so a late call to ToggleProgressBar or an
  // Initialize...View method finds no building and makes nothing.
  _building = nullptr;
  GridTileView::OnDestroy();
}

}  // namespace fernwake::views
