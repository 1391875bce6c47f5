#pragma once
// A building's range drawn as a coloured underlay: shown while the map view hides the tiles, or
// while build mode places or moves a kind that the range concerns. The underlay follows the
// builder's start, finish and stop and the map-view switch; a subclass adds what else moves it.
//
// EmployeeProvisioningBuildingModuleView is the lounge's: a facility or lounge being placed shows
// every lounge's reach, and the underlay follows the lounge's range as it changes.

#include <memory>

#include "app/records/building_properties.h"
#include "buildings/builder/building_builder.h"
#include "buildings/modules/employee_provisioning_building_module.h"
#include "host/core/component.h"
#include "host/core/event_subscription.h"
#include "host/math/color.h"
#include "views/buildings/building_underlay.h"

namespace fernwake::buildings {
class TARNBuilding;
}

namespace fernwake::views {

class IsometricGridView;

class RangeBuildingModuleView : public host::Behaviour {
 public:
  // Set in the template; without one nothing is drawn.
  host::Ref<BuildingUnderlay> rangeUnderlay;

  // The builder is the island's (none outside the game); the grid view places the underlay. The
  // building may go before the view.
  void Initialize(buildings::TARNBuilding& building, buildings::BuildingBuilder* builder, IsometricGridView* gridView,
                  host::Color color);
  void UpdateRangeUnderlay();
  bool IsUnderlayShown() const;
  virtual void Unsubscribe();

 protected:
  virtual bool ShouldShowUnderlay(buildings::BuilderMode mode, const app::TARNBuildingProperties* record) const = 0;
  virtual foundation::GridArea GetAreaOfEffect() const = 0;
  bool BuildingAlive() const { return !_lifetime.expired(); }
  void OnDestroy() override { Unsubscribe(); }

 private:
  std::weak_ptr<const void> _lifetime;
  host::LifetimePtr<buildings::BuildingBuilder> _builder;
  host::Ref<IsometricGridView> _gridView;
  host::EventSubscription<bool> _tilesHiddenSubscription;
  host::EventSubscription<island::TARNBuildingPreview&, bool> _startSubscription;
  host::EventSubscription<buildings::TARNBuilding&> _finishSubscription;
  host::EventSubscription<island::TARNBuildingPreview&> _stopSubscription;
};

class EmployeeProvisioningBuildingModuleView : public RangeBuildingModuleView {
 public:
  void Initialize(buildings::TARNBuilding& building, buildings::EmployeeProvisioningBuildingModule& module,
                  buildings::BuildingBuilder* builder, IsometricGridView* gridView, host::Color color);
  void Unsubscribe() override;

 protected:
  bool ShouldShowUnderlay(buildings::BuilderMode mode, const app::TARNBuildingProperties* record) const override;
  foundation::GridArea GetAreaOfEffect() const override;

 private:
  buildings::EmployeeProvisioningBuildingModule* _module = nullptr;
  host::EventSubscription<> _areaSubscription;
};

}  // namespace fernwake::views
