/*
 * Decides when a building's range underlay is visible and where it lies. Builder events and the
 * tiles-hidden switch all lead to UpdateRangeUnderlay, which asks the subclass two things: whether
 * to show, and which area to cover. The base keeps the lifetime, builder and grid view, so a
 * subclass must call the base Initialize and, from its own Unsubscribe, the base one.
 */
#include "views/buildings/modules/range_building_module_view.h"

#include "buildings/tarn_building.h"
#include "host/core/game_object.h"
#include "views/island/isometric_grid_view.h"

namespace fernwake::views {

using buildings::BuilderMode;

void RangeBuildingModuleView::Initialize(buildings::TARNBuilding& building, buildings::BuildingBuilder* builder,
                                         IsometricGridView* gridView, host::Color color) {
  // The qualified call clears just the four subscriptions of this class. A virtual call would run
  // the subclass's override in the middle of that subclass's own Initialize.
  RangeBuildingModuleView::Unsubscribe();
  _lifetime = building.Lifetime();
  _gridView = gridView;
  // This event is static and not tied to the building, so the handler can still fire after the
  // building has gone. The BuildingAlive test in UpdateRangeUnderlay is what stops it there.
  _tilesHiddenSubscription =
      host::EventSubscription<bool>(IsometricGridView::TilesHiddenChangedEvent, [this](bool) { UpdateRangeUnderlay(); });
  if (builder != nullptr) {
    // Start, stop and the lifetime are taken through the interface, finish from the concrete
    // builder. All three handlers end with the builder, not with the building.
    island::IBuildModeBuilder& modes = *builder;
    _builder = host::LifetimePtr<buildings::BuildingBuilder>(*builder, modes.Lifetime());
    _startSubscription = host::EventSubscription<island::TARNBuildingPreview&, bool>::WhileAlive(
        modes.Lifetime(), modes.StartBuildingEvent,
        [this](island::TARNBuildingPreview&, bool) { UpdateRangeUnderlay(); });
    _stopSubscription = host::EventSubscription<island::TARNBuildingPreview&>::WhileAlive(
        modes.Lifetime(), modes.StopBuildingEvent, [this](island::TARNBuildingPreview&) { UpdateRangeUnderlay(); });
    _finishSubscription = host::EventSubscription<buildings::TARNBuilding&>::WhileAlive(
        modes.Lifetime(), builder->FinishBuildingEvent, [this](buildings::TARNBuilding&) { UpdateRangeUnderlay(); });
  }
  if (BuildingUnderlay* underlay = rangeUnderlay.get()) {
    underlay->SetColor(color);
    // The underlay begins hidden, and the next event decides whether it appears.
    underlay->gameObject().SetActive(false);
  }
}

bool RangeBuildingModuleView::IsUnderlayShown() const {
  BuildingUnderlay* underlay = rangeUnderlay.get();
  return underlay != nullptr && underlay->gameObject().activeSelf();
}

void RangeBuildingModuleView::UpdateRangeUnderlay() {
  BuildingUnderlay* underlay = rangeUnderlay.get();
  if (underlay == nullptr || !BuildingAlive()) return;
  buildings::BuildingBuilder* builder = _builder.get();
  // A missing builder counts as Idle with no record, so for the subclasses that test the mode only
  // hidden tiles can then show the underlay.
  const BuilderMode mode = builder != nullptr ? builder->Mode() : BuilderMode::Idle;
  const app::TARNBuildingProperties* record = builder != nullptr ? builder->BuildingProperties() : nullptr;
  const bool show = ShouldShowUnderlay(mode, record);
  // Placed before it is activated, so it does not appear at its old area first. While hidden it is
  // not moved; the area is read again at the next showing.
  if (show) {
    if (IsometricGridView* gridView = _gridView.get()) underlay->SetWorldPositionWithArea(*gridView, GetAreaOfEffect());
  }
  underlay->gameObject().SetActive(show);
}

void RangeBuildingModuleView::Unsubscribe() {
  _tilesHiddenSubscription.Reset();
  _startSubscription.Reset();
  _finishSubscription.Reset();
  _stopSubscription.Reset();
}

// ---- the lounge ----

void EmployeeProvisioningBuildingModuleView::Initialize(buildings::TARNBuilding& building,
                                                        buildings::EmployeeProvisioningBuildingModule& module,
                                                        buildings::BuildingBuilder* builder,
                                                        IsometricGridView* gridView, host::Color color) {
  // The old module's handler goes before _module is replaced, and the new one is added only after
  // the base has set its lifetime.
  _areaSubscription.Reset();
  _module = &module;
  RangeBuildingModuleView::Initialize(building, builder, gridView, color);
  _areaSubscription = host::EventSubscription<>::WhileAlive(building.Lifetime(), module.AreaOfEffectChangedEvent,
                                                            [this] { UpdateRangeUnderlay(); });
}

bool EmployeeProvisioningBuildingModuleView::ShouldShowUnderlay(BuilderMode mode,
                                                                const app::TARNBuildingProperties* record) const {
  // Hidden tiles win over the builder's mode: even Idle with no record returns true here.
  if (IsometricGridView::TilesHidden()) return true;
  if (mode != BuilderMode::Building && mode != BuilderMode::Moving) return false;
  // A dynamic_cast of a null record gives null, so build mode without a record returns false and
  // needs no test of its own.
  return dynamic_cast<const app::FacilityBuildingProperties*>(record) != nullptr ||
         dynamic_cast<const app::EmployeeLoungeBuildingProperties*>(record) != nullptr;
}

foundation::GridArea EmployeeProvisioningBuildingModuleView::GetAreaOfEffect() const {
  return BuildingAlive() && _module != nullptr ? _module->AreaOfEffect() : foundation::GridArea{};
}

// The base call is needed because this override replaces the base version, also when OnDestroy
// calls it; without it the four builder and tile handlers would stay.
void EmployeeProvisioningBuildingModuleView::Unsubscribe() {
  _areaSubscription.Reset();
  RangeBuildingModuleView::Unsubscribe();
}

}  // namespace fernwake::views
