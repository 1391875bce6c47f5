#pragma once
// What build and move mode is asked to place: a building bought in the shop, a building taken out
// of the warehouse, or a placed building to move. Each request is also the island popups' view of
// it (island::BuildingBuilderRequest and its kinds).

#include <cstdint>

#include "app/currency/currency.h"
#include "app/records/building_properties.h"
#include "buildings/tarn_building.h"
#include "buildings/ports/shop_placement.h"
#include "buildings/tarn_building_preview.h"
#include "foundation/grid/grid_coordinates.h"
#include "foundation/text/enum_types.h"
#include "island/ports/building_builder.h"

namespace fernwake::buildings {

class BuildingWarehouseManager;
class BuildingWarehouseSlot;

// The builder's side of a request.
class BuildingBuilderRequest {
 public:
  virtual ~BuildingBuilderRequest() = default;
  virtual const app::TARNBuildingProperties& BuildingProperties() const = 0;
  // The building moved or taken from the warehouse; none for a new one.
  virtual TARNBuilding* Building() const = 0;
  virtual void SetBuilding(TARNBuilding* building) = 0;
  // Invalid for move and warehouse requests.
  virtual app::Currency Price() const = 0;
  // The construction time shown to the player.
  virtual int32_t DurationSeconds() const = 0;

  // Whether the mode goes on with another preview after a placement.
  virtual bool CanBuildMore() const = 0;
  virtual BuildingAnimationSource BuildingSource() const = 0;
  // Given to a newly created building.
  virtual foundation::BuildingObtainSource ObtainSource() const = 0;
  virtual bool IsInstantBuild() const { return DurationSeconds() < 1; }
  // Bookkeeping after the placement.
  virtual void OnBuildingBuilt(TARNBuilding& building) = 0;
  virtual bool CanPlace(const foundation::GridArea& /*area*/) const { return true; }
};

class MoveBuildingBuilderRequest final : public island::MoveBuildingBuilderRequest, public BuildingBuilderRequest {
 public:
  // The building must outlive the request or leave the mode first.
  explicit MoveBuildingBuilderRequest(TARNBuilding& building) : _building(&building) {}

  const app::TARNBuildingProperties& BuildingProperties() const override { return _building->BuildingProperties(); }
  TARNBuilding* Building() const override { return _building; }
  void SetBuilding(TARNBuilding* building) override {
    if (building) _building = building;
  }
  app::Currency Price() const override { return app::Currency::Invalid(); }
  int32_t DurationSeconds() const override { return 0; }
  bool CanBuildMore() const override { return false; }
  BuildingAnimationSource BuildingSource() const override { return BuildingAnimationSource::Moving; }
  foundation::BuildingObtainSource ObtainSource() const override { return _building->ObtainSource(); }
  void OnBuildingBuilt(TARNBuilding& /*building*/) override {}

 private:
  TARNBuilding* _building;
};

class ShopBuildingBuilderRequest final : public island::ShopBuildingBuilderRequest, public BuildingBuilderRequest {
 public:
  // The record outlives the request. The placement rules, when given, answer CanPlace while they
  // live; without them every area is allowed.
  ShopBuildingBuilderRequest(const app::TARNBuildingProperties& buildingProperties, app::Currency price,
                             int32_t durationSeconds, foundation::BuildingObtainSource obtainSource,
                             const IShopPlacementRules* placementRules = nullptr)
      : _buildingProperties(buildingProperties),
        _price(std::move(price)),
        _durationSeconds(durationSeconds),
        _obtainSource(obtainSource),
        _placementRules(placementRules),
        _placementRulesLifetime(placementRules != nullptr ? placementRules->Lifetime() : std::weak_ptr<const void>()) {}

  const app::TARNBuildingProperties& BuildingProperties() const override { return _buildingProperties; }
  TARNBuilding* Building() const override { return _building; }
  void SetBuilding(TARNBuilding* building) override { _building = building; }
  app::Currency Price() const override { return _price; }
  int32_t DurationSeconds() const override { return _durationSeconds; }
  // Decorations repeat with the same price.
  bool CanBuildMore() const override;
  BuildingAnimationSource BuildingSource() const override { return BuildingAnimationSource::Shop; }
  foundation::BuildingObtainSource ObtainSource() const override { return _obtainSource; }
  void OnBuildingBuilt(TARNBuilding& /*building*/) override {}
  bool CanPlace(const foundation::GridArea& area) const override {
    return _placementRules == nullptr || _placementRulesLifetime.expired() ||
           _placementRules->CanPlace(_buildingProperties, area);
  }

 private:
  const app::TARNBuildingProperties& _buildingProperties;
  app::Currency _price;
  int32_t _durationSeconds;
  foundation::BuildingObtainSource _obtainSource;
  const IShopPlacementRules* _placementRules;
  std::weak_ptr<const void> _placementRulesLifetime;
  TARNBuilding* _building = nullptr;
};

class WarehouseBuildingBuilderRequest final : public island::WarehouseBuildingBuilderRequest,
                                              public BuildingBuilderRequest {
 public:
  // The warehouse outlives the request; the slot must be one of its shown slots (with a record).
  WarehouseBuildingBuilderRequest(BuildingWarehouseManager& warehouse, BuildingWarehouseSlot& slot,
                                  int32_t durationSeconds);

  const app::TARNBuildingProperties& BuildingProperties() const override { return _buildingProperties; }
  TARNBuilding* Building() const override { return _building; }
  void SetBuilding(TARNBuilding* building) override { _building = building; }
  app::Currency Price() const override { return app::Currency::Invalid(); }
  int32_t DurationSeconds() const override { return _durationSeconds; }
  bool CanBuildMore() const override { return _slot != nullptr; }
  BuildingAnimationSource BuildingSource() const override { return BuildingAnimationSource::Warehouse; }
  foundation::BuildingObtainSource ObtainSource() const override;
  // A slot that stores a building places that object again at once.
  bool IsInstantBuild() const override;
  // Counts a stored building as placed from the warehouse, removes the slot, then takes the next
  // slot of the same base key (oldest first), if any.
  void OnBuildingBuilt(TARNBuilding& building) override;

  BuildingWarehouseSlot* Slot() const { return _slot; }
  BuildingWarehouseManager& Warehouse() const { return _warehouse; }

 private:
  void Hold(BuildingWarehouseSlot* slot);

  BuildingWarehouseManager& _warehouse;
  BuildingWarehouseSlot* _slot = nullptr;
  const app::TARNBuildingProperties& _buildingProperties;
  int32_t _durationSeconds;
  TARNBuilding* _building = nullptr;
  bool _storesBuilding = false;
};

}  // namespace fernwake::buildings
